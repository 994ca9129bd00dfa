#include <gtest/gtest.h>

#include <fstream>

#include "engine/image/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TextureTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterImageResources();
  }
  std::vector<std::filesystem::path> ContentRoots() override { return {dataDir / "content"}; }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    auto file = dataDir / "content" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

TEST_F(TextureTest, PngRoundTripAndSpriteBorderFromItsSideFile) {
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::Decode(png, "memory");
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1)) << "(0, 0) is the top-left pixel";
  EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(back->GetPixel(5, 5), Color::Clear());

  Write("UI/Frame.png", png);
  std::string meta = R"({"border": [1, 0, 1, 0]})";
  Write("UI/Frame.sprite.json", std::vector<uint8_t>(meta.begin(), meta.end()));
  engine->resources().Rescan();
  auto sprite = Resources::Load<Sprite>("UI/Frame");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "Frame");
  EXPECT_EQ(sprite->border, Vector4(1, 0, 1, 0));
  EXPECT_EQ(sprite->texture->height(), 2);
  EXPECT_TRUE(Resources::Load<Texture2D>("UI/Frame"));
}

TEST_F(TextureTest, BrokenPictureIsAnErrorNamingTheFile) {
  Write("UI/Bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  engine->resources().Rescan();
  EXPECT_EQ(Resources::Load<Texture2D>("UI/Bad"), nullptr);
  ASSERT_EQ(Log::Errors().size(), 1u);
  EXPECT_NE(Log::Errors()[0].find("Bad.png"), std::string::npos) << Log::Errors()[0];
}

}  // namespace
