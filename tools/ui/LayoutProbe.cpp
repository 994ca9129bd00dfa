/*
 * Turns a UI template into live objects and walks them for layout faults. The order of calls
 * matters: component types are registered first, StripUnregistered then edits the cached template,
 * HostLayout instantiates from that cache, and CheckFit reads the rectangles left by the last
 * layout pass. The steps share the component registry, the resource cache and a HostedLayout,
 * whose objects live until DestroyHosted. ListLayouts stands apart and reads the files straight
 * from disk.
 */
#include "tools/ui/LayoutProbe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Serialize.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/UI.h"
#include "engine/ui/Utf8.h"
#include "game/ui/UIAdaptation.h"
#include "game/ui/UIFade.h"
#include "kits/localization/LocalizationManager.h"
#include "kits/localization/Localize.h"

namespace outbreak::ui_tools {

using namespace engine;
using namespace engine::ui;

namespace {

constexpr float kSafeX = 60, kSafeY = 24;  // canvas units kept free along the edges for touch controls
constexpr float kSlack = 0.5f;             // units a text may exceed its box by (rounding)
constexpr float kScreenSlack = 1.0f;       // pixels a control may poke past the screen's edge
// Limits how many templates deep StripTemplate follows references. The root's own references start
// at depth 0 and depth 16 is still opened, so a chain of 17 nested templates is handled.
constexpr int kMaxNesting = 16;

// Declared ahead because the two functions call each other: a node may name a template, whose root
// is a node again.
void StripNode(Json& node, std::set<std::string>& removed, std::set<std::string>& visited, int depth);

// The visited set is shared by the whole walk, so a template nested in several places is edited
// once and a cycle of templates comes to an end. The depth is tested first: a path refused for its
// depth is not marked, and a shorter route can still reach it.
void StripTemplate(const std::string& path, std::set<std::string>& removed, std::set<std::string>& visited, int depth) {
  if (depth > kMaxNesting || !visited.insert(path).second) return;
  if (auto nested = Resources::Store().Load<Template>(path)) StripNode(nested->root, removed, visited, depth + 1);
}

// Works in place on the node, then on the template it names, then on its children. The depth
// counts nested templates, not tree levels, so children get it unchanged.
void StripNode(Json& node, std::set<std::string>& removed, std::set<std::string>& visited, int depth) {
  if (!node.is_object()) return;
  auto& registry = ComponentRegistry::Instance();
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    Json kept = Json::array();
    for (Json& c : *it) {
      const Json* type = c.is_object() ? &c["type"] : nullptr;
      // Drops an entry only when it names a type the registry lacks. Entries without a type
      // string, or that are not objects, stay as they are.
      if (type && type->is_string() && !registry.Has(type->get<std::string>())) {
        removed.insert(type->get<std::string>());
        continue;
      }
      // Survivors move to a new array in their old order, so nothing is erased from the array
      // during the loop; the emptied originals go when it is replaced.
      kept.push_back(std::move(c));
    }
    *it = std::move(kept);
  }
  if (auto it = node.find("template"); it != node.end() && it->is_string())
    StripTemplate(it->get<std::string>(), removed, visited, depth);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (Json& child : *it) StripNode(child, removed, visited, depth);
}

LayoutKind KindOf(const Json& root) {
  const Json* components = root.contains("components") ? &root["components"] : nullptr;
  if (!components || !components->is_array()) return LayoutKind::Row;
  // A canvas anywhere among the components decides first, in a pass of its own, so a stretched
  // root that also carries a canvas is a Canvas whichever comes first.
  for (const Json& c : *components)
    if (c.is_object() && c.value("type", "") == "Canvas") return LayoutKind::Canvas;
  for (const Json& c : *components) {
    if (!c.is_object() || c.value("type", "") != "RectTransform") continue;
    // The key must be present as an array of exactly two matching numbers. Anchors of [0, 0] and
    // [1, 1] make a Window; [0, 0] and [1, 0.5], or an anchor left out, fall through to Row.
    auto is = [&](const char* key, float x, float y) {
      const Json* v = c.contains(key) ? &c[key] : nullptr;
      return v && v->is_array() && v->size() == 2 && (*v)[0] == x && (*v)[1] == y;
    };
    if (is("anchorMin", 0, 0) && is("anchorMax", 1, 1)) return LayoutKind::Window;
  }
  return LayoutKind::Row;
}

// Climbs from the object and puts each parent's name in front. The root's own name is left out, so
// the root itself gives ".".
std::string PathBelow(const Transform* t, const Transform* root) {
  std::string path;
  for (; t && t != root; t = t->parent())
    path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
  return path.empty() ? "." : path;
}

// Starts at the parent, so a mask on the object itself does not count, and climbs past the
// layout's root to the top. Any enabled mask on the way is enough; its rectangle is not compared.
bool Clipped(const Transform* t) {
  for (const Transform* p = t->parent(); p; p = p->parent())
    if (auto* m = p->gameObject()->GetComponent<RectMask2D>(); m && m->enabled()) return true;
  return false;
}

// Letters and digits of the scripts written with spaces between words (Latin with its accents).
bool WordCharacter(char32_t c) {
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters.
  // Chinese and Japanese characters give false, so a line break beside one is no fault.
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

std::string Fmt(float v) {
  std::ostringstream s;
  s.precision(1);
  s << std::fixed << v;
  return s.str();
}

// What is wrong with how `text` fits its box, or "".
std::string TextFault(const Text& text) {
  Font* font = text.font();
  RectTransform* rt = text.rectTransform();
  if (!font || !rt) return "";
  const Rect2D& box = rt->rect();
  const bool wrap = text.horizontalOverflow() == HorizontalWrapMode::Wrap;
  // A best-fit text that overflows at its smallest size cannot fit at a larger one, so that size
  // alone decides.
  const int size = text.resizeTextForBestFit() ? text.resizeTextMinSize() : text.fontSize();
  std::u32string codepoints;
  utf8::Decode(text.displayedText(), codepoints);
  TextLayout laid;
  // Width 0 stands for no wrapping, so a wrapping box that is empty or negative is raised to 0.001
  // to keep it from being measured as unwrapped.
  LayoutText(*font, codepoints, static_cast<float>(size), text.lineSpacing(), wrap ? std::max(box.width, 1e-3f) : 0,
             laid);
  const std::string at = " at size " + std::to_string(size);
  if (laid.width > box.width + kSlack || laid.height() > box.height + kSlack)
    return "needs " + Fmt(laid.width) + " x " + Fmt(laid.height()) + at + ", its box is " + Fmt(box.width) + " x " +
           Fmt(box.height);
  if (!wrap) return "";
  // A wrapped line must end between words: a word cut in two does not fit either. Each paragraph on its
  // own, so the text's own newlines are not taken for breaks.
  std::u32string paragraph;
  // Goes one step past the end so that the last paragraph, with no newline after it, is laid out
  // too: "AB\nCD" is measured at i = 2 and at i = 5.
  for (size_t i = 0; i <= codepoints.size(); ++i) {
    if (i < codepoints.size() && codepoints[i] != U'\n') {
      paragraph.push_back(codepoints[i]);
      continue;
    }
    LayoutText(*font, paragraph, static_cast<float>(size), text.lineSpacing(), std::max(box.width, 1e-3f), laid);
    // Looks at each pair of neighbouring lines, so a paragraph on one line has nothing to check.
    // Lines without glyphs are skipped, as they have no last or first glyph to index.
    for (size_t l = 0; l + 1 < laid.lines.size(); ++l) {
      const TextLayout::Line& line = laid.lines[l];
      const TextLayout::Line& next = laid.lines[l + 1];
      if (line.count == 0 || next.count == 0) continue;
      const int last = line.first + line.count - 1;
      // Only a break with a word character on both sides cuts a word: "set" followed by "tings" is
      // reported, "well-" followed by "known" is not.
      if (!WordCharacter(laid.glyphs[last].cp) || !WordCharacter(laid.glyphs[next.first].cp)) continue;
      std::string word;
      // Each space restarts the word, so what remains is the piece after the line's last space:
      // "Open set" leaves "set" for the message.
      for (int k = line.first; k <= last; ++k) {
        if (laid.glyphs[k].cp == U' ')
          word.clear();
        else
          utf8::Append(word, laid.glyphs[k].cp);
      }
      return "breaks the word \"" + word + "...\" across lines" + at + " in a box " + Fmt(box.width) + " wide";
    }
    paragraph.clear();
  }
  return "";
}

}  // namespace

void RegisterLayoutComponents() {
  RegisterUIComponents();
  RegisterTweenComponents();
  kits::loc::RegisterLocalizationComponents();
  // The adapter that lets fade tweens reach a canvas group: part of how a layout looks, no screen code.
  ComponentRegistry::Instance().Register<game::UIFade>("UIFade");
}

std::vector<std::string> StripUnregistered(const std::string& path, std::string& error) {
  auto tmpl = Resources::Store().Load<Template>(path);
  if (!tmpl) {
    error = "no layout at \"" + path + "\"";
    return {};
  }
  // The starting path counts as visited from the outset, so a template that nests itself is not
  // entered again.
  std::set<std::string> removed, visited{path};
  StripNode(tmpl->root, removed, visited, 0);
  return {removed.begin(), removed.end()};
}

bool HostLayout(const std::string& path, HostedLayout& out, std::string& error) {
  // Overwrites the old pointers without destroying their objects, so a layout already held here
  // must go through DestroyHosted first.
  out = HostedLayout{};
  out.path = path;
  auto tmpl = Resources::Store().Load<Template>(path);
  if (!tmpl) {
    error = "no layout at \"" + path + "\"";
    return false;
  }
  out.kind = KindOf(tmpl->root);
  Transform* parent = nullptr;
  if (out.kind != LayoutKind::Canvas) {
    out.host = GameObject::Create("LayoutHost");
    out.host->AddComponent<Canvas>();
    auto* scaler = out.host->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1334, 750};
    // The match is worked out from the screen size at this moment, so the wanted size must be set
    // before the call.
    scaler->SetMatchWidthOrHeight(game::UIAdaptation::MatchFor(Screen::width(), Screen::height()));
    parent = out.host->transform();
  }
  out.root = Instantiate(*tmpl, parent);
  if (!out.root) {
    error = "\"" + path + "\" could not be built (see the log)";
    // Removes the host canvas made above, so a failed call leaves no objects behind.
    DestroyHosted(out);
    return false;
  }
  return true;
}

