/*
 * Downloads the pictures and link texts of the promoted games, and the ad status texts if the
 * backend is switched on, into the fields of a single manager. The first manager to wake becomes
 * the instance, outlives scene changes and lets its config file override its own values. Its start
 * then launches the downloads as separate coroutines, each of which sends its requests one after
 * another. The same parser reads the list of games from the config file and from the object's own
 * field.
 */
#include "crosspromo/cp_manager.h"

#include <cmath>
#include <limits>

#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/decimal.h"
#include "platform/log_text.h"
#include "platform/web_request.h"

namespace tc {

cpManager* cpManager::instance = nullptr;

void cpManager::awake() {
  // A later manager destroys its own object and returns before it can replace instance or read a
  // config.
  if (instance) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(&object());
  applyConfig();
}

void cpManager::onDestroy() {
  // Without this test, the end of a surplus manager would clear the pointer to the one that stays.
  if (instance == this) instance = nullptr;
}

void cpManager::start() {
  // A second manager is on its way out and must not download anything.
  if (instance != this) return;
  StartCoroutine(GetTexture());
  StartCoroutine(GetText());
  if (isAdBackendCall) {
    StartCoroutine(checkAdsStatus());
    StartCoroutine(checkBannerAds());
    const std::string& version = engine().app().version();
    // If the version does not parse, versionID keeps the value it had.
    if (!parseDecimal(version, versionID))
      engine().log().debug("cpManager: the application version \"" + version + "\" is not a decimal number");
  }
}

Routine cpManager::GetTexture() {
  // Entries are reached by index after each wait, so no reference into _links is held while the
  // coroutine is suspended. A network error leaves that entry's picture as it was, and the loop
  // goes on to the next game.
  for (size_t i = 0; i < _links.size(); ++i) {
    WebRequest www = WebRequest::getTexture(_links[i].ImageUrl);
    co_await www.send();
    if (!www.isNetworkError()) _links[i].CpTexture = www.texture();
  }
}

Routine cpManager::GetText() {
  for (size_t i = 0; i < _links.size(); ++i) {
    WebRequest www = WebRequest::getText(_links[i].TextUrl);
    co_await www.send();
    if (!www.isNetworkError()) {
      engine().log().debug(logExcerpt(www.text()));
      // Trimmed, so that a line break at the end of the downloaded file does not become part of
      // the link.
      _links[i].Link = downloadedText(www.text());
    }
  }
}

Routine cpManager::checkAdsStatus() {
  WebRequest www = WebRequest::getText(AdsStatusLink);
  co_await www.send();
  engine().log().debug(logExcerpt(www.text()));
  getAdsStatus = downloadedText(www.text());
  if (!parseDecimal(getAdsStatus, AdsVersionID))
    engine().log().debug("cpManager: the ad status \"" + logExcerpt(getAdsStatus) + "\" is not a decimal number");
}

Routine cpManager::checkBannerAds() {
  WebRequest www = WebRequest::getText(bannerAdLink);
  co_await www.send();
  engine().log().debug(logExcerpt(www.text()));
  getBannerStatus = downloadedText(www.text());
}

// Cuts white space from both ends; a text of nothing else gives "". For " 1.5\r\n" b is 1 and e is
// 3, so three characters are kept: "1.5".
std::string cpManager::downloadedText(const std::string& body) {
  size_t b = body.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string::npos) return "";
  size_t e = body.find_last_not_of(" \t\r\n\f\v");
  return body.substr(b, e - b + 1);
}

