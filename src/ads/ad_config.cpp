/*
 * Turns two JSON configuration files into the ad settings the game uses: the unit identifiers and
 * the consent request. Both loaders fetch the parsed document from the engine's Assets, then check
 * the type of each value and throw DataError on a wrong one. The identifiers are mostly required,
 * so a bad file stops loadAdIds. The consent request is filled with defaults first, so an
 * unreadable file still yields a complete one.
 */
#include "ads/ad_config.h"

#include "platform/assets.h"
#include "platform/engine.h"

namespace tc {

namespace {

using json = nlohmann::ordered_json;

// Tests presence and type before reading, because operator[] on a const json must not be given a
// missing key. An empty string passes.
std::string text(const json& j, const std::string& key, const std::string& where) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string())
    throw DataError(where + ": \"" + key + "\" must be a unit identifier (a string)");
  return j[key].get<std::string>();
}

// A missing key reads as false, but a present one of another type, such as 1 or "true", throws.
bool flag(const json& j, const std::string& key, const std::string& where) {
  if (!j.contains(key)) return false;
  if (!j[key].is_boolean()) throw DataError(where + ": \"" + key + "\" must be true or false");
  return j[key].get<bool>();
}

ID_Of_Admob ids(const json& j, const std::string& where) {
  ID_Of_Admob r;
  r.admobAppID = text(j, "admobAppID", where);
  r.interstitial_ID = text(j, "interstitial_ID", where);
  r.smallBanner1_Medium_ECPM = text(j, "smallBanner1_Medium_ECPM", where);
  r.smallBanner1_Low_ECPM = text(j, "smallBanner1_Low_ECPM", where);
  r.smallBanner2_Medium_ECPM = text(j, "smallBanner2_Medium_ECPM", where);
  r.smallBanner2_Low_ECPM = text(j, "smallBanner2_Low_ECPM", where);
  r.bigBanner_Medium_ECPM = text(j, "bigBanner_Medium_ECPM", where);
  r.bigBanner_Low_ECPM = text(j, "bigBanner_Low_ECPM", where);
  r.rewardAD_Video = text(j, "rewardAD_Video", where);
  r.rewardAD_Interstitial = text(j, "rewardAD_Interstitial", where);
  return r;
}

}  // namespace

AdIdsConfig loadAdIds() {
  Assets& a = engine().assets();
  const json& j = a.config("ad_ids");
  std::string file = a.dir() + "/config/ad_ids.json";
  AdIdsConfig c;
  c.testAds = flag(j, "testAds", file);
  if (!j.contains("android")) throw DataError(file + ": \"android\" holds the identifiers in use");
  c.android = ids(j["android"], file + ": android");
  // The ios section may be left out. Once present it has to be as complete as android, since ids
  // demands all ten strings.
  if (j.contains("ios")) c.ios = ids(j["ios"], file + ": ios");
  if (!j.contains("appOpen")) throw DataError(file + ": \"appOpen\" holds the app-open unit");
  c.appOpenUnit = text(j["appOpen"], "unit", file + ": appOpen");
  c.appOpenTestAds = flag(j["appOpen"], "testAds", file + ": appOpen");
  return c;
}

consent::ConsentRequestParameters loadConsentSettings() {
  consent::ConsentRequestParameters p;
  p.tagForUnderAgeOfConsent = false;
  p.debugSettings.debugGeography = consent::DebugGeography::EEA;
  Assets& a = engine().assets();
  std::string file = a.dir() + "/config/consent.json";
  json j;
  try {
    // Only a failure to fetch the document falls back to the defaults. A wrong type or an unknown
    // geography further down throws to the caller.
    j = a.config("consent");
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; the consent request uses its defaults");
    return p;
  }
  if (j.contains("tagForUnderAgeOfConsent")) p.tagForUnderAgeOfConsent = flag(j, "tagForUnderAgeOfConsent", file);
  if (j.contains("debugGeography")) {
    const json& g = j["debugGeography"];
    // A value that is not a string equals none of the three names, so it ends in the throw too.
    if (g == "EEA")
      p.debugSettings.debugGeography = consent::DebugGeography::EEA;
    else if (g == "not_EEA")
      p.debugSettings.debugGeography = consent::DebugGeography::NotEEA;
    else if (g == "disabled")
      p.debugSettings.debugGeography = consent::DebugGeography::Disabled;
    else
      throw DataError(file + ": \"debugGeography\" must be \"EEA\", \"not_EEA\" or \"disabled\"");
  }
  if (j.contains("testDeviceHashedIds")) {
    const json& ids = j["testDeviceHashedIds"];
    if (!ids.is_array()) throw DataError(file + ": \"testDeviceHashedIds\" must be a list of device ids");
    for (auto& id : ids) {
      if (!id.is_string()) throw DataError(file + ": \"testDeviceHashedIds\" must be a list of device ids");
      p.debugSettings.testDeviceHashedIds.push_back(id.get<std::string>());
    }
  }
  return p;
}

}  // namespace tc
