#pragma once
// The analytics service: events by name, without parameters. There is no
// analytics SDK here, so events go where a developer can read them: one JSON
// line each ({"time": UTC, "t": device seconds, "name": ...}) appended to
// "events.jsonl" in the data dir, and an "event" line in the trace. Names are
// passed on unchanged, whatever they contain.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace tc {

class AdRuntime;

class Analytics {
 public:
  // dataDir empty: the trace only.
  Analytics(AdRuntime& runtime, const std::string& dataDir);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  static std::shared_ptr<Analytics> current();
  static void setCurrent(std::shared_ptr<Analytics> a);

  // Any thread; written at once on the main thread, else at the next frame.
  // Without a service the event is dropped, as an SDK that never started would.
  static void logEvent(const std::string& name);

  const std::string& path() const { return path_; }

 private:
  void write(const std::string& name, const std::string& utc, double t);

  AdRuntime& rt_;
  std::string path_;
  FILE* file_ = nullptr;
};

// "2025-01-01T00:00:05.250Z"
std::string isoUtc(std::chrono::system_clock::time_point t);

}  // namespace tc