// Writes out only on success. The range is tested while the value is still a double, because
// converting one beyond float's range is undefined.
bool cpManager::parseDecimal(const std::string& text, float& out) {
  double v = 0;
  if (!parsePlainDecimal(downloadedText(text), v) || std::abs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

// Builds a separate list and moves it into out at the end, so a failure leaves out untouched; bind
// passes _links directly and relies on that. A missing key is accepted and leaves its text as
// Links sets it, while an unknown key is an error. Games are numbered from 0 in the messages.
bool cpManager::parseLinks(const json& data, std::vector<Links>& out, std::string& error) {
  if (!data.is_array()) {
    error = "expected an array of games, found " + data.dump();
    return false;
  }
  std::vector<Links> list;
  for (size_t i = 0; i < data.size(); ++i) {
    const json& g = data[i];
    std::string at = "game " + std::to_string(i) + ": ";
    if (!g.is_object()) {
      error = at + "expected an object, found " + g.dump();
      return false;
    }
    Links l;
    for (auto& [key, value] : g.items()) {
      // Picks the member that the key fills; null marks an unknown key, so a misspelt one is
      // reported and not passed over.
      std::string* field = key == "name"       ? &l.name
                           : key == "TextUrl"  ? &l.TextUrl
                           : key == "ImageUrl" ? &l.ImageUrl
                                               : nullptr;
      if (!field) {
        error = at + "unknown key \"" + key + "\" (expected name, TextUrl, ImageUrl)";
        return false;
      }
      if (!value.is_string()) {
        error = at + key + ": expected a text, found " + value.dump();
        return false;
      }
      *field = value.get<std::string>();
    }
    list.push_back(std::move(l));
  }
  out = std::move(list);
  return true;
}

void cpManager::applyConfig() {
  // Without a config name the object's own values stand, and that is not an error.
  if (config.empty()) return;
  Assets& assets = engine().assets();
  std::string path = assets.dir() + "/config/" + config + ".json";
  const json* cfg = nullptr;
  try {
    cfg = &assets.config(config);
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; the cross-promotion keeps its object's values");
    return;
  }
  // Returns nothing, so the void function can log and leave with a single return statement.
  auto fail = [&](const std::string& msg) {
    engine().log().error(path + ": " + msg + "; the cross-promotion keeps its object's values");
  };
  if (!cfg->is_object()) return fail("expected an object");
  // Everything is checked before anything is taken, so a broken file changes nothing.
  std::vector<Links> links = _links;
  // The working copies start from the present values, so a key that the file leaves out keeps what
  // the object had.
  bool backend = isAdBackendCall;
  std::string adsLink = AdsStatusLink, bannerLink = bannerAdLink;
  for (auto& [key, value] : cfg->items()) {
    if (key == "comment") continue;
    if (key == "_links") {
      std::string error;
      if (!parseLinks(value, links, error)) return fail("_links: " + error);
    } else if (key == "isAdBackendCall") {
      if (!value.is_boolean()) return fail("isAdBackendCall: expected true or false, found " + value.dump());
      backend = value.get<bool>();
    } else if (key == "AdsStatusLink" || key == "bannerAdLink") {
      if (!value.is_string()) return fail(key + ": expected a text, found " + value.dump());
      (key == "AdsStatusLink" ? adsLink : bannerLink) = value.get<std::string>();
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  // Reached only when each key in the file has passed its checks.
  _links = std::move(links);
  isAdBackendCall = backend;
  AdsStatusLink = adsLink;
  bannerAdLink = bannerLink;
}

void cpManager::bind(ClassBuilder<cpManager>& c) {
  // The list needs two functions of its own: one reads it from JSON under the same rules as the
  // config file, the other copies it from one manager to another.
  c.custom(
       "_links",
       [](cpManager& m, const json& j, FieldContext& ctx) {
         std::string error;
         if (!parseLinks(j, m._links, error)) ctx.fail(error);
       },
       [](const cpManager& s, cpManager& d) { d._links = s._links; })
      .field("isAdBackendCall", &cpManager::isAdBackendCall)
      .field("AdsStatusLink", &cpManager::AdsStatusLink)
      .field("getAdsStatus", &cpManager::getAdsStatus)
      .field("bannerAdLink", &cpManager::bannerAdLink)
      .field("getBannerStatus", &cpManager::getBannerStatus)
      .field("AdsVersionID", &cpManager::AdsVersionID)
      .field("versionID", &cpManager::versionID)
      .field("config", &cpManager::config);
}

}  // namespace tc
