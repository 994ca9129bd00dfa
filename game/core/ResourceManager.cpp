/*
 * Loads packaged assets by path and fills the game's data objects from JSON text tables. The
 * getters mostly build a path and return what Resources gives; just the four hit effects and the
 * country names are cached here. A table loader first parses everything into a local container,
 * with helpers that throw on a fault; it catches the fault, logs it with the asset's name and
 * returns false. The shared objects are written after parsing has succeeded, so a failed load
 * leaves their earlier content as it was.
 */
#include "game/core/ResourceManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "game/core/GameConst.h"
#include "game/core/UIBattleData.h"
#include "game/core/UIShopData.h"
#include "game/core/UIWeaponData.h"

namespace game {

using Json = nlohmann::json;

namespace {

/// A fault in a packaged table; the text names the field, the loader adds the asset.
struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A fixed set of ASCII blanks, so the result does not depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the caller's text, which must outlive the result.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

/// Integer text as the tables write it (surrounding blanks and a sign allowed); 0 otherwise.
int32_t ParseIntOrZero(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts a leading minus but not a plus, so the plus is dropped first: " +12 "
  // becomes "12" and gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "12a" gives 0, and so does "3000000000", which does not fit
  // 32 bits. Callers cannot tell these from a written 0.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

/// A decimal with a point; throws TableError when it is not one.
float ParseDecimal(std::string_view text, const std::string& where) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  float value = 0;
  // The general format also takes an exponent, so "1.5e2" reads as 150. It accepts "inf" and "nan"
  // as well, which is why the result is tested for being finite.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
    throw TableError(where + ": \"" + std::string(text) + "\" is not a decimal number");
  return value;
}

/// Splits at every ",", keeping empty entries and blanks.
std::vector<std::string> Split(const std::string& text) {
  // The result has at least one entry: "a,,b" gives "a", "" and "b", while an empty text gives a
  // single empty entry. A trailing comma adds an empty entry at the end.
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

Json ParseText(const TextAsset& asset) {
  // The false argument turns off the parser's own exceptions; bad text comes back as a discarded
  // value and is reported as a TableError like the other faults.
  Json root = Json::parse(asset.text, nullptr, false);
  if (root.is_discarded()) throw TableError("not valid JSON");
  if (!root.is_object()) throw TableError("the top level must be an object");
  return root;
}

// Throws instead of returning null, so the loaders can dereference the result at once.
std::shared_ptr<TextAsset> RequireText(std::string_view path) {
  auto asset = Resources::Load<TextAsset>(path);
  if (!asset) throw TableError("the text asset is missing");
  return asset;
}

// Writes one line in the form loader, asset, fault, so the message names the table as well as the
// field.
void ReportTableError(const char* loader, std::string_view asset, const std::exception& e) {
  Debug::LogError(std::string(loader) + ": " + std::string(asset) + ": " + e.what());
}

// --- Strict tables: {"items": [{"field": "text", ...}, ...]}, every value a string ----------

const Json& Items(const Json& root) {
  // The reference returned points into root, so the caller has to keep root alive while it walks
  // the items.
  auto it = root.find("items");
  if (it == root.end()) throw TableError("items: missing");
  if (!it->is_array()) throw TableError("items: must be an array");
  // Checking the elements up front lets StrictField look up keys without testing for an object
  // again.
  for (size_t i = 0; i < it->size(); ++i)
    if (!(*it)[i].is_object()) throw TableError("items[" + std::to_string(i) + "]: must be an object");
  return *it;
}

// Builds the position shown in messages, for example items[2].shopPrice, counting from 0.
std::string ItemWhere(size_t index, const char* field) { return "items[" + std::to_string(index) + "]." + field; }

/// A field of a strict record: "" when absent, as the record mapping leaves it empty.
std::string StrictField(const Json& item, size_t index, const char* field) {
  // A missing key and a null are treated alike. A value of another type is a fault: "5" is
  // accepted, a bare 5 is not.
  auto it = item.find(field);
  if (it == item.end() || it->is_null()) return "";
  if (!it->is_string()) throw TableError(ItemWhere(index, field) + ": must be a string (numbers are written as text)");
  return it->get<std::string>();
}

std::vector<std::string> StrictList(const Json& item, size_t index, const char* field, size_t atLeast) {
  auto values = Split(StrictField(item, index, field));
  // Guards the indexing done by the callers. Extra values pass and stay unused: with three names,
  // a list of four is accepted and one of two is not. A missing field still counts as one empty
  // value.
  if (values.size() < atLeast)
    throw TableError(ItemWhere(index, field) + ": needs at least " + std::to_string(atLeast) + " values, has " +
                     std::to_string(values.size()));
  return values;
}

// --- Language tables: every key present and a string -----------------------------------------

const Json& LanguageArray(const Json& root, const char* key) {
  // Checks just the array itself; the elements are checked one by one in RequiredString. As with
  // Items, the result refers into root.
  auto it = root.find(key);
  if (it == root.end()) throw TableError(std::string(key) + ": missing");
  if (!it->is_array()) throw TableError(std::string(key) + ": must be an array");
  return *it;
}

// Stricter than StrictField: a missing key or a null is a fault here, though an empty string is
// allowed.
std::string RequiredString(const Json& element, const std::string& where, const char* key) {
  if (!element.is_object()) throw TableError(where + ": must be an object");
  auto it = element.find(key);
  if (it == element.end()) throw TableError(where + "." + key + ": missing");
  if (!it->is_string()) throw TableError(where + "." + key + ": must be a string");
  return it->get<std::string>();
}

/// Compares names with runs of digits by value, so "HeadSprite2" sorts before "HeadSprite10".
bool NaturalLess(const std::string& a, const std::string& b) {
  // Two separate cursors are needed because equal numbers may be written with different lengths,
  // as in "7" and "007".
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    bool da = std::isdigit(static_cast<unsigned char>(a[i])), db = std::isdigit(static_cast<unsigned char>(b[j]));
    if (da && db) {
      size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Leading zeros are dropped but one digit is kept, so "000" still compares as "0".
      std::string_view na(a.data() + i, ei - i), nb(b.data() + j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      // Without leading zeros the longer run is the larger number: "2" against "10" is decided by
      // 1 < 2. Numbers are never converted, so long runs cannot overflow.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      // Equal numbers: both cursors jump past their whole run.
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name has ended, and the one with less left sorts first. If both ended together they differ
  // at most in leading zeros, and the plain comparison settles it: "a07" comes before "a7". This
  // keeps the order strict, as sorting requires.
  return a.size() - i < b.size() - j || (a.size() - i == b.size() - j && a < b);
}

/// Names that come from outside (country codes) may only be plain names, never paths.
bool IsPlainName(std::string_view name) {
  // The upper limit is 16 characters, and an empty name is refused because it would leave just the
  // folder as the path.
  if (name.empty() || name.size() > 16) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Neither a slash nor a dot is in this set, so a name cannot lead into another folder.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Adds no separator between the parts, so the folder text has to bring its own.
std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += name;
  return path;
}

}  // namespace

ResourceManager& ResourceManager::Instance() {
  static ResourceManager* instance = new ResourceManager();  // never freed: used during shutdown too
  return *instance;
}

ResourceManager::ResourceManager() { RegisterImageResources(); }

// Drops the references held here; a template still held elsewhere lives on. The next getter call
// loads again. A list obtained from GetCountryCodeList is a reference to the member emptied here.
void ResourceManager::ClearCache() {
  bloodEffect_.reset();
  woodEffect_.reset();
  ironEffect_.reset();
  groundEffect_.reset();
  countryCodeList_.clear();
}

// The cache argument is the member belonging to this effect and is filled in place. A failed load
// leaves it null, so the next call tries again.
std::shared_ptr<Template> ResourceManager::Effect(HitEffect effect, std::shared_ptr<Template>& cache) {
  if (!cache) cache = Resources::Load<Template>(Join(kEffectFolder, ToString(effect)));
  return cache;
}

std::shared_ptr<Template> ResourceManager::BloodEffect() { return Effect(HitEffect::Effect_Blood, bloodEffect_); }
std::shared_ptr<Template> ResourceManager::WoodEffect() { return Effect(HitEffect::Effect_Wood, woodEffect_); }
std::shared_ptr<Template> ResourceManager::IronEffect() { return Effect(HitEffect::Effect_Iron, ironEffect_); }
std::shared_ptr<Template> ResourceManager::GroundEffect() { return Effect(HitEffect::Effect_Ground, groundEffect_); }

std::shared_ptr<Template> ResourceManager::GetC4Explosion() { return Resources::Load<Template>(kC4Explosion); }
std::vector<std::shared_ptr<Template>> ResourceManager::GetEnemyObjects() {
  return Resources::LoadAll<Template>(kEnemyFolder);
}
std::shared_ptr<Template> ResourceManager::GetPickUpWeaponItem(std::string_view itemName) {
  return Resources::Load<Template>(Join(kPickUpWeaponFolder, itemName));
}
std::shared_ptr<Template> ResourceManager::GetWeaponChooseItem() {
  return Resources::Load<Template>(kWeaponChooseItem);
}
std::shared_ptr<Template> ResourceManager::GetBuyBulletItem() { return Resources::Load<Template>(kBuyBulletItem); }
std::shared_ptr<Template> ResourceManager::GetMapLevelToggle() { return Resources::Load<Template>(kMapLevelToggle); }
std::shared_ptr<Template> ResourceManager::GetShopItem() { return Resources::Load<Template>(kShopItem); }
std::shared_ptr<Template> ResourceManager::GetWeaponItem() { return Resources::Load<Template>(kWeaponItem); }
std::shared_ptr<Template> ResourceManager::Get3DModelCamera() { return Resources::Load<Template>(k3DModelCamera); }
std::shared_ptr<Template> ResourceManager::GetUIWeaponItem(std::string_view itemName) {
  return Resources::Load<Template>(Join(kUIWeaponFolder, itemName));
}
std::shared_ptr<Template> ResourceManager::GetTips() { return Resources::Load<Template>(kTips); }
std::shared_ptr<Template> ResourceManager::GetWindowPrefab(std::string_view windowPath) {
  return Resources::Load<Template>(windowPath);
}
std::shared_ptr<Template> ResourceManager::GetUIWindowPanelPrefab() {
  return Resources::Load<Template>(kUIWindowPanel);
}

std::shared_ptr<Sprite> ResourceManager::GetSignInRewardIcon(SignInGiftType signInType) {
  std::string_view name = ToString(signInType);
  // A value outside the enum has no name, and joining it would ask for the bare folder path.
  if (name.empty()) return nullptr;
  return Resources::Load<Sprite>(Join(kSignInRewardFolder, name));
}

std::vector<std::shared_ptr<Sprite>> ResourceManager::GetHeadSprites() {
  auto sprites = Resources::LoadAll<Sprite>(kHeadSpriteFolder);
  // Puts the pictures in number order whatever order LoadAll gives; sprites with equal names keep
  // their relative order.
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const auto& a, const auto& b) { return NaturalLess(a->name, b->name); });
  return sprites;
}

std::shared_ptr<Sprite> ResourceManager::GetHeadSprite(int32_t headindex) {
  // Zero and negative indexes mean the unknown picture; numbering starts at 1, so 3 asks for
  // HeadSprite3.
  if (headindex <= 0) return Resources::Load<Sprite>(kUnknownHeadSprite);
  return Resources::Load<Sprite>(std::string(kHeadSpriteFolder) + "HeadSprite" + std::to_string(headindex));
}

const std::vector<std::string>& ResourceManager::GetCountryCodeList() {
  // Emptiness marks the list as not yet built, so a folder without pictures is listed again on
  // each call.
  if (!countryCodeList_.empty()) return countryCodeList_;
  for (const auto& path : Resources::Store().List(typeid(Sprite), kCountryCodeFolder)) {
    // Keeps the part after the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
    // is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The same file name may turn up under more than one path; the first one sets its place in the
    // list.
    if (std::find(countryCodeList_.begin(), countryCodeList_.end(), name) == countryCodeList_.end())
      countryCodeList_.push_back(std::move(name));
  }
  return countryCodeList_;
}

std::shared_ptr<Sprite> ResourceManager::GetPlayerCountryImg(std::string_view countryCode) {
  // A refused name returns null without touching the resource store.
  if (!IsPlainName(countryCode)) return nullptr;
  return Resources::Load<Sprite>(Join(kCountryCodeFolder, countryCode));
}

// --- Table loaders ------------------------------------------------------------------------------

namespace {
// The five language texts that weapon descriptions and tips share; every key must be present.
template <class Message>
void ReadDescriptions(const Json& item, const std::string& where, Message& m) {
  // RequiredString throws at the first bad field, so m may be left partly filled; the callers
  // discard it in that case.
  m.chinese_Des = RequiredString(item, where, "chinese_Des");
  m.english_Des = RequiredString(item, where, "english_Des");
  m.chinese_Des_Tra = RequiredString(item, where, "chinese_Des_Tra");
  m.japanese_Des = RequiredString(item, where, "japanese_Des");
  m.portuguese_Des = RequiredString(item, where, "portuguese_Des");
}
}  // namespace

bool ResourceManager::LoadWeaponMessageThings() {
  std::vector<WeaponMessage> messages;
  try {
    auto asset = RequireText(kWeaponDescriptionText);
    Json root = ParseText(*asset);
    const Json& weapons = LanguageArray(root, "weapons");
    for (size_t i = 0; i < weapons.size(); ++i) {
      std::string where = "weapons[" + std::to_string(i) + "]";
      WeaponMessage wm;
      wm.weaponName = RequiredString(weapons[i], where, "weaponName");
      ReadDescriptions(weapons[i], where, wm);
      messages.push_back(std::move(wm));
    }
  } catch (const std::exception& e) {
    ReportTableError("LoadWeaponMessageThings", kWeaponDescriptionText, e);
    return false;
  }
  // Reached just when the whole table was read. Entries are merged, not replaced: a weapon already
  // described keeps its old text even if a later load brings a new one.
  auto& gameConst = GameConst::GetInstance();
  for (const auto& wm : messages) {
    Debug::Log(wm.weaponName);
    gameConst.AddWeaponMessageDeci(wm);
  }
  return true;
}

bool ResourceManager::LoadTipesMessage() {
  std::vector<TipsMessage> tips;
  try {
    auto asset = RequireText(kTipsText);
    Json root = ParseText(*asset);
    const Json& list = LanguageArray(root, "tips");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string where = "tips[" + std::to_string(i) + "]";
      TipsMessage tip;
      ReadDescriptions(list[i], where, tip);
      tips.push_back(std::move(tip));
    }
  } catch (const std::exception& e) {
    ReportTableError("LoadTipesMessage", kTipsText, e);
    return false;
  }
  auto& gameConst = GameConst::GetInstance();
  // Loading the same table twice adds nothing, since equal tips are skipped; tips from earlier
  // loads stay.
  for (const auto& tip : tips) gameConst.AddTipsMessage(tip);
  return true;
}

bool ResourceManager::LoadEnemy() {
  // Indexed by asset position, then level, then enemy type: [1][0][2] is the third type in the
  // first level of the second asset.
  std::map<int32_t, std::vector<std::vector<EnemyItem>>> enemyDic;
  auto assets = Resources::LoadAll<TextAsset>(kEnemyTextFolder);
  if (assets.empty()) {
    Debug::LogError(std::string("LoadEnemy: ") + kEnemyTextFolder + ": no text asset in the folder");
    return false;
  }
  // The key is the asset's place in the order LoadAll returns, not a number read from its name.
  for (size_t k = 0; k < assets.size(); ++k) {
    try {
      Json root = ParseText(*assets[k]);
      const Json& items = Items(root);
      std::vector<std::vector<EnemyItem>> levels;
      for (size_t level = 0; level < items.size(); ++level) {
        const Json& item = items[level];
        // The names decide how many types the level has. A missing field splits into one empty
        // name, so the level still gets one entry.
        auto names = Split(StrictField(item, level, "enemyStr"));
        auto walk = StrictList(item, level, "walkSpeed", names.size());
        auto run = StrictList(item, level, "runSpeed", names.size());
        auto health = StrictList(item, level, "health", names.size());
        std::vector<EnemyItem> types;
        // Speeds and health are passed on as text; no number is checked at this point.
        for (size_t j = 0; j < names.size(); ++j) types.push_back({names[j], walk[j], run[j], health[j]});
        levels.push_back(std::move(types));
      }
      enemyDic[static_cast<int32_t>(k)] = std::move(levels);
    } catch (const std::exception& e) {
      ReportTableError("LoadEnemy", assets[k]->path, e);
      // One faulty asset ends the whole load, and the assets already read are dropped with the
      // local map.
      return false;
    }
  }
  // Replaces the earlier table as a whole, so assets that are gone leave no entries behind.
  UIBattleData::Instance().enemyDic = std::move(enemyDic);
  return true;
}

bool ResourceManager::LoadShopText() {
  auto assets = Resources::LoadAll<TextAsset>(kShopTextFolder);
  std::map<int32_t, std::vector<ShopDataItem>> tabs;
  // Chosen before the try block so that the report can name the folder when there is no asset to
  // name.
  std::string assetPath = assets.empty() ? std::string(kShopTextFolder) : assets.front()->path;
  try {
    if (assets.empty()) throw TableError("no text asset in the folder");
    // Just the first asset of the folder is read; its items become the tabs, keyed from 0.
    Json root = ParseText(*assets.front());
    const Json& items = Items(root);
    for (size_t tab = 0; tab < items.size(); ++tab) {
      const Json& item = items[tab];
      auto names = Split(StrictField(item, tab, "shopName"));
      auto types = StrictList(item, tab, "shopType", names.size());
      auto prices = StrictList(item, tab, "shopPrice", names.size());
      auto counts = StrictList(item, tab, "shopCount", names.size());
      auto ids = StrictList(item, tab, "shopId", names.size());
      std::vector<ShopDataItem> list;
      for (size_t i = 0; i < names.size(); ++i) {
        ShopDataItem shop;
        shop.shopName = names[i];
        shop.shopType = ParseIntOrZero(types[i]);
        // A bad price rejects the whole table, while a bad type or count becomes 0. The message
        // gives the exact place, such as items[1].shopPrice[2].
        shop.shopPrice = ParseDecimal(prices[i], ItemWhere(tab, "shopPrice") + "[" + std::to_string(i) + "]");
        shop.shopCount = ParseIntOrZero(counts[i]);
        shop.shopId = ids[i];
        list.push_back(std::move(shop));
      }
      tabs[static_cast<int32_t>(tab)] = std::move(list);
    }
  } catch (const std::exception& e) {
    ReportTableError("LoadShopText", assetPath, e);
    return false;
  }
  UIShopData::Instance().ShopItemDic = std::move(tabs);
  return true;
}

bool ResourceManager::LoadWeaponAttributes() {
  std::map<std::string, WeaponDataAttributes> attributes;
  try {
    auto asset = RequireText(kWeaponText);
    Json root = ParseText(*asset);
    const Json& items = Items(root);
    for (size_t i = 0; i < items.size(); ++i) {
      const Json& item = items[i];
      WeaponDataAttributes record;
      record.weaponName = StrictField(item, i, "weaponName");
      record.weaponIndex = ParseIntOrZero(StrictField(item, i, "weaponIndex"));
      // Captures item and i by reference, which holds because it is used just within this pass of
      // the loop.
      auto readLevels = [&](const char* field, std::vector<int32_t>& out) {
        // Six levels are required; a seventh value or later is ignored. A value that is no integer
        // becomes 0, but a list that is too short rejects the table.
        auto values = StrictList(item, i, field, 6);
        for (size_t level = 0; level < 6; ++level) out.push_back(ParseIntOrZero(values[level]));
      };
      readLevels("weaponAttack", record.weaponAttackList);
      readLevels("weaponPrecise", record.weaponPreciseList);
      readLevels("weaponRate", record.weaponRateList);
      readLevels("weaponClip", record.weaponClipList);
      readLevels("weaponUpgradePrice", record.weaponUpgradePriceList);
      // std::move is just a cast here; the key is looked up before the assignment empties the
      // record. If a weapon name appears twice, the later record wins, unlike the descriptions,
      // where the first stays.
      attributes[record.weaponName] = std::move(record);
    }
  } catch (const std::exception& e) {
    ReportTableError("LoadWeaponAttributes", kWeaponText, e);
    return false;
  }
  // Swaps in the complete new table; weapons missing from it are no longer present afterwards.
  UIWeaponData::Instance().weaponAttributeDic = std::move(attributes);
  return true;
}

}  // namespace game
