// Web requests in the browser: its fetch does the transfers that libcurl does
// on the desktop, with the same limits, checks and error texts where the
// browser lets a page see them (Module.tcFetch in pre.js):
// - only http and https, also after a redirect; an address without a scheme
//   is taken from the page's own address, as on any web page;
// - the body cap is counted as the body arrives, whatever its Content-Length;
// - the total timeout covers the whole transfer. A page cannot tell the
//   connection apart from the answer, so the connect timeout is not applied
//   apart: the total one covers it;
// - the browser follows at most 20 redirects and does not say how many it
//   followed: maxRedirects 0 makes any redirect an error, any other value lets
//   the browser follow.
// Fetch answers on the main thread; finished transfers go to the same queue
// as the worker's, drained once per frame, and pictures are checked and
// decoded there (on the desktop the worker decodes them).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/web_request.h"

namespace tc {

struct BrowserFetch {
  static inline WebRequests* service = nullptr;

  static void ended(uint64_t id, bool ok, long code, std::string body, std::string error) {
    if (!service) return;
    WebRequests::Finished f;
    f.id = id;
    f.ok = ok;
    f.code = code;
    f.body = std::move(body);
    f.error = std::move(error);
    std::lock_guard<std::mutex> lock(service->mu_);
    service->finished_.push_back(std::move(f));
  }
};

namespace {

EM_JS(void, tc_fetch_start, (double id, const char* url, double cap, double timeoutMs, int followRedirects),
      { Module.tcFetch.start(id, UTF8ToString(url), cap, timeoutMs, followRedirects != 0); });
EM_JS(void, tc_fetch_abort, (double id), { Module.tcFetch.abort(id); });
EM_JS(void, tc_fetch_abort_all, (), { Module.tcFetch.abortAll(); });

std::string taken(char* bytes, int length) {
  std::string s = bytes ? std::string(bytes, static_cast<size_t>(length)) : std::string();
  std::free(bytes);
  return s;
}

}  // namespace

// Called by Module.tcFetch when a transfer ends; takes the two buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void tc_fetch_done(double id, int ok, int code, char* body, int bodyLength, char* error,
                                                   int errorLength) {
  std::string b = taken(body, bodyLength), e = taken(error, errorLength);
  BrowserFetch::ended(static_cast<uint64_t>(id), ok != 0, code, std::move(b), std::move(e));
}

bool WebRequests::startTransfers() {
  BrowserFetch::service = this;
  return true;
}

void WebRequests::stopTransfers() {
  if (BrowserFetch::service != this) return;
  tc_fetch_abort_all();
  BrowserFetch::service = nullptr;
}

void WebRequests::wake() {
  std::vector<Job> jobs;
  std::vector<uint64_t> cancels;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stop_) return;
    jobs.swap(submitted_);
    cancels.swap(cancelled_);
  }
  for (const Job& j : jobs) {
    long cap = j.image ? j.limits.maxImageBytes : j.limits.maxTextBytes;
    tc_fetch_start(static_cast<double>(j.id), j.url.c_str(), static_cast<double>(cap),
                   static_cast<double>(j.limits.totalTimeoutMs), j.limits.maxRedirects > 0);
  }
  for (uint64_t id : cancels) tc_fetch_abort(static_cast<double>(id));
}

}  // namespace tc
