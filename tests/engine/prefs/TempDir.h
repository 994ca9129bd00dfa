/*
 * Gives a test its own directory and two helpers that move whole files in and out of it as raw
 * bytes, with no newline translation.
 */
#pragma once
// A fresh folder under the system temp dir per test, removed with everything in it afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart; the counter does the same
    // for instances within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("outbreak-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left over from an earlier process with the same id would otherwise leak files into
    // this test.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // This overload reports failure through ec instead of throwing, since an exception leaving a
    // destructor ends the program.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace prefs_test
