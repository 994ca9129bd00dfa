#pragma once
// Effects that change how the graphic on their object is drawn: copies of it in one colour,
// drawn beneath it. Shadow draws one copy, offset; Outline draws four around it. They work on
// any graphic (texts, images) and take no part in layout or hit tests.
//
//   { "type": "Text", "text": "PLAY", "fontSize": 32 },
//   { "type": "Outline", "effectColor": "#000000B0", "effectDistance": [2, 2] }
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Serialize.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Shadow : public Component {
 public:
  static constexpr int kMaxCopies = 4;

  Shadow() = default;
  /// The copies' colour; their alpha is multiplied by the graphic's (a fading text fades its shadow).
  Color effectColor{0, 0, 0, 176.0f / 255.0f};
  /// Offset of the copy, x right and y up [own units of the graphic].
  Vector2 effectDistance{2, -2};

  /// Writes the offsets of the copies into `out` [own units]; returns how many (<= kMaxCopies).
  virtual int Offsets(Vector2 (&out)[kMaxCopies]) const;

  void Serialize(Archive& ar) override;

 private:
  detail::PartsToken partsToken_;
};

class Outline : public Shadow {
 public:
  Outline() { effectDistance = {2, 2}; }
  /// Four copies, `effectDistance` away on the diagonals: an outline that deep on every side.
  int Offsets(Vector2 (&out)[kMaxCopies]) const override;
};

}  // namespace engine::ui
