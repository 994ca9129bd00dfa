#include "kits/localization/Localize.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "kits/localization/LocalizationManager.h"

namespace kits::loc {

engine::ui::Text* Localize::Target() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text && !warnedNoText_) {
    warnedNoText_ = true;
    engine::Log::Write(engine::LogLevel::Warning, "Localize on \"" +
                                                      (gameObject() ? gameObject()->name : std::string("?")) +
                                                      "\": no Text on the object to show term \"" + term + "\"");
  }
  return text;
}

void Localize::Apply() {
  // Make sure a manager (and so the hook and the table) exists before the Text looks up.
  LocalizationManager::Instance();
  if (term.empty()) return;
  if (engine::ui::Text* text = Target()) text->SetTerm(term);
}

void Localize::SetTerm(std::string_view newTerm) {
  term = std::string(newTerm);
  LocalizationManager::Instance();
  if (engine::ui::Text* text = Target()) text->SetTerm(term);
}

std::string Localize::Translation() const {
  auto* text = GetComponent<engine::ui::Text>();
  return text ? text->displayedText() : std::string();
}

// The Text may come after this component in a template; by OnEnable the whole object exists.
void Localize::OnEnable() { Apply(); }

void Localize::Serialize(engine::Archive& ar) { ar.Field("term", term); }

void RegisterLocalizationComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (!registry.Has("Localize")) registry.Register<Localize>("Localize");
  if (engine::Engine::TryCurrent()) LocalizationManager::Instance();
}

}  // namespace kits::loc
