// The promotion catalogue: what it offers, how it rotates, and what it does with names and pictures
// that come from the network, against the real local backend in-process.
#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "app/backend/BackendServer.h"
#include "engine/core/GameObject.h"
#include "engine/image/Texture.h"
#include "game/core/EventStringEnum.h"
#include "game/online/PlayFabManager.h"
#include "game/promotion/PackageManager.h"
#include "game/promotion/PromotionFixture.h"
#include "game/promotion/PromotionGameManager.h"
#include "kits/backend/BackendClient.h"

namespace {

namespace fs = std::filesystem;
using game::CommonPromotionGameInfoPtr;
using game::PromotionGameManager;
using game::PromotionType;
using testing::ElementsAre;

// Encodes a real picture in one flat colour, so that the downloading code has something it can
// decode. The string is built from the byte range and not from a C string, which would end at the
// first zero byte.
std::string Png(int w, int h) {
  engine::Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, engine::Color(0.8f, 0.4f, 0.1f, 1.0f));
  auto bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// Missing parent folders are made first, since opening the stream does not create them. Binary
// mode keeps picture bytes unchanged, and the temporary stream closes at the end of its statement,
// so the file is complete on return.
void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A negative weight leaves "DisplayWeight" out of the entry altogether, while 0 is written.
// Building the entry through the JSON library also escapes backslashes and control characters in
// texture names.
std::string Entry(const std::string& name, const std::string& texture, const std::string& package, int weight = -1) {
  nlohmann::json e = {{"GameName", name}, {"GameTextureName", texture}, {"GamePackageId", package}};
  if (weight >= 0) e["DisplayWeight"] = weight;
  return e.dump();
}

// The entries are joined as raw text, so a test can slip a malformed one in. A non-empty head must
// end with its own comma, as in "ShowInterval":1, because "AdContent" follows it directly.
std::string Message(const std::vector<std::string>& entries, const std::string& head = "") {
  std::string list;
  for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
  return "{" + head + "\"AdContent\":[" + list + "]}";
}

// Runs the catalogue alone after StartCatalogue, or fed by a backend after StartOnline. The
// server's files live in a temporary folder made for each test, apart from the game's own data
// folder.
class CatalogueTest : public promotion_test::PromotionTest {
 protected:
  void SetUp() override {
    PromotionTest::SetUp();
    serverRoot = testing_support::MakeTempDir("promotion-server");
  }
  void TearDown() override {
    // The order matters: the components go first, then the client, then the server the client
    // talks to, and only then the engine. The server's folder is removed last, with an error code
    // so that a failed removal does not throw.
    if (online) engine::Component::DestroyImmediate(online->gameObject());
    if (catalogue) engine::Component::DestroyImmediate(catalogue->gameObject());
    // Setting an empty pointer drops the client while the engine it was built with still exists.
    engine->SetService(std::unique_ptr<kits::backend::BackendClient>());
    if (server) server->Stop();
    PromotionTest::TearDown();
    std::error_code ec;
    fs::remove_all(serverRoot, ec);
  }

