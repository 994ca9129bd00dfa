#pragma once
// The path of every packaged resource the game loads, a few kept after the first load, and the
// loaders of the five text tables run once at boot. A missing resource yields nullptr (or an
// empty list); callers treat that as a missing object.
//
// Types: templates are engine::Template, pictures engine::Sprite, tables engine::TextAsset.
// Resources whose types belong to upper modules (weapon records, sound clips, render targets)
// are loaded through templates here so this module does not depend on those modules.
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/image/Texture.h"
#include "game/core/GameCommon.h"
#include "game/core/GameEnums.h"

namespace game {

class ResourceManager {
 public:
  /// The one instance, made on first use; registers the picture resource types.
  static ResourceManager& Instance();

  // Hit effects, kept after the first successful load.
  std::shared_ptr<Template> BloodEffect();
  std::shared_ptr<Template> WoodEffect();
  std::shared_ptr<Template> IronEffect();
  std::shared_ptr<Template> GroundEffect();

  std::shared_ptr<Template> GetC4Explosion();
  /// Every enemy template under "Game/Zombies/", sorted by path; matched by object name.
  std::vector<std::shared_ptr<Template>> GetEnemyObjects();
  std::shared_ptr<Template> GetPickUpWeaponItem(std::string_view itemName);
  /// Every weapon record under "Data/"; T is the catalogue's record type.
  template <class T>
  std::vector<std::shared_ptr<T>> GetWeaponItemData() {
    return Resources::LoadAll<T>(kWeaponDataFolder);
  }
  /// Every sound clip under "Music/"; T is the audio module's clip type.
  template <class T>
  std::vector<std::shared_ptr<T>> GetAllAudioClip() {
    return Resources::LoadAll<T>(kMusicFolder);
  }
  std::shared_ptr<Template> GetWeaponChooseItem();
  std::shared_ptr<Template> GetBuyBulletItem();
  std::shared_ptr<Template> GetMapLevelToggle();
  std::shared_ptr<Template> GetShopItem();
  std::shared_ptr<Template> GetWeaponItem();
  std::shared_ptr<Template> Get3DModelCamera();
  /// The weapon preview's render target; T is the renderer's render-texture type.
  template <class T>
  std::shared_ptr<T> GetUIWeaponRendertexture() {
    return Resources::Load<T>(kUIWeaponRenderTexture);
  }
  std::shared_ptr<Template> GetUIWeaponItem(std::string_view itemName);
  std::shared_ptr<Template> GetTips();
  /// A window layout by its resource path (the window manager's path for the window type).
  std::shared_ptr<Template> GetWindowPrefab(std::string_view windowPath);
  std::shared_ptr<Template> GetUIWindowPanelPrefab();

  std::shared_ptr<Sprite> GetSignInRewardIcon(SignInGiftType signInType);
  /// Every head picture, in name order with numbers compared by value (HeadSprite2 before
  /// HeadSprite10), so picture k of the list is "HeadSprite" + k.
  std::vector<std::shared_ptr<Sprite>> GetHeadSprites();
  /// The unknown-player picture for headindex <= 0, else "HeadSprite" + headindex.
  std::shared_ptr<Sprite> GetHeadSprite(int32_t headindex);
  /// Names of every country picture, in load order; built once and kept while non-empty.
  const std::vector<std::string>& GetCountryCodeList();
  /// nullptr for a code that is not a plain name (codes come from the network).
  std::shared_ptr<Sprite> GetPlayerCountryImg(std::string_view countryCode);

  // Table loaders, run once at boot in this order. Each checks its whole input before it
  // changes its table: a fault in the data is logged with the asset and the field, and the
  // table keeps what it held. Return false on such a fault.
  bool LoadWeaponMessageThings();
  bool LoadTipesMessage();
  bool LoadEnemy();
  bool LoadShopText();
  bool LoadWeaponAttributes();

  /// Forgets the kept effects and country list (another engine or content set in tests).
  void ClearCache();

  static constexpr const char* kEffectFolder = "Game/Effect/";
  static constexpr const char* kC4Explosion = "Game/C4/C4";
  static constexpr const char* kEnemyFolder = "Game/Zombies/";
  static constexpr const char* kPickUpWeaponFolder = "Game/PickUpWeapons/";
  static constexpr const char* kWeaponDataFolder = "Data/";
  static constexpr const char* kMusicFolder = "Music/";
  static constexpr const char* kWeaponChooseItem = "Game/WeaponChooseItemInGame";
  static constexpr const char* kBuyBulletItem = "Battle/BattleBuyBullet";
  static constexpr const char* kMapLevelToggle = "Map/Toggle_Map";
  static constexpr const char* kShopItem = "Shop/ShopItem";
  static constexpr const char* kWeaponItem = "Weapon/WeaponItem";
  static constexpr const char* k3DModelCamera = "3DModelCalmera/3DModelCalmera";
  static constexpr const char* kUIWeaponRenderTexture = "RenderTexture/UIWeaponTexture";
  static constexpr const char* kUIWeaponFolder = "UIWeapon/";
  static constexpr const char* kTips = "UIInterface/Common/Tips";
  static constexpr const char* kUIWindowPanel = "UIInterface/Common/UIWindowPanel";
  static constexpr const char* kSignInRewardFolder = "SignIn/RewardType/";
  static constexpr const char* kHeadSpriteFolder = "HeadSprite/HeadSprites/";
  static constexpr const char* kUnknownHeadSprite = "HeadSprite/UnKnown/Unknown";
  static constexpr const char* kCountryCodeFolder = "CountryCodeIcon/";
  static constexpr const char* kWeaponDescriptionText = "WeaponDescription/WeaponDescription";
  static constexpr const char* kTipsText = "Tips/Tips";
  static constexpr const char* kEnemyTextFolder = "TextEnemy/";
  static constexpr const char* kShopTextFolder = "TextShop/";
  static constexpr const char* kWeaponText = "TextWeapon/textWeapon";

 private:
  ResourceManager();
  std::shared_ptr<Template> Effect(HitEffect effect, std::shared_ptr<Template>& cache);

  std::shared_ptr<Template> bloodEffect_, woodEffect_, ironEffect_, groundEffect_;
  std::vector<std::string> countryCodeList_;
};

}  // namespace game
