/*
 * Checks pictures on their way through encoding, decoding and loading as resources, and how
 * damaged or oversized ones are refused. The fixture points the content root at a folder in the
 * test's data directory, so a test writes files there, calls Rescan and then loads them by path.
 * Decoding failures surface as ResourceError when Decode is called directly, but as a null asset
 * and a logged error through Resources. The tests after the fixture's own work on bytes in memory
 * and need no engine.
 */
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
  // This is the same folder Write uses, so files written by a test can be found by Resources.
  std::vector<std::filesystem::path> ContentRoots() override { return {dataDir / "content"}; }
  // Parent folders are made first, because ofstream does not create them. The stream is a
  // temporary, so the file is flushed and closed when the statement ends, before a later Rescan
  // looks at it.
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    auto file = dataDir / "content" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

// JPEG is lossy and has no alpha: a flat picture comes back close and opaque.
TEST_F(TextureTest, JpegRoundTripKeepsTheColoursAndDropsAlpha) {
  Texture2D t(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) t.SetPixel(x, y, Color(0.8f, 0.4f, 0.1f, 0.5f));
  const std::vector<uint8_t> jpg = t.EncodeToJPG(90);
  ASSERT_GT(jpg.size(), 2u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8) << "a JPEG start-of-image marker";
  auto back = Texture2D::Decode(jpg, "memory");
  ASSERT_EQ(back->width(), 16);
  const Color c = back->GetPixel(8, 8);
  // 0.03 is between 7 and 8 steps of an 8-bit channel, room for what quality 90 loses on a flat
  // colour.
  EXPECT_NEAR(c.r, 0.8f, 0.03f);
  EXPECT_NEAR(c.g, 0.4f, 0.03f);
  EXPECT_NEAR(c.b, 0.1f, 0.03f);
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_TRUE(Texture2D().EncodeToJPG().empty()) << "nothing to encode";
}

TEST_F(TextureTest, PngRoundTripAndSpriteBorderFromItsSideFile) {
  // Width and height differ and two opposite corners are marked, so swapped axes or a flipped
  // picture would fail the checks below.
  Texture2D t(3, 2);
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  auto png = t.EncodeToPNG();
  ASSERT_FALSE(png.empty());
  auto back = Texture2D::Decode(png, "memory");
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1)) << "(0, 0) is the top-left pixel";
  // Half alpha has no exact 8-bit value: 127 gives 0.498 and 128 gives 0.502.
  EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
  // Reading outside the 3 x 2 picture gives clear and is not an error.
  EXPECT_EQ(back->GetPixel(5, 5), Color::Clear());

  Write("UI/Frame.png", png);
  std::string meta = R"({"border": [1, 0, 1, 0]})";
  // The side file shares the picture's path up to the extension; that is how the border reaches
  // the sprite.
  Write("UI/Frame.sprite.json", std::vector<uint8_t>(meta.begin(), meta.end()));
  // The files were written after the fixture's setup, so the resource index has to be refreshed
  // before they can be loaded.
  engine->resources().Rescan();
  auto sprite = Resources::Load<Sprite>("UI/Frame");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "Frame");
  EXPECT_EQ(sprite->border, Vector4(1, 0, 1, 0));
  EXPECT_EQ(sprite->texture->height(), 2);
  // One path serves both types: the requested type decides whether a Sprite or the plain texture
  // comes back.
  EXPECT_TRUE(Resources::Load<Texture2D>("UI/Frame"));
}

TEST_F(TextureTest, BrokenPictureIsAnErrorNamingTheFile) {
  // The first four bytes match a PNG signature and the rest do not, so the content fails even
  // though the extension is right.
  Write("UI/Bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  engine->resources().Rescan();
  EXPECT_EQ(Resources::Load<Texture2D>("UI/Bad"), nullptr);
  ASSERT_EQ(Log::Errors().size(), 1u);
  EXPECT_NE(Log::Errors()[0].find("Bad.png"), std::string::npos) << Log::Errors()[0];
}

}  // namespace

namespace {

// A PNG whose header claims `w` x `h` pixels, with no picture data behind it.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  // The eight signature bytes, then the IHDR chunk: its length, 13, as a big-endian number and its
  // type.
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG stores sizes with the highest byte first: 16000 is 0x3E80 and becomes 00 00 3E 80.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  // The first five bytes complete the 13 of IHDR after two 4-byte sizes. An empty IEND chunk
  // follows directly, with no IDAT between them.
  const uint8_t tail[] = {8, 6, 0, 0, 0,   0,   0,   0,   0,  // 8-bit RGBA, then the CRC
                          0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  b.insert(b.end(), std::begin(tail), std::end(tail));
  return b;
}

TEST(TextureDecode, APictureClaimingMoreThanTheLimitIsRefusedBeforeAnythingIsAllocated) {
  // The exception is caught by hand because its text is checked too: it must give the source name,
  // the claimed size and the limit. At 4 bytes a pixel, 16000 x 16000 would need 1,024,000,000
  // bytes.
  try {
    Texture2D::Decode(PngClaiming(16000, 16000), "avatar.png");
    FAIL() << "a 16000 x 16000 picture (1 GB of pixels) was accepted";
  } catch (const ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("avatar.png: 16000 x 16000 pixels is more than 8192"), std::string::npos)
        << e.what();
  }
  // Within the limit the header alone is not a picture either: still a clear error, not a crash.
  EXPECT_THROW(Texture2D::Decode(PngClaiming(64, 64), "small.png"), ResourceError);
}

// The peek reads size and format from the header alone, so a guard can refuse a download before
// anything is decoded.
TEST(PeekPicture, ReadsSizeAndFormatFromTheHeaderAlone) {
  Texture2D small(3, 2);
  const std::vector<uint8_t> png = small.EncodeToPNG();
  // A baseline JPEG's start and frame header, 640 wide and 480 high, nothing after it.
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80,
                                     0x03, 0x01, 0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00};
  // The hex escape ends at P, which is not a hex digit, so the string starts with byte 0x89 and
  // then "PNG".
  const std::string notPicture = "\x89PNG not really";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool read;
    int width, height;
    PictureFormat format;
  };
  // In the JPEG frame header height comes before width: 01 E0 is 480 and 02 80 is 640. The 16000 x
  // 9000 row is above the limit Decode enforces, yet the peek reports it, which leaves the
  // decision to the caller.
  const Case cases[] = {
      {"an encoded PNG", png, true, 3, 2, PictureFormat::Png},
      {"a PNG header claiming a huge picture", PngClaiming(16000, 9000), true, 16000, 9000, PictureFormat::Png},
      {"a JPEG frame header", jpeg, true, 640, 480, PictureFormat::Jpeg},
      {"a PNG signature with garbage", {notPicture.begin(), notPicture.end()}, false, 0, 0, PictureFormat::Other},
      {"no bytes", {}, false, 0, 0, PictureFormat::Other},
  };
  for (const Case& c : cases) {
    const auto info = PeekPicture(c.bytes);
    ASSERT_EQ(info.has_value(), c.read) << c.what;
    // Rows that must not be read end here; their zero sizes and format are fillers and are not
    // compared.
    if (!info) continue;
    EXPECT_EQ(info->width, c.width) << c.what;
    EXPECT_EQ(info->height, c.height) << c.what;
    EXPECT_EQ(info->format, c.format) << c.what;
  }
}

}  // namespace
