/*
 * Builds the ad settings in layers: defaults first, then the environment, then explicit overrides,
 * so the last valid value wins. Each value is checked before it is stored, and a bad one costs
 * only a warning, leaving the value from the layer below in place.
 */
#include "kits/ads/AdSettings.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace kits::ads {

// Matches exactly, including case, and leaves mode untouched on failure; Load relies on that when
// it passes its current value in.
bool ParseFillMode(std::string_view text, FillMode& mode) {
  if (text == "fill")
    mode = FillMode::Fill;
  else if (text == "nofill")
    mode = FillMode::NoFill;
  else if (text == "close")
    mode = FillMode::Close;
  else if (text == "fail")
    mode = FillMode::Fail;
  else
    return false;
  return true;
}

const char* FillModeName(FillMode mode) {
  switch (mode) {
    case FillMode::Fill: return "fill";
    case FillMode::NoFill: return "nofill";
    case FillMode::Close: return "close";
    case FillMode::Fail: return "fail";
  }
  // Reached only for a value outside the enumeration.
  return "fill";
}

namespace {

// An application key is what a dashboard hands out: letters and digits only.
bool ValidKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

void Warn(const std::string& from, const std::string& field, const std::string& why) {
  Debug::LogWarning("Ad settings: " + from + " field '" + field + "' " + why + "; ignored");
}

}  // namespace

AdSettings AdSettings::Load(const Overrides& o) {
  AdSettings s;
  // A variable that is set but empty counts as unset and gives no warning.
  if (const char* key = std::getenv("OUTBREAK_ADS_APP_KEY"); key && *key) {
    if (ValidKey(key))
      s.appKey = key;
    else
      Warn("environment", "OUTBREAK_ADS_APP_KEY", "is not 1 to 64 letters or digits");
  }
  if (const char* fill = std::getenv("OUTBREAK_ADS"); fill && *fill) {
    if (!ParseFillMode(fill, s.fill)) Warn("environment", "OUTBREAK_ADS", "is not fill, nofill, close or fail");
  }
  if (o.appKey) {
    if (ValidKey(*o.appKey))
      s.appKey = *o.appKey;
    else
      Warn("override", "appKey", "is not 1 to 64 letters or digits");
  }
  if (o.fill) s.fill = *o.fill;
  if (o.loadSeconds) {
    // The finite test is needed to refuse infinity, which would pass the comparison and make a
    // load that never completes.
    if (std::isfinite(*o.loadSeconds) && *o.loadSeconds >= 0)
      s.loadSeconds = *o.loadSeconds;
    else
      Warn("override", "loadSeconds", "is not a time of 0 s or more");
  }
  if (o.rewardSeconds) {
    // Zero is refused here because the video's progress is divided by this time.
    if (std::isfinite(*o.rewardSeconds) && *o.rewardSeconds > 0)
      s.rewardSeconds = *o.rewardSeconds;
    else
      Warn("override", "rewardSeconds", "is not a time above 0 s");
  }
  return s;
}

}  // namespace kits::ads
