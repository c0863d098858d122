/*
 * Reads the JSON profile that sets how the ad services behave in a run, and refuses what it does
 * not understand with an error that names the file. Text goes from load to parse, which turns the
 * JSON library's exceptions into ProfileError, and on to parseChecked, which does the checking and
 * fills in the profile. Unit settings are tried out there but kept as JSON, because they can be
 * merged only once a unit and its format are known. behaviourFor does that merge on request, with
 * the same applyUnit that checked them.
 */
#include "platform/ads/profile.h"

#include <set>

#include "platform/ads/ad_network.h"
#include "platform/durable_file.h"

namespace tc {

namespace {

using json = nlohmann::json;

// The keys accepted under "formats". behaviourFor looks its format argument up among them, so
// callers must use these exact spellings.
const std::set<std::string> kFormats = {"banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};

// Being noreturn lets functions such as outcome and okOrError end in a call to it without
// returning a value.
[[noreturn]] void bad(const std::string& file, const std::string& where, const std::string& msg) {
  throw ProfileError(file + ": " + where + ": " + msg);
}

// Also establishes that j is an object, which the key lookups after each call rely on. The key
// check makes a misspelt setting an error instead of a silent default.
void onlyKeys(const json& j, const std::set<std::string>& keys, const std::string& file, const std::string& where) {
  if (!j.is_object()) bad(file, where, "expected an object, found " + j.dump());
  for (auto& [k, v] : j.items())
    if (!keys.count(k)) bad(file, where, "unknown key \"" + k + "\"");
}

double seconds(const json& j, const std::string& file, const std::string& where) {
  if (!j.is_number() || j.get<double>() < 0)
    bad(file, where, "expected seconds (a number, 0 or more), found " + j.dump());
  return j.get<double>();
}

// Anything but a string ends in the same error as an unknown name, so the outcome must be written
// "null" in quotes; a bare JSON null is refused.
LoadOutcome outcome(const json& j, const std::string& file, const std::string& where) {
  static const std::map<std::string, LoadOutcome> names = {{"fill", LoadOutcome::Fill},
                                                           {"no_fill", LoadOutcome::NoFill},
                                                           {"load_error", LoadOutcome::LoadError},
                                                           {"null", LoadOutcome::Null},
                                                           {"open_failure", LoadOutcome::OpenFailure}};
  if (j.is_string()) {
    auto it = names.find(j.get<std::string>());
    if (it != names.end()) return it->second;
  }
  bad(file, where, "unknown outcome " + j.dump() + " (fill, no_fill, load_error, null or open_failure)");
}

// True means failure, since the result goes straight into the fields that say a step fails.
bool okOrError(const json& j, const std::string& file, const std::string& where) {
  if (j == "ok") return false;
  if (j == "error") return true;
  bad(file, where, "expected \"ok\" or \"error\", found " + j.dump());
}

// Applies one layer of unit settings over b.
void applyUnit(UnitBehaviour& b, const json& j, const std::string& file, const std::string& where) {
  // Keys missing from j leave b as the earlier layers set it. "comment" is allowed but not read.
  onlyKeys(j, {"latency", "outcomes", "rates", "close_after", "expires_after", "comment"}, file, where);
  if (j.contains("latency")) b.latency = seconds(j["latency"], file, where + ".latency");
  if (j.contains("close_after")) b.closeAfter = seconds(j["close_after"], file, where + ".close_after");
  if (j.contains("expires_after")) b.expiresAfter = seconds(j["expires_after"], file, where + ".expires_after");
  if (j.contains("outcomes")) {
    const json& o = j["outcomes"];
    if (!o.is_array() || o.empty()) bad(file, where + ".outcomes", "expected a list of at least one outcome");
    // A layer's sequence replaces the inherited one; it does not add to it.
    b.outcomes.clear();
    for (auto& e : o) b.outcomes.push_back(outcome(e, file, where + ".outcomes"));
    // Rates win over outcomes whenever they are not empty. With rates in "defaults" and outcomes
    // in "units", the unit's sequence would have no effect if the inherited rates stayed.
    b.rates.clear();
  }
  // Read after the outcomes, so a layer that gives both ends up with its rates.
  if (j.contains("rates")) {
    const json& r = j["rates"];
    if (!r.is_object() || r.empty()) bad(file, where + ".rates", "expected { \"outcome\": weight, ... }");
    b.rates.clear();
    double sum = 0;
    for (auto& [k, v] : r.items()) {
      if (!v.is_number() || v.get<double>() < 0) bad(file, where + ".rates." + k, "expected a weight, 0 or more");
      // The key is wrapped as a JSON string so that outcome can check it like a list entry.
      b.rates.push_back({outcome(json(k), file, where + ".rates"), v.get<double>()});
      sum += v.get<double>();
    }
    // Single weights may be 0 and the sum need not be 1: 3 and 1 are accepted, but 0 and 0 leave
    // nothing to draw from.
    if (sum <= 0) bad(file, where + ".rates", "the weights add up to nothing");
  }
}

}  // namespace

const char* loadOutcomeName(LoadOutcome o) {
  switch (o) {
    case LoadOutcome::Fill:
      return "fill";
    case LoadOutcome::NoFill:
      return "no_fill";
    case LoadOutcome::LoadError:
      return "load_error";
    case LoadOutcome::Null:
      return "null";
    case LoadOutcome::OpenFailure:
      return "open_failure";
  }
  return "?";
}

const char* consentStateName(ConsentState s) {
  switch (s) {
    case ConsentState::Unknown:
      return "unknown";
    case ConsentState::NotRequired:
      return "not_required";
    case ConsentState::Required:
      return "required";
    case ConsentState::Obtained:
      return "obtained";
  }
  return "?";
}

// Applies the layers from general to specific, so the last one to set a key wins: with latency 1
// in "defaults", 2 in the format and none in the unit, the result is 2. A unit or format without
// an entry adds no layer.
UnitBehaviour AdProfile::behaviourFor(const std::string& unit, const std::string& format) const {
  UnitBehaviour b;
  // Set before the layers, so 14400 seconds is only a starting value: an expires_after in any
  // layer replaces it, even one in "defaults".
  if (format == "app_open") b.expiresAfter = 4 * 3600;  // app-open ads keep longer than the others
  applyUnit(b, defaults_, file, "defaults");
  if (auto it = formats_.find(format); it != formats_.end()) applyUnit(b, it->second, file, "formats." + format);
  if (auto it = units_.find(unit); it != units_.end()) applyUnit(b, it->second, file, "units." + unit);
  return b;
}

// A number as reward.type, for example, makes the library throw in get, and that is converted
// here. Errors raised by bad are already ProfileError and pass through unchanged.
AdProfile AdProfile::parse(const json& data, const std::string& file) {
  try {
    return parseChecked(data, file);
  } catch (const json::exception& e) {
    // A value of the wrong kind somewhere the checks above do not look.
    throw ProfileError(file + ": " + e.what());
  }
}

AdProfile AdProfile::parseChecked(const json& data, const std::string& file) {
  AdProfile p;
  // Kept because behaviourFor hands it to applyUnit for its messages.
  p.file = file;
  onlyKeys(data, {"comment", "network", "initialization", "defaults", "formats", "units", "reward", "paid", "consent"},
           file, "profile");
  if (data.contains("network")) {
    if (data["network"] == "reachable")
      p.reachable = true;
    else if (data["network"] == "unreachable")
      p.reachable = false;
    else
      bad(file, "network", "expected \"reachable\" or \"unreachable\"");
  }
  // Stands when the profile lists no adapters. A list that is given replaces it whole, so an empty
  // one leaves no adapters.
  p.adapters = {{adnet::kSdkEntryAdapterClass, true, "Ready"}};
  if (data.contains("initialization")) {
    const json& init = data["initialization"];
    onlyKeys(init, {"latency", "adapters"}, file, "initialization");
    if (init.contains("latency")) p.initLatency = seconds(init["latency"], file, "initialization.latency");
    if (init.contains("adapters")) {
      if (!init["adapters"].is_array()) bad(file, "initialization.adapters", "expected a list");
      p.adapters.clear();
      for (auto& a : init["adapters"]) {
        onlyKeys(a, {"class", "ready", "description"}, file, "initialization.adapters");
        if (!a.contains("class") || !a["class"].is_string())
          bad(file, "initialization.adapters", "each adapter needs a \"class\" name");
        AdapterEntry e;
        e.className = a["class"].get<std::string>();
        e.ready = a.value("ready", true);
        // The default follows the flag just read: an entry with "ready": false and no description
        // gets "Adapter not initialized".
        e.description = a.value("description", e.ready ? "Ready" : "Adapter not initialized");
        p.adapters.push_back(e);
      }
    }
  }
  // A scratch target whose contents are never used. Applying each layer to it brings out errors
  // while the profile is read, not when a unit's behaviour is first asked for.
  UnitBehaviour check;
  if (data.contains("defaults")) {
    p.defaults_ = data["defaults"];
    applyUnit(check, p.defaults_, file, "defaults");
  }
  if (data.contains("formats")) {
    if (!data["formats"].is_object()) bad(file, "formats", "expected an object of formats");
    for (auto& [k, v] : data["formats"].items()) {
      if (!kFormats.count(k))
        bad(file, "formats",
            "unknown format \"" + k + "\" (banner, interstitial, rewarded, rewarded_interstitial, app_open)");
      applyUnit(check, v, file, "formats." + k);
      p.formats_[k] = v;
    }
  }
  if (data.contains("units")) {
    if (!data["units"].is_object()) bad(file, "units", "expected an object of unit identifiers");
    // Unit identifiers are free text: one that is never asked for is accepted and has no effect.
    for (auto& [k, v] : data["units"].items()) {
      applyUnit(check, v, file, "units." + k);
      p.units_[k] = v;
    }
  }
  if (data.contains("reward")) {
    const json& r = data["reward"];
    onlyKeys(r, {"amount", "type"}, file, "reward");
    if (r.contains("amount")) {
      if (!r["amount"].is_number()) bad(file, "reward.amount", "expected a number");
      p.rewardAmount = r["amount"].get<double>();
    }
    if (r.contains("type")) p.rewardType = r["type"].get<std::string>();
  }
  if (data.contains("paid")) {
    const json& r = data["paid"];
    onlyKeys(r, {"value", "currency"}, file, "paid");
    if (r.contains("value")) {
      // A number written with a fraction is refused, even 1500.0. The value is in millionths, so
      // 1500 stands for 0.0015 of the currency.
      if (!r["value"].is_number_integer()) bad(file, "paid.value", "expected a whole number (micros)");
      p.paidValue = r["value"].get<int64_t>();
    }
    if (r.contains("currency")) p.paidCurrency = r["currency"].get<std::string>();
  }
  if (data.contains("consent")) {
    const json& c = data["consent"];
    onlyKeys(c, {"latency", "update", "status", "form_available", "form_load", "form_show"}, file, "consent");
    if (c.contains("latency")) p.consent.latency = seconds(c["latency"], file, "consent.latency");
    if (c.contains("update")) p.consent.updateFails = okOrError(c["update"], file, "consent.update");
    if (c.contains("status")) {
      static const std::map<std::string, ConsentState> names = {{"unknown", ConsentState::Unknown},
                                                                {"not_required", ConsentState::NotRequired},
                                                                {"required", ConsentState::Required},
                                                                {"obtained", ConsentState::Obtained}};
      // The type test comes first because get would throw on a non-string; this way a wrong kind
      // and an unknown name share one message.
      auto it = c["status"].is_string() ? names.find(c["status"].get<std::string>()) : names.end();
      if (it == names.end()) bad(file, "consent.status", "expected unknown, not_required, required or obtained");
      p.consent.status = it->second;
    }
    // A form is published for a region that asks for consent, unless told otherwise.
    p.consent.formAvailable = p.consent.status == ConsentState::Required || p.consent.status == ConsentState::Obtained;
    // Has to follow the value derived from the status, which would otherwise overwrite it. With
    // "status": "required" and "form_available": false, there is no form.
    if (c.contains("form_available")) {
      if (!c["form_available"].is_boolean()) bad(file, "consent.form_available", "expected true or false");
      p.consent.formAvailable = c["form_available"].get<bool>();
    }
    if (c.contains("form_load")) p.consent.formLoadFails = okOrError(c["form_load"], file, "consent.form_load");
    if (c.contains("form_show")) p.consent.formShowFails = okOrError(c["form_show"], file, "consent.form_show");
  }
  return p;
}

// An unreadable file, malformed JSON and a bad setting all reach the caller as ProfileError with
// the path in front.
AdProfile AdProfile::load(const std::string& path) {
  FileText f = readFileText(path);
  // Checked before parsing, so a file that cannot be read is reported with its own reason and not
  // as a JSON syntax error.
  if (f.status != FileText::Read) throw ProfileError(path + ": cannot read the ads profile (" + f.why + ")");
  json data;
  try {
    data = json::parse(f.text);
  } catch (const json::exception& e) {
    // Not JSON, or a number too large to hold (1e400).
    throw ProfileError(path + ": " + e.what());
  }
  return parse(data, path);
}

}  // namespace tc
