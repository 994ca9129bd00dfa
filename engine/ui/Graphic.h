#pragma once
// What the UI draws: the Graphic base (colour, hit-test flag) and the picture graphics, Image
// (sprites, nine-slice, fills) and RawImage (any texture with a uv rectangle).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"
#include "engine/image/Texture.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

/// What a graphic needs to emit its triangles.
struct DrawContext {
  render::DrawList2D* list = nullptr;
  Affine2D toScreen;     ///< the graphic's own units to screen pixels
  Rect2D rect;           ///< its rectangle, own units, relative to the pivot
  float alpha = 1;       ///< canvas groups above it
  float pixelScale = 1;  ///< screen pixels per own unit
  /// Set while an effect draws its copies beneath the graphic (Effects.h): every vertex takes
  /// `effectColor`, with its alpha multiplied by the graphic's own.
  bool effectPass = false;
  Color effectColor;
  /// The colour to emit for a graphic whose own colour is `c`.
  Color Shade(const Color& c) const {
    return effectPass ? Color(effectColor.r, effectColor.g, effectColor.b, effectColor.a * c.a) : c;
  }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  ///< hit by pointers (when active, enabled and not blocked by a group)

  /// Multiplies `color`; driven by selectable colour transitions.
  Color tint = Color::White();
  /// Multiplies the alpha; toggles show and hide their mark through it.
  float crossFadeAlpha = 1.0f;

  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void SetColor(const Color& c) { color = c; }
  /// The colour drawn: color x tint x crossFadeAlpha x `groupAlpha`.
  Color FinalColor(float groupAlpha) const;

  RectTransform* rectTransform() const;
  /// The root canvas this graphic is drawn by, or nullptr.
  Canvas* canvas() const;

  /// Emits triangles for this graphic. Called in hierarchy order while the canvas is drawn.
  virtual void Populate(DrawContext&) {}
  /// Sizes this graphic asks of layout groups and fitters on `axis`; false when it has no opinion.
  virtual bool GetLayoutSizes(int /*axis*/, float& /*min*/, float& /*preferred*/, float& /*flexible*/) { return false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;

 protected:
  /// A quad covering the local rectangle `r` with uv rectangle (u0,v0) top-left .. (u1,v1) bottom-right.
  static void AddLocalQuad(DrawContext& ctx, const Rect2D& r, Vector2 uvTopLeft, Vector2 uvBottomRight, const Color& c,
                           const Texture2D* tex);

 private:
  detail::PartsToken partsToken_;
};

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };  ///< Tiled draws as Simple
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
/// fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 BottomLeft 0,
/// TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0,
/// Right 1, Top 2, Left 3.

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_.ptr; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;  ///< Sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  ///< clamped to 0..1
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.0f;  ///< Sliced: larger values draw thinner borders [Limit: > 0]

  /// Size of the sprite in canvas units (its pixels at 100 pixels per unit).
  Vector2 spriteSize() const;
  /// Resizes the rectangle to the sprite's size.
  void SetNativeSize();

  void Populate(DrawContext& ctx) override;
  bool GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) override;
  void Serialize(Archive& ar) override;

 private:
  void PopulateSliced(DrawContext& ctx, const Color& c);
  void PopulateFilled(DrawContext& ctx, const Rect2D& r, const Color& c);
  Asset<Sprite> sprite_;
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_.ptr; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  /// Part of the texture shown, in 0..1 with (0, 0) at the bottom-left; offsets scroll it.
  Rect2D uvRect{0, 0, 1, 1};

  void Populate(DrawContext& ctx) override;
  void Serialize(Archive& ar) override;

 private:
  Asset<Texture2D> texture_;
};

}  // namespace engine::ui
