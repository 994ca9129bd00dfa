#pragma once
// Shows a term on the UI Text of its object, in the current language, and keeps it current
// when the language changes:
//
//   { "type": "Text", "text": "Chapter 1" },          // the placeholder when the term is unknown
//   { "type": "Localize", "term": "第一章" }
//
// The Text does the lookup (through the hook the manager installs); this component hands it the
// term, so `term` may also be changed at run time with SetTerm.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Serialize.h"

namespace engine::ui {
class Text;
}

namespace kits::loc {

class Localize : public engine::Component {
 public:
  std::string term;  ///< the term shown; empty leaves the Text's own text

  /// Shows `newTerm` from now on.
  void SetTerm(std::string_view newTerm);
  /// The text shown for the term now ("" without a Text).
  std::string Translation() const;

  void OnEnable() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Apply();
  engine::ui::Text* Target();
  bool warnedNoText_ = false;
};

/// Registers Localize for data, makes the manager (loading the packaged terms) and installs the
/// UI hook; safe to call more than once.
void RegisterLocalizationComponents();

}  // namespace kits::loc
