/*
 * Feeds AudioClip's decoders byte arrays built in memory and checks the resulting clip or error.
 * MakeWav supplies WAV input and OggPage supplies Ogg pages, and most failure cases damage a copy
 * of a good file. DecodeWav, ProbeOgg and Create report bad input by throwing ResourceError. The
 * fixture at the end loads through Resources instead, where a decoding failure becomes a null
 * result and a logged error.
 */
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using audio_test::MakeWav;
using audio_test::WavSpec;

// samples() counts frames, not single values, so 44100 stereo frames must give 88200 entries in
// data(). Tags 1 and 3 mean PCM and float, while 0xFFFE leaves the choice to the extended header.
// The 0.01 tolerance below leaves room for 8-bit input, where one step is about 0.008.
TEST(AudioClipTest, DecodesEveryPcmAndFloatLayout) {
  struct Case {
    const char* name;
    WavSpec spec;
    int channels;
  } cases[] = {
      {"8-bit mono", {1, 1, 22050, 8, 11025}, 1},
      {"16-bit stereo", {1, 2, 44100, 16, 44100}, 2},
      {"24-bit mono", {1, 1, 48000, 24, 24000}, 1},
      {"32-bit int", {1, 1, 22050, 32, 22050}, 1},
      {"32-bit float", {3, 2, 22050, 32, 11025}, 2},
      {"extensible PCM", {0xFFFE, 2, 44100, 16, 4410}, 2},
      {"extensible float", {0xFFFE, 1, 44100, 32, 4410, true}, 1},
      {"5.1 folds to stereo", {1, 6, 48000, 16, 4800}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = AudioClip::DecodeWav(MakeWav(c.spec, 0.5f), "test.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.spec.rate));
    EXPECT_EQ(clip->samples(), static_cast<int64_t>(c.spec.frames));
    EXPECT_NEAR(clip->length(), static_cast<float>(c.spec.frames) / c.spec.rate, 1e-6f);
    ASSERT_EQ(clip->data().size(), static_cast<size_t>(c.spec.frames) * c.channels);
    EXPECT_NEAR(clip->data().front() / 32767.0f, 0.5f, 0.01f);
    EXPECT_NEAR(clip->data().back() / 32767.0f, 0.5f, 0.01f);
  }
}

TEST(AudioClipTest, RejectsBadFilesWithTheReason) {
  auto good = MakeWav({1, 1, 22050, 16, 100});
  // Works on a copy, so defects don't add up across rows. For example, clearing byte 37, the
  // second byte of the rate, turns 22050 (0x5622) into 34.
  auto withByte = [&](size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  // Offsets into MakeWav's layout: LIST chunk (12..23), fmt chunk header at 24, its body at 32.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fragment;
  } cases[] = {
      {"empty", {}, "not a WAV file"},
      {"not RIFF", withByte(0, 'X'), "not a WAV file"},
      {"no fmt", withByte(24, 'x'), "no fmt chunk"},
      {"compressed", withByte(32, 2), "unsupported encoding 2"},
      {"no channels", withByte(34, 0), "0 channels"},
      {"12-bit", withByte(46, 12), "12 bits"},
      {"bad block align", withByte(44, 7), "block align"},
      {"silly rate", withByte(37, 0), "out of range"},
      {"truncated fmt", std::vector<uint8_t>(good.begin(), good.begin() + 40), "fmt chunk is truncated"},
      {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 48), "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A decode that succeeds reaches ADD_FAILURE, and an exception of another type escapes the
    // catch and fails the test as well.
    try {
      AudioClip::DecodeWav(c.bytes, "bad.wav");
      ADD_FAILURE() << "no error";
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bad.wav"), std::string::npos);
    }
  }
}

TEST(AudioClipTest, KeepsTheSamplesOfACutOffFile) {
  Log::SetEcho(false);
  // An empty log ensures that the warning found below comes from this decode.
  Log::Clear();
  auto bytes = MakeWav({1, 1, 1000, 16, 1000});
  // Of 2000 data bytes 1499 remain: 749 whole 16-bit samples and one byte that must be dropped.
  bytes.resize(bytes.size() - 501);  // half the data and an odd byte: a partial sample
  auto clip = AudioClip::DecodeWav(bytes, "cut.wav");
  EXPECT_EQ(clip->samples(), 749);
  EXPECT_TRUE(Log::Contains("cut short", LogLevel::Warning));
  Log::SetEcho(true);
}

// Writes a 28-byte header, so the packet starts at offset 28. The single segment length limits a
// packet to 254 bytes, because 255 would mean that it continues in another segment.
std::vector<uint8_t> OggPage(uint64_t granule, const std::vector<uint8_t>& packet) {
  std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, 0};
  for (int i = 0; i < 8; ++i) p.push_back(static_cast<uint8_t>(granule >> (8 * i)));
  for (int i = 0; i < 12; ++i) p.push_back(0);  // serial, sequence, checksum
  p.push_back(1);                               // one segment
  p.push_back(static_cast<uint8_t>(packet.size()));
  for (uint8_t b : packet) p.push_back(b);
  return p;
}

TEST(AudioClipTest, ReadsOggLengthFromTheHeaders) {
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  audio_test::Put32(id, 44100);
  id.resize(30, 0);
  auto bytes = OggPage(0, id);
  for (uint8_t b : OggPage(44100, std::vector<uint8_t>(40, 7))) bytes.push_back(b);
  // The last page decides the length: 88641 / 44100 is 2.01 s, while the page before it would give
  // 1 s.
  for (uint8_t b : OggPage(88200 + 441, std::vector<uint8_t>(40, 9))) bytes.push_back(b);
  auto clip = AudioClip::ProbeOgg(bytes, "x.ogg");
  EXPECT_NEAR(clip->length(), 2.01f, 1e-4f);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_FALSE(clip->hasData());

  // Twenty bytes end inside the first page's header.
  EXPECT_THROW(AudioClip::ProbeOgg(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), "x.ogg"), ResourceError);
  auto notVorbis = bytes;
  // Offset 29 holds the 'v' of "vorbis", just after the packet type byte at 28.
  notVorbis[29] = 'X';
  EXPECT_THROW(AudioClip::ProbeOgg(notVorbis, "x.ogg"), ResourceError);
}

