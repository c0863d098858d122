/*
 * Builds an ad policy from the shipped config and an optional choice, holds the one in force and
 * answers timing and scene questions about it. loadAdPolicy checks the config first, starts from a
 * named preset, overlays a publisher's file if one was chosen, and adds the kitchen list last.
 * Loading changes nothing by itself: applyAdPolicy stores the result in the one shared instance
 * behind adPolicy and passes settings on to the ad layer. A wrong field or value throws before a
 * policy is returned.
 */
#include "ads/ad_policy.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "ads/ad_tap_gate.h"
#include "platform/ads/ad_network.h"
#include "platform/assets.h"
#include "platform/engine.h"

namespace tc {

namespace {

using json = nlohmann::ordered_json;

const char* kConfig = "ad_policy";

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// Callers rely on this not returning: they read the value right after the check without an else.
[[noreturn]] void bad(const std::string& file, const std::string& field, const std::string& expected,
                      const json& found) {
  throw DataError(file + ": " + field + ": expected " + expected + ", found " + found.dump());
}

// The key must be present, since operator[] on a const json does not tolerate a missing one;
// callers ask contains first.
bool flag(const json& j, const std::string& key, const std::string& file) {
  if (!j[key].is_boolean()) bad(file, key, "true or false", j[key]);
  return j[key].get<bool>();
}

double duration(const json& j, const std::string& key, const std::string& file) {
  const json& v = j[key];
  // The type is tested first because get on a non-number would throw the JSON library's own error
  // instead of a DataError. Zero passes.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
    bad(file, key, "a number of seconds, 0 or more", v);
  return v.get<double>();
}

// Stops at the first unknown key in file order; the set lists the allowed names alphabetically in
// the message.
void onlyKeys(const json& j, const std::set<std::string>& allowed, const std::string& file, const std::string& in) {
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) {
      std::string names;
      for (auto& a : allowed) names += (names.empty() ? "" : ", ") + a;
      throw DataError(file + ": " + in + "unknown field \"" + k + "\" (expected one of " + names + ")");
    }
}

// Changes the rules a policy file names; the rest stay as its base has them.
void applyRules(AdPolicy& p, const json& j, const std::string& file) {
  if (j.contains("appOpenAd")) p.appOpenAd = flag(j, "appOpenAd", file);
  if (j.contains("tagForChildDirectedTreatment"))
    p.tagForChildDirectedTreatment = flag(j, "tagForChildDirectedTreatment", file);
  if (j.contains("nonPersonalizedAds")) p.nonPersonalizedAds = flag(j, "nonPersonalizedAds", file);
  if (j.contains("tagForUnderAgeOfConsent")) p.tagForUnderAgeOfConsent = flag(j, "tagForUnderAgeOfConsent", file);
  if (j.contains("bannersInKitchens")) p.bannersInKitchens = flag(j, "bannersInKitchens", file);
  if (j.contains("gateAdTaps")) p.gateAdTaps = flag(j, "gateAdTaps", file);
  if (j.contains("fullScreenQuietStart")) p.fullScreenQuietStart = duration(j, "fullScreenQuietStart", file);
  if (j.contains("fullScreenInterval")) p.fullScreenInterval = duration(j, "fullScreenInterval", file);
}

// Built on first use. Applying a policy assigns into this same object, so a reference obtained
// earlier through adPolicy sees the new rules.
AdPolicy& current() {
  static AdPolicy p = AdPolicy::standard();
  return p;
}

}  // namespace

AdPolicy AdPolicy::standard() { return AdPolicy{}; }

AdPolicy AdPolicy::family(double quietStart, double interval) {
  AdPolicy p;
  p.name = "family";
  p.appOpenAd = false;
  p.tagForChildDirectedTreatment = true;
  p.nonPersonalizedAds = true;
  p.tagForUnderAgeOfConsent = true;
  p.fullScreenQuietStart = quietStart;
  p.fullScreenInterval = interval;
  p.bannersInKitchens = false;
  p.gateAdTaps = true;
  return p;
}

// Both limits are exclusive. With 180 and 300, an ad last shown at 200 is refused again at 499 and
// allowed at 500; with none shown yet, only the quiet start counts.
std::optional<std::string> AdPolicy::fullScreenRefusal(double now, std::optional<double> lastShown) const {
  if (now < fullScreenQuietStart)
    return "no full-screen ad in the first " + seconds(fullScreenQuietStart) + " s of play";
  if (lastShown && now - *lastShown < fullScreenInterval)
    return "at most one full-screen ad every " + seconds(fullScreenInterval) + " s of play";
  return std::nullopt;
}

