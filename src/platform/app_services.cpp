#include "platform/app_services.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace tc {

AppServices::AppServices(const EngineConfig& config, Log& log, Trace& trace)
    : log_(log), trace_(trace), version_(TC_VERSION), headless_(config.headless) {}

bool AppServices::isOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
  // No control characters or spaces: a link is one token.
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

bool AppServices::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log_.debug("refused to open link: " + url);
    return false;
  }
  opened_.push_back(url);
  trace_.emit("url", {{"url", url}});
  // Numbered, so a log reader (or a test) sees how many links this run opened.
  log_.debug("opened link " + std::to_string(opened_.size()) + ": " + url);
  if (opener_ && !headless_) return opener_(url);
  return true;
}

void AppServices::setSleepTimeout(SleepTimeout t) { sleep_ = t; }

}  // namespace tc