  PromotionGameManager* StartCatalogue() {
    auto* go = engine::GameObject::Create("PromotionGameManager");
    catalogue = go->AddComponent<PromotionGameManager>();
    // One frame lets the component start before the test uses it.
    Step(1);
    return catalogue;
  }
  /// The local backend with these title data messages and downloadable files, and a logged-in
  /// online manager whose title data reaches the catalogue.
  void StartOnline(const std::string& common, const std::string& highly,
                   const std::map<std::string, std::string>& downloads) {
    // An empty message writes no file, so a test can leave out either kind of title data. All
    // content is on disk before the server starts and the login begins.
    if (!common.empty()) Write(serverRoot / "content" / "TitleData" / "CommonPromotionMessages.json", common);
    if (!highly.empty()) Write(serverRoot / "content" / "TitleData" / "HighlyPromotionMessages.json", highly);
    for (const auto& [name, bytes] : downloads) Write(serverRoot / "content" / "Downloads" / name, bytes);
    backend::ServerConfig config;
    // Port 0 lets the system pick a free port, so the address is only known after Start and is
    // read from the server below.
    config.port = 0;
    config.dataDir = serverRoot / "data";
    config.contentDir = serverRoot / "content";
    server = std::make_unique<backend::BackendServer>(config);
    std::string error;
    // A failed ASSERT leaves only this helper, not the test that called it, and it requires the
    // helper to return void.
    ASSERT_TRUE(server->Start(&error)) << error;
    kits::backend::BackendSettings::Overrides o;
    o.baseUrl = server->baseUrl();
    engine->SetService(
        std::make_unique<kits::backend::BackendClient>(*engine, kits::backend::BackendSettings::Load(o)));
    online = engine::GameObject::Create("PlayFabManager")->AddComponent<game::PlayFabManager>();
    ASSERT_TRUE(Pump([&] { return online->IsLoginedPlayFab(); }));
  }
  // Runs engine frames until the condition holds, or returns false once the limit has passed. The
  // limit is wall clock time, because the server answers in real time and not in game frames; the
  // short sleep gives it room to work. The condition is tested before the first frame, so one that
  // already holds costs no step.
  bool Pump(const std::function<bool()>& done, double seconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Until no request is in flight for a few frames.
  void Settle() {
    // One idle check is not enough, since the next download of a chain may start some frames after
    // the last one ended. A pending request sets the count back to 0, so it takes 21 idle checks
    // in a row to finish.
    int quiet = 0;
    Pump([&] {
      quiet = engine->Service<kits::backend::BackendClient>().pendingRequests() == 0 ? quiet + 1 : 0;
      return quiet > 20;
    });
  }
  static std::vector<std::string> Names(const std::vector<CommonPromotionGameInfoPtr>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->gameName);
    return out;
  }
  static std::vector<std::string> Names(const std::vector<game::HighlyPromotionGameInfoPtr>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e->gameName);
    return out;
  }
  /// Every file below a folder, relative to it.
  static std::vector<std::string> FilesBelow(const fs::path& root) {
    // A folder that cannot be opened gives an empty list instead of an exception. The result is
    // sorted because directory iteration has no fixed order and the tests compare it element by
    // element.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path serverRoot;
  std::unique_ptr<backend::BackendServer> server;
  // Both component pointers are non-owning, and null tells TearDown there is nothing to destroy. A
  // test that destroys one itself must set its pointer back to null.
  PromotionGameManager* catalogue = nullptr;
  game::PlayFabManager* online = nullptr;
};

TEST_F(CatalogueTest, TheShippedCatalogueOffersEveryOtherGameAndKeepsItsOwnEntryOutOfSight) {
  StartCatalogue()->LocalLoadJsonData();
  // The running game's own entry stays in the catalogue but is never offered.
  EXPECT_THAT(Names(catalogue->CommonPromotionGameInfoList()),
              ElementsAre("Rust Harbor Defenders", "Skyline Drift", "Hollow Pines", "Outbreak Front"));
  // "Outbreak Front" is the running game's entry, the only difference between this list and the
  // one above.
  EXPECT_THAT(Names(catalogue->GetMoreGameIconListWithOutSelf()),
              ElementsAre("Rust Harbor Defenders", "Skyline Drift", "Hollow Pines"));
  for (const auto& e : catalogue->CommonPromotionGameInfoList()) EXPECT_TRUE(e->commonGameIconTexture) << e->gameName;
  // It is cached, as UTF-8, for the next start.
  EXPECT_TRUE(fs::exists(PromotionGameManager::CachePath() / "JsonData" / "CommmonPromotionLocalJson.txt"));
}

TEST_F(CatalogueTest, InstalledAndRepeatedGamesAreNotOfferedAndTheCornerRotationRestartsWhenTheListShrinks) {
  // This file stands for the phone's installed games: the package named in it is held back from
  // both kinds of promotion.
  Write(engine::Application::persistentDataPath() / "installed-packages.txt",
        "# on this phone\ncom.brassmoor.hollowpines\n");
  StartCatalogue();
  catalogue->DealPromotionMessages(
      Message({Entry("A", "RustHarbor_Icon.png", "a.pkg"), Entry("B", "SkylineDrift_Icon.png", "b.pkg"),
               Entry("Hollow", "HollowPines_Icon.png", "com.brassmoor.hollowpines"),
               Entry("C", "RustHarbor_Icon.png", "c.pkg"), Entry("A again", "HollowPines_Icon.png", "a.pkg")}),
      PromotionType::Common);
  // Of these four, "Self" is dropped on arrival, "Hollow" is stored but filtered out when the list
  // is asked for, and "D again" loses to the earlier "D" although its weight is 3 against 1.
  catalogue->DealPromotionMessages(Message({Entry("Hollow", "RustHarbor_Feature.png", "com.brassmoor.hollowpines", 5),
                                            Entry("Self", "RustHarbor_Feature.png", engine::Application::identifier, 5),
                                            Entry("D", "SkylineDrift_Feature.png", "d.pkg", 1),
                                            Entry("D again", "RustHarbor_Feature.png", "d.pkg", 3)},
                                           R"("ShowInterval":1,"IsStartRecommented":1,)"),
                                   PromotionType::Highly);
  // A package listed twice appears once, as it was first listed.
  EXPECT_THAT(Names(catalogue->GetMoreGameIconListWithOutSelf()), ElementsAre("A", "B", "C"));
  EXPECT_THAT(Names(catalogue->HighlyPromotionGameInfoList()), ElementsAre("D"))
      << "installed: not offered; the running game's featured entry is not even kept";
  // The stored list still holds the installed game, so the installed check belongs to the getter
  // and not to the parsing.
  EXPECT_THAT(Names(catalogue->highlyPromotionGameList), ElementsAre("Hollow", "D"));

  std::vector<bool> iconOn;
  auto& bus = game::EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.AddEventListener(game::EventStringEnum::OnPromotionAdsOn,
                       std::function<void(bool)>([&](bool on) { iconOn.push_back(on); }));
  std::vector<std::string> shown;
  // Each ask moves the rotation on by one, and after the third entry it wraps, so the fourth ask
  // gives "A" again.
  for (int i = 0; i < 4; ++i) shown.push_back(catalogue->GetIconAdsMessageItem()->gameName);
  EXPECT_THAT(shown, ElementsAre("A", "B", "C", "A"));
  EXPECT_EQ(catalogue->GetIconAdsMessageItem()->gameName, "B");
  // The list shrinks below the rotation's place: it starts again at the first entry.
  catalogue->commonPromotionGameList.resize(1);
  // After "B" the rotation's place lies beyond a list of one entry, so using it unchecked would
  // read past the end.
  EXPECT_EQ(catalogue->GetIconAdsMessageItem()->gameName, "A");
  catalogue->commonPromotionGameList.clear();
  EXPECT_EQ(catalogue->GetIconAdsMessageItem(), nullptr);
  // Every ask for an icon raises the event: six asks found an entry and sent true, and the last,
  // on the empty list, sent false.
  EXPECT_THAT(iconOn, ElementsAre(true, true, true, true, true, true, false));
}

TEST_F(CatalogueTest, HostileTextureNamesNeverReachOutsideTheCacheFolder) {
  // Names from the network become file names under the cache folder: anything that could climb out
  // of it, or name a drive, is refused and its entry skipped; the plain ones around them still load.
  const std::vector<std::string> hostile = {"../../outside.png",
                                            "..\\..\\outside.png",
                                            "/tmp/outside.png",
                                            "C:outside.png",
                                            "sub/outside.png",
                                            "..",
                                            "",
                                            std::string("a\x01b.png"),
                                            "x/../../outside.png"};
  // The refused names sit between two good entries, so "Last" appears only if the chain carries on
  // past them. Each bad entry has its own package id, which rules out that it was dropped as a
  // duplicate.
  std::vector<std::string> entries = {Entry("First", "Fetched_1.png", "first.pkg")};
  for (size_t i = 0; i < hostile.size(); ++i) entries.push_back(Entry("Bad", hostile[i], "bad" + std::to_string(i)));
  entries.push_back(Entry("Last", "Fetched_2.png", "last.pkg"));
  // The catalogue is started before the login, so it is already there when the title data arrives.
  StartCatalogue();
  StartOnline(Message(entries), "", {{"Fetched_1.png", Png(8, 8)}, {"Fetched_2.png", Png(8, 8)}});
  Settle();
  // The first wait covers the title data, this one the delayed rebuild, and the second Settle the
  // pictures the rebuild asks for. Without the last, the lists could be read while icons are still
  // loading.
  Seconds(0.3f);
  Settle();

  EXPECT_THAT(Names(catalogue->CommonPromotionGameInfoList()), ElementsAre("First", "Last"));
  for (const auto& name : hostile) {
    // The empty name is left out of the log check; that its entry was skipped is already shown by
    // the list above.
    if (name.empty()) continue;
    EXPECT_TRUE(
        engine::Log::Contains("the texture name \"" + name + "\" is not a plain file name", engine::LogLevel::Error))
        << name;
  }
  // Only the cache folder was written to: the JSON copy and the two fetched icons.
  const fs::path data = engine::Application::persistentDataPath();
  EXPECT_THAT(FilesBelow(PromotionGameManager::CachePath()),
              ElementsAre("JsonData/CommmonPromotionLocalJson.txt", "Texture/Common/Fetched_1.png",
                          "Texture/Common/Fetched_2.png"));
  EXPECT_FALSE(fs::exists(data / "outside.png"));
  EXPECT_FALSE(fs::exists(data.parent_path() / "outside.png"));
  // Icons are stored in Texture/Common, so "../../outside.png" taken literally would land here, in
  // the cache folder itself.
  EXPECT_FALSE(fs::exists(PromotionGameManager::CachePath() / "outside.png"));

  // A hostile name that reaches the download step directly writes nothing either.
  catalogue->DowloadImageFromUrl(server->baseUrl() + "/content/Fetched_1.png", "../../outside.png",
                                 PromotionType::Highly);
  Settle();
  EXPECT_FALSE(fs::exists(data / "outside.png"));
  EXPECT_FALSE(fs::exists(PromotionGameManager::CachePath() / "Texture" / "outside.png"));
}

TEST_F(CatalogueTest, TitleDataArrivesIsCachedAndFetchesEachMissingPictureOnceThroughBadKeys) {
  StartCatalogue();
  const std::string common =
      Message({Entry("Shipped", "RustHarbor_Icon.png", "shipped.pkg"),
               Entry("Missing", "NotOnServer.png", "missing.pkg"), Entry("Fetched", "Fetched.png", "fetched.pkg"),
               Entry("Twin", "Twin.png", "fetched.pkg"), Entry("Broken", "Broken.png", "broken.pkg")});
  const std::string highly = Message({Entry("Featured", "Featured.png", "featured.pkg", 2)},
                                     R"("ShowInterval":"2","IsStartRecommented":"1",)");
  // "NotOnServer.png" is deliberately absent, and "Broken.png" begins like a PNG but holds no
  // image. "RustHarbor_Icon.png" is not served either, as it comes with the game's content.
  StartOnline(common, highly,
              {{"Fetched.png", Png(16, 16)},
               {"Twin.png", Png(16, 16)},
               {"Broken.png", "\x89PNG but no picture"},
               {"Featured.png", Png(64, 36)}});
  Settle();
  Seconds(0.3f);  // the catalogue rebuilds 0.2 s after the message is stored
  Settle();

  EXPECT_EQ(online->showInterval, 2) << "\"ShowInterval\" as a string of digits";
  EXPECT_TRUE(catalogue->isCommonPromotionDataDownLoad);
  EXPECT_TRUE(catalogue->isHighlyPromotionDataDownLoad);
  // A key the server does not have and a picture that does not decode are skipped; the chain goes on.
  // Two entries of one package arriving by download appear once.
  EXPECT_THAT(Names(catalogue->CommonPromotionGameInfoList()), ElementsAre("Shipped", "Fetched"));
  // Index 1 is "Fetched", whose picture came by download, and the entry records that origin.
  EXPECT_EQ(catalogue->CommonPromotionGameInfoList()[1]->iconTexturefrom, game::PromotionTextureFrom::Playfab);
  EXPECT_THAT(Names(catalogue->HighlyPromotionGameInfoList()), ElementsAre("Featured"));
  // Only the featured picture is 64 wide, the icons being 16, so the width shows that the right
  // file was attached.
  EXPECT_EQ(catalogue->HighlyPromotionGameInfoList()[0]->highlyGameIconTexture->width(), 64);

  // The next start rebuilds from the cache without fetching again.
  engine::Component::DestroyImmediate(online->gameObject());
  // Cleared so that TearDown does not destroy the same component a second time.
  online = nullptr;
  // With the log emptied, the success message checked below can only come from the rebuild.
  engine::Log::Clear();
  catalogue->LoadAndCheckLocalJsonTxt(PromotionType::Common);
  EXPECT_THAT(Names(catalogue->CommonPromotionGameInfoList()), ElementsAre("Shipped", "Fetched"))
      << "one package is offered once, whichever way its entries' pictures come";
  EXPECT_TRUE(engine::Log::Contains("out local common Textrue download success"));
}

TEST_F(CatalogueTest, AMalformedMessageStopsAtTheBadEntryAndKeepsWhatCameBefore) {
  StartCatalogue();
  catalogue->DealPromotionMessages(Message({Entry("A", "RustHarbor_Icon.png", "a.pkg"), R"({"GameName":7})",
                                            Entry("C", "SkylineDrift_Icon.png", "c.pkg")}),
                                   PromotionType::Common);
  // The number 7 where a name string belongs ends the parsing, so "C" is missing although its own
  // entry is valid.
  EXPECT_THAT(Names(catalogue->CommonPromotionGameInfoList()), ElementsAre("A"));
  catalogue->DealPromotionMessages("<html>", PromotionType::Common);
  // Text that is not JSON leaves the list empty: "A" from the message before is gone too, so a new
  // message replaces the old list even when it cannot be read.
  EXPECT_TRUE(catalogue->CommonPromotionGameInfoList().empty());
}

}  // namespace