// The root is a child of the host when there is one, so destroying the host takes it along. Both
// pointers end up null, which makes a second call harmless.
void DestroyHosted(HostedLayout& hosted) {
  if (hosted.host)
    Component::DestroyImmediate(hosted.host);
  else if (hosted.root)
    Component::DestroyImmediate(hosted.root);
  hosted.host = hosted.root = nullptr;
}

int ShowEverything(const HostedLayout& hosted) {
  int shown = 0;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    // Tests the object's own flag, not that of its parents: an inactive panel with two children
    // that are themselves active counts as 1.
    if (!t->gameObject()->activeSelf()) {
      t->gameObject()->SetActive(true);
      ++shown;
    }
    for (Transform* child : t->children()) walk(child);
  };
  if (hosted.root) walk(hosted.root->transform());
  return shown;
}

std::vector<FitProblem> CheckFit(const HostedLayout& hosted) {
  std::vector<FitProblem> problems;
  if (!hosted.root) return problems;
  const Transform* top = hosted.root->transform();
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // The climb does not stop at the first canvas but keeps overwriting it, so the topmost one
  // supplies the scale.
  Canvas* canvas = nullptr;
  for (Transform* t = hosted.root->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
  // Turns canvas units into pixels: at a scale of 2 the safe margins of 60 and 24 units become 120
  // and 48 pixels.
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  kits::loc::LocalizationManager* loc = kits::loc::LocalizationManager::TryInstance();

  auto inside = [](const Rect2D& r, float x0, float y0, float x1, float y1) {
    return r.x >= x0 - kScreenSlack && r.y >= y0 - kScreenSlack && r.x + r.width <= x1 + kScreenSlack &&
           r.y + r.height <= y1 + kScreenSlack;
  };
  auto where = [](const Rect2D& r) {
    return "(" + Fmt(r.x) + ", " + Fmt(r.y) + ") to (" + Fmt(r.x + r.width) + ", " + Fmt(r.y + r.height) + ") px";
  };

  std::function<void(Transform*)> walk = [&](Transform* t) {
    GameObject* go = t->gameObject();
    // Leaves out the whole branch below an inactive object; ShowEverything has to run first if
    // hidden panels are to be checked.
    if (!go->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(t);
    if (rt) {
      const std::string control = PathBelow(t, top);
      const Rect2D r = rt->screenRect();
      const bool clipped = Clipped(t);
      if (auto* text = go->GetComponent<Text>(); text && text->enabled() && !text->displayedText().empty()) {
        // Fit is checked even under a mask, since a mask excuses only a place outside the screen.
        if (std::string fault = TextFault(*text); !fault.empty()) problems.push_back({control, "text " + fault});
        if (!clipped && !inside(r, 0, 0, screen.x, screen.y))
          problems.push_back({control, "text leaves the screen: " + where(r)});
        // Skipped when no localization manager exists. An unknown term is reported as such and not
        // also as untranslated.
        if (loc && !text->term().empty()) {
          if (!loc->HasTerm(text->term()))
            problems.push_back({control, "unknown term \"" + text->term() + "\""});
          else if (!loc->HasTranslation(text->term(), loc->CurrentLanguage()))
            problems.push_back({control, "term \"" + text->term() + "\" has no " + loc->CurrentLanguage() + " text"});
        }
      }
      if (auto* s = go->GetComponent<Selectable>(); s && s->enabled() && !clipped) {
        if (!inside(r, 0, 0, screen.x, screen.y)) {
          problems.push_back({control, "control leaves the screen: " + where(r)});
        } else if (!inside(r, kSafeX * scale, kSafeY * scale, screen.x - kSafeX * scale, screen.y - kSafeY * scale)) {
          problems.push_back({control, "touch control leaves the safe area (" + Fmt(kSafeX) + " x " + Fmt(kSafeY) +
                                           " units from the edges): " + where(r)});
        }
      }
    }
    for (Transform* child : t->children()) walk(child);
  };
  walk(hosted.root->transform());
  return problems;
}

std::vector<std::string> ListLayouts(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  const fs::path root(contentDir);
  std::error_code ec;
  // The error-code overloads keep a missing or unreadable folder from throwing: the loop ends and
  // the paths found so far are returned.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".prefab") continue;
    std::ifstream in(it->path());
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so the
    // file is passed over.
    Json j = Json::parse(in, nullptr, false);
    const Json* components = j.is_object() && j.contains("components") ? &j["components"] : nullptr;
    if (!components || !components->is_array()) continue;
    const bool ui = std::any_of(components->begin(), components->end(),
                                [](const Json& c) { return c.is_object() && c.value("type", "") == "RectTransform"; });
    // With "content" as the folder, "content/Shop/ShopItem.prefab" becomes "Shop/ShopItem", with
    // forward slashes on every platform.
    if (ui) paths.push_back(fs::path(it->path()).lexically_relative(root).replace_extension().generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace outbreak::ui_tools
