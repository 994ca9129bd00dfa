// The sounds the build generates: every name the game asks for exists, decodes, has a sensible
// length and is neither clipped, silent nor offset. Looping clips join without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

#ifdef OUTBREAK_TEST_GENERATED_CONTENT_DIR
// The tests exist only when the build defines the folder; without the macro nothing below is
// compiled.
const std::filesystem::path kGenerated = OUTBREAK_TEST_GENERATED_CONTENT_DIR;

// The path is relative to the generated folder and has no extension. The lengths are inclusive
// limits in seconds, and loops adds the check of the seam. The path is not owned, so its string
// must outlive the call to CheckClip.
struct Expect {
  const char* path;
  float minLength, maxLength;
  bool loops = false;
};

const Expect kSounds[] = {
    {"Music/Sound_Button", 0.05f, 0.3f},
    {"Music/Sound_HeadShoot", 0.2f, 1.5f},
    {"Music/Let_Us_Go", 0.5f, 3.0f},
    {"Music/WinSound", 1.0f, 5.0f},
    {"Music/LoseSound", 1.0f, 5.0f},
    {"Music/Alert", 0.3f, 3.0f},
    {"Music/BombTeXiao", 1.0f, 4.0f},
    {"Music/XinTiao", 0.5f, 2.0f, true},
    {"Music/ButtonTip", 0.1f, 1.0f},
    {"Music/StarSound", 0.3f, 2.0f},
    {"Music/Explosion_One_Shot", 0.8f, 3.0f},
    {"Music/Sound_GetCoin", 0.2f, 1.0f},
    {"Music/Sound_FireInTheHole", 0.5f, 2.5f},
    {"Music/Music_MainInterface", 20.0f, 40.0f, true},
    {"Sounds/Zombies/Hurt1", 0.2f, 1.0f},
    {"Sounds/Zombies/Hurt2", 0.2f, 1.0f},
    {"Sounds/Zombies/Hurt3", 0.2f, 1.0f},
    {"Sounds/Zombies/Death1", 0.8f, 3.0f},
    {"Sounds/Zombies/Death2", 0.8f, 3.0f},
    {"Sounds/Zombies/Death3", 0.8f, 3.0f},
    {"Sounds/Zombies/Growl1", 0.8f, 3.0f},
    {"Sounds/Zombies/Growl2", 0.8f, 3.0f},
    {"Sounds/Zombies/Growl3", 0.8f, 3.0f},
    {"Sounds/Ambient/Wind", 4.0f, 20.0f, true},
    {"Sounds/Ambient/Crows", 1.0f, 6.0f},
    {"Sounds/Ambient/Distant_Siren", 4.0f, 20.0f, true},
    {"Sounds/Impact/Wood", 0.1f, 0.8f},
    {"Sounds/Impact/Iron", 0.1f, 1.2f},
    {"Sounds/Impact/Flesh", 0.1f, 0.8f},
    {"Sounds/Impact/Ground", 0.1f, 0.8f},
    {"Sounds/PickUp", 0.1f, 0.8f},
};

// Each name stands for two files, such as Sounds/Weapons/AWM_Fire and Sounds/Weapons/AWM_Reload.
const char* kWeapons[] = {"Desert", "MP5K", "Python", "P90",     "AK47",   "M4A1",
                          "SCAR",   "AWM",  "M249",   "Minigun", "Grenade"};

void CheckClip(const Expect& e) {
  SCOPED_TRACE(e.path);
  std::filesystem::path file = kGenerated / (std::string(e.path) + ".wav");
  std::ifstream in(file, std::ios::binary);
  // A fatal assertion returns from CheckClip only, so the caller goes on to the remaining sounds
  // and one run lists every missing file. A file that doesn't decode throws instead, which ends
  // the test.
  ASSERT_TRUE(in) << "not generated: " << file;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = AudioClip::DecodeWav(bytes, file.filename().string());
  EXPECT_GE(clip->length(), e.minLength);
  EXPECT_LE(clip->length(), e.maxLength);
  double sum = 0, peak = 0;
  for (int16_t s : clip->data()) {
    sum += s;
    // Widening to double first lets -32768 be negated without overflow.
    peak = std::max(peak, std::fabs(static_cast<double>(s)));
  }
  peak /= 32767.0;
  // The mean covers all channels together. The limit of 0.01 is about 328 steps of the 16-bit
  // range.
  double mean = sum / static_cast<double>(clip->data().size()) / 32767.0;
  EXPECT_LT(peak, 0.98) << "clips";
  EXPECT_GT(peak, 0.2) << "nearly silent";
  EXPECT_LT(std::fabs(mean), 0.01) << "DC offset";
  if (e.loops) {
    // The last frame runs into the first as smoothly as two neighbouring frames do.
    const auto& d = clip->data();
    int ch = clip->channels();
    // d.size() - ch is the first channel of the last frame: with 10 stereo values, index 8 is
    // compared with index 0. A step from 6000 to 0 gives 0.18 and fails.
    double jump = std::fabs(static_cast<double>(d[0]) - d[d.size() - ch]) / 32767.0;
    EXPECT_LT(jump, 0.15) << "the loop point clicks";
  }
}

TEST(GeneratedSoundsTest, EveryNamedClipIsThereAndSane) {
  for (const Expect& e : kSounds) CheckClip(e);
  for (const char* w : kWeapons) {
    // Both strings are named variables because Expect keeps only their c_str() pointers.
    std::string fire = std::string("Sounds/Weapons/") + w + "_Fire";
    std::string reload = std::string("Sounds/Weapons/") + w + "_Reload";
    // Minigun is the one weapon whose fire sound is checked as a loop.
    CheckClip({fire.c_str(), 0.2f, 3.0f, std::string(w) == "Minigun"});
    CheckClip({reload.c_str(), 0.3f, 3.0f});
  }
}

// Adds up the WAV files found on disk in both folders and their subfolders, so sounds that no
// table lists count as well. The limit is 20 MiB, or 20971520 bytes.
TEST(GeneratedSoundsTest, StaysWithinTheSizeBudget) {
  uintmax_t total = 0;
  for (const char* folder : {"Music", "Sounds"})
    for (auto& f : std::filesystem::recursive_directory_iterator(kGenerated / folder))
      if (f.path().extension() == ".wav") total += f.file_size();
  EXPECT_LT(total, 20u * 1024 * 1024);
}
#endif

}  // namespace
}  // namespace engine