TEST(AudioClipTest, CreateChecksTheFormat) {
  EXPECT_THROW(AudioClip::Create("x", 3, 44100, {}), ResourceError);
  EXPECT_THROW(AudioClip::Create("x", 1, 10, {}), ResourceError);
  auto clip = AudioClip::Create("x", 2, 1000, std::vector<int16_t>(2001, 0));
  EXPECT_EQ(clip->samples(), 1000);  // the odd sample is a partial frame
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

class AudioClipResourceTest : public testing_support::EngineTest {
 protected:
  std::vector<std::filesystem::path> ContentRoots() override {
    root = testing_support::MakeTempDir("audio-clips");
    audio_test::WriteFile(root / "Music/Beep.wav", MakeWav({1, 1, 22050, 16, 11025}));
    audio_test::WriteFile(root / "Music/Broken.wav", {'R', 'I', 'F', 'F', 1, 2});
    return {root};
  }
  // The folder goes last, so the content is still on disk while the base fixture shuts down.
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(AudioClipResourceTest, LoadsByPathAndReportsBrokenFiles) {
  RegisterAudioResources();
  auto clip = Resources::Load<AudioClip>("Music/Beep");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Beep");
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // The broken file is left out of LoadAll too, so the folder's two files give one clip.
  EXPECT_EQ(Resources::Load<AudioClip>("Music/Broken"), nullptr);
  EXPECT_TRUE(Log::Contains("Broken.wav", LogLevel::Error));
  EXPECT_EQ(Resources::LoadAll<AudioClip>("Music").size(), 1u);
}

}  // namespace
}  // namespace engine
