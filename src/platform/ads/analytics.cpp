/*
 * Records named analytics events for the running service. The static logEvent stamps an event on
 * the calling thread, then hands it to write, which runs on the main thread, so the file and the
 * trace are touched from one thread. A service must be installed with setCurrent before events
 * count.
 */
#include "platform/ads/analytics.h"

#include <ctime>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/ads/runtime.h"
#include "platform/ads/service_slot.h"
#include "platform/engine.h"

namespace tc {

namespace {
ServiceSlot<Analytics> gCurrent;
}  // namespace

// Splits the time into whole seconds for gmtime_r and a millisecond rest, which is cut, not
// rounded: 1735689605250999 microseconds gives second 1735689605 and 250 ms, printed as
// "2025-01-01T00:00:05.250Z".
std::string isoUtc(std::chrono::system_clock::time_point t) {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1000000);
  int ms = static_cast<int>((us % 1000000) / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

Analytics::Analytics(AdRuntime& runtime, const std::string& dataDir) : rt_(runtime) {
  if (dataDir.empty()) return;
  path_ = dataDir + "/events.jsonl";
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) engine().log().error("cannot write " + path_ + ": analytics events go to the trace only");
}

Analytics::~Analytics() {
  if (file_) std::fclose(file_);
}

std::shared_ptr<Analytics> Analytics::current() { return gCurrent.get(); }

void Analytics::setCurrent(std::shared_ptr<Analytics> a) { gCurrent.set(std::move(a)); }

void Analytics::logEvent(const std::string& name) {
  auto a = current();
  if (!a) return;
  // Stamped when sent, written in order on the main thread.
  std::string utc = isoUtc(a->rt_.utcNow());
  double t = a->rt_.now();
  // The queued call holds the shared pointer, so the service and its open file outlive a
  // setCurrent that replaces it meanwhile.
  if (AdRuntime::onMainThread())
    a->write(name, utc, t);
  else
    a->rt_.toMainThread([a, name, utc, t] { a->write(name, utc, t); });
}

void Analytics::write(const std::string& name, const std::string& utc, double t) {
  if (file_) {
    // ordered_json keeps the keys in the order written here; the flush puts each line in the file
    // before the next event.
    std::string line = nlohmann::ordered_json{{"time", utc}, {"t", t}, {"name", name}}.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
  }
  engine().trace().emit("event", {{"name", name}});
}

}  // namespace tc
