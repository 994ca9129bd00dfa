#pragma once
// Facts about the running application and the device, and the few requests game code makes
// of the platform. Tests set the device profile; the platform layer fills it on a real device.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DeviceProfile {
  std::string systemLanguage = "English";  ///< a language name: "English", "ChineseSimplified", "Japanese", ...
  std::string operatingSystem = "Linux";   ///< free-form description of the OS and version
  std::string deviceModel = "Desktop";
  std::string deviceUniqueIdentifier;  ///< stable per install; made on first run when empty
  int screenWidth = 1334;              ///< [px]
  int screenHeight = 750;              ///< [px]
};

class Application {
 public:
  static constexpr const char* identifier = "com.brassmoor.outbreak";
  static constexpr const char* productName = "Outbreak Front";
  static constexpr const char* version = "0.1.0";

  /// Folder for saves and caches; exists when this returns.
  static const std::filesystem::path& persistentDataPath();
  /// Where saves go when nothing overrides it: $OUTBREAK_DATA_DIR, else $XDG_DATA_HOME/<identifier>,
  /// else ~/.local/share/<identifier>.
  static std::filesystem::path DefaultDataPath();

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  ///< <= 0 means as fast as the platform allows
  static bool isPaused();
  /// Pause or resume (focus lost, app in background); components get OnApplicationPause.
  static void SetPaused(bool paused);
  static void Quit();
  static bool isQuitRequested();
  /// Asks the platform to open a link (through the rewriter, when one is set); every link asked
  /// for is logged and kept, as asked, for tests.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  /// The graphics quality level the game asked for (0 lowest; the renderer draws the same at every
  /// level so far). The game's boot sets 1 on newer phones. Starts at kDefaultQualityLevel.
  static int qualityLevel();
  static void SetQualityLevel(int level);  ///< [Limit: 0..5]
  static constexpr int kDefaultQualityLevel = 2;

  static const DeviceProfile& device();
  static void SetDeviceProfile(const DeviceProfile& profile);
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Screen size and orientation, as game code reads them.
class Screen {
 public:
  static int width();
  static int height();
  /// The orientation last asked for; until then the screen's shape (taller than wide: Portrait).
  static ScreenOrientation orientation();
  /// Asks for an orientation. A phone turns; a desktop window keeps its size.
  static void SetOrientation(ScreenOrientation orientation);
};

const char* ScreenOrientationName(ScreenOrientation orientation);

}  // namespace engine
