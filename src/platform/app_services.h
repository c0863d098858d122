#pragma once
// Application services: identity, network reachability, opening links, the
// screen sleep timeout and the multi-touch switch.
#include <functional>
#include <string>
#include <vector>

namespace tc {

class Log;
class Trace;
struct EngineConfig;

enum class SleepTimeout { SystemSetting, NeverSleep };

class AppServices {
 public:
  AppServices(const EngineConfig& config, Log& log, Trace& trace);

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string id) { identifier_ = std::move(id); }
  const std::string& version() const { return version_; }
  void setVersion(std::string v) { version_ = std::move(v); }

  bool networkReachable() const { return reachable_; }
  void setNetworkReachable(bool on) { reachable_ = on; }

  // Opens http, https and store links ("market://details?id=..."); anything else
  // is refused with a debug-log line. Never goes through a shell. Returns whether
  // the link was accepted; an accepted one is logged as "opened link N: URL", N
  // counting the links of this run. Headless runs record the link instead of opening it.
  bool openUrl(const std::string& url);
  static bool isOpenableUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Replaces how an accepted link is opened (the window uses the desktop's opener).
  void setOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  SleepTimeout sleepTimeout() const { return sleep_; }
  void setSleepTimeout(SleepTimeout t);
  bool multiTouch() const { return multiTouch_; }
  void setMultiTouch(bool on) { multiTouch_ = on; }

 private:
  Log& log_;
  Trace& trace_;
  std::string identifier_ = "com.tinychefs.kitchen";
  std::string version_;
  bool reachable_ = true;
  bool multiTouch_ = true;
  bool headless_ = true;
  SleepTimeout sleep_ = SleepTimeout::SystemSetting;
  std::vector<std::string> opened_;
  std::function<bool(const std::string&)> opener_;
};

}  // namespace tc