bool AdPolicy::isKitchen(const std::string& scene) const {
  for (auto& k : kitchenScenes)
    if (k == scene) return true;
  return false;
}

AdPolicy loadAdPolicy(const std::string& choice) {
  Assets& assets = engine().assets();
  std::string file = assets.dir() + "/config/" + kConfig + ".json";
  const json& cfg = assets.config(kConfig);
  if (!cfg.is_object()) bad(file, "(the file)", "an object", cfg);
  onlyKeys(cfg, {"comment", "policy", "family", "kitchenScenes"}, file, "");

  // These times stand in for absent keys. The section is checked even when the standard policy is
  // chosen, so a mistake in it still stops the load.
  double quietStart = 180, interval = 300;
  if (cfg.contains("family")) {
    const json& f = cfg["family"];
    if (!f.is_object()) bad(file, "family", "an object", f);
    onlyKeys(f, {"fullScreenQuietStart", "fullScreenInterval"}, file, "family: ");
    // The longer prefix makes the error name the section as well as the key.
    if (f.contains("fullScreenQuietStart")) quietStart = duration(f, "fullScreenQuietStart", file + ": family");
    if (f.contains("fullScreenInterval")) interval = duration(f, "fullScreenInterval", file + ": family");
  }

  std::vector<std::string> kitchens;
  if (cfg.contains("kitchenScenes")) {
    const json& k = cfg["kitchenScenes"];
    if (!k.is_array()) bad(file, "kitchenScenes", "a list of scene names", k);
    std::vector<std::string> scenes = assets.sceneList();
    for (auto& name : k) {
      if (!name.is_string()) bad(file, "kitchenScenes", "a list of scene names", name);
      bool known = false;
      for (auto& s : scenes) known = known || s == name.get<std::string>();
      // isKitchen compares names exactly, so a misspelt scene would silently never match; it is
      // refused here instead.
      if (!known) bad(file, "kitchenScenes", "a scene of scenes/list.json", name);
      kitchens.push_back(name.get<std::string>());
    }
  }

  // Captures the two times by reference, so they hold what the family section gave. An unknown
  // name leaves out untouched.
  auto named = [&](const std::string& n, AdPolicy& out) {
    if (n == "standard")
      out = AdPolicy::standard();
    else if (n == "family")
      out = AdPolicy::family(quietStart, interval);
    else
      return false;
    return true;
  };

  AdPolicy p;
  if (choice.empty()) {
    std::string n =
        cfg.contains("policy") ? (cfg["policy"].is_string() ? cfg["policy"].get<std::string>() : "") : "standard";
    // A missing policy counts as standard, which is accepted, so cfg["policy"] is read here only
    // when it exists.
    if (!named(n, p)) bad(file, "policy", "\"standard\" or \"family\"", cfg["policy"]);
  } else if (!named(choice, p)) {
    // A policy file of the publisher's. A rule given twice is refused: which one holds would be a guess.
    std::error_code ec;
    // Only a path known to be absent is refused here; if the check itself fails, ec is set and
    // readJson gets to try the file.
    if (!std::filesystem::exists(choice, ec) && !ec)
      throw DataError(choice + ": no such policy file (the choice is standard, family or a policy file)");
    json j = Assets::readJson(choice, {.uniqueKeys = true});
    if (!j.is_object()) bad(choice, "(the file)", "an object", j);
    onlyKeys(
        j,
        {"comment", "base", "appOpenAd", "tagForChildDirectedTreatment", "nonPersonalizedAds",
         "tagForUnderAgeOfConsent", "bannersInKitchens", "gateAdTaps", "fullScreenQuietStart", "fullScreenInterval"},
        choice, "");
    std::string base = "standard";
    if (j.contains("base")) {
      if (!j["base"].is_string() || !named(j["base"].get<std::string>(), p))
        bad(choice, "base", "\"standard\" or \"family\"", j["base"]);
    } else {
      named(base, p);
    }
    // Runs after the base is in place so the file's values win: base family with
    // fullScreenInterval 240 keeps the family quiet start and changes only the interval.
    applyRules(p, j, choice);
    p.name = choice;
  }
  // Set last because named assigns a whole policy, which would empty the list.
  p.kitchenScenes = std::move(kitchens);
  return p;
}

const AdPolicy& adPolicy() { return current(); }

void applyAdPolicy(AdPolicy policy) {
  // The argument is moved from here, so the lines below read current(). The gate is passed on when
  // false too, which removes one set by an earlier policy.
  current() = std::move(policy);
  adnet::setRequestConfiguration({current().tagForChildDirectedTreatment, current().nonPersonalizedAds});
  ads::gateAdTaps(current().gateAdTaps);
}

}  // namespace tc
