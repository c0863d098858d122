#pragma once
// Web requests for a text body or a picture. Transfers run through libcurl on
// one worker thread, which also decodes pictures (a big one would cost a
// frame); finished ones come back only through a queue that the main thread
// drains once per frame, so a routine waiting on a request always resumes on
// the main thread. The worker starts, and opens libcurl, in the frame after
// the first request: the first frame at start-up does not wait for it. Without
// libcurl every request fails, and one error-log line says why.
//
//   Routine fetchLink() {
//     WebRequest www = WebRequest::getText(url);
//     co_await www.send();
//     if (!www.isNetworkError()) link = www.text();
//   }
//
// Only http and https are fetched (redirects included), with a bounded number
// of redirects, a connect and a total timeout and a body cap (text and pictures
// apart), counted while the body arrives. Limits come from assets/config/web.json.
// Every failure sets the network-error flag and writes one debug-log line: a
// transfer error, an answer that is not 2xx, a body over the cap, a picture
// that does not decode. Dropping a request (or the routine holding it) cancels
// its transfer; destroying the engine cancels all of them and joins the worker.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/routine.h"

struct SDL_Surface;

namespace tc {

class Assets;
class Log;
struct CurlLibrary;
struct Sprite;

struct WebLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 20000;
  long maxRedirects = 5;
  long maxTextBytes = 64 * 1024;
  long maxImageBytes = 2 * 1024 * 1024;
  // Pictures are PNG or JPEG no wider or taller than this, checked in their
  // header before any pixels are decoded (a small file can claim a huge picture).
  long maxImageSide = 2048;

  // assets/config/web.json: keys as the members above. An absent file or key
  // keeps the default; a value that is not a whole number in range costs one
  // error-log line and keeps the default too.
  static WebLimits fromConfig(Assets& assets, Log& log);
};

// An address as it may be written to a log: a user name or password in it is hidden.
std::string addressForLog(const std::string& url);

namespace web_detail {
struct State;
}

class WebRequest {
 public:
  enum class Kind { Text, Texture };

  static WebRequest getText(const std::string& url);
  static WebRequest getTexture(const std::string& url);

  WebRequest() = default;
  WebRequest(WebRequest&&) noexcept = default;
  WebRequest& operator=(WebRequest&& o) noexcept;
  ~WebRequest();

  // Starts the transfer (the first call only) and waits until it is done.
  WaitUntil send();
  // Stops a transfer under way; the request then reads as done with an error.
  void abort();

  bool isDone() const;
  bool isNetworkError() const;
  long responseCode() const;         // 0 when no answer came
  const std::string& text() const;   // body of a text request; "" on an error
  const Sprite* texture() const;     // picture of a texture request; null on an error
  const std::string& error() const;  // what went wrong; "" when nothing did
  const std::string& url() const;

 private:
  explicit WebRequest(std::shared_ptr<web_detail::State> s) : s_(std::move(s)) {}
  std::shared_ptr<web_detail::State> s_;
};

// The running engine's transfers. Made on first use; finished ones are taken
// by a pump of the engine's main-thread hand-off (main_thread.h) at the start
// of each frame. The service, and with it the worker, goes with the engine.
class WebRequests : public std::enable_shared_from_this<WebRequests> {
 public:
  static WebRequests& get();
  static bool exists();

  WebRequests(Assets& assets, Log& log);
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  const WebLimits& limits() const { return limits_; }
  // Applies to requests sent from now on.
  void setLimits(const WebLimits& l) { limits_ = l; }
  // Requests sent and not yet handed back.
  size_t pending() const { return waiting_.size(); }

  // Main thread, once per frame: finishes the requests whose transfers ended.
  void drain();
  // Cancels every transfer and joins the worker; later requests fail at once.
  void shutdown();

  // Used by WebRequest.
  void submit(const std::shared_ptr<web_detail::State>& s);
  void cancel(uint64_t id);
  struct Transfer;  // the worker's own record of one transfer

 private:
  struct Job {
    uint64_t id;
    std::string url;
    bool image;
    WebLimits limits;
  };
  struct Finished {
    uint64_t id = 0;
    bool ok = false;
    long code = 0;
    std::string body;                     // of a text request
    std::shared_ptr<SDL_Surface> pixels;  // of a picture, decoded on the worker
    std::string error;
  };
  // The transfers: libcurl on a worker thread here, the browser's fetch in
  // web/web_fetch.cpp. wake() has them take what was submitted or cancelled.
  bool startTransfers();
  void stopTransfers();
  void wake();
  friend struct BrowserFetch;
  void run();
  Transfer* begin(const Job& job);
  Finished end(Transfer& t, int result);

  Assets& assets_;
  Log& log_;
  WebLimits limits_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::weak_ptr<web_detail::State>> waiting_;  // main thread only

  bool isStopped();
  // Worker: libcurl could not start; every request, sent or to come, fails with `why`.
  void failAll(const std::string& why);

  std::mutex mu_;  // guards the three lists, stop_ and failure_
  std::vector<Job> submitted_;
  std::vector<uint64_t> cancelled_;
  std::vector<Finished> finished_;
  bool stop_ = false;
  std::string failure_;         // why libcurl could not start, if it could not
  bool failureLogged_ = false;  // main thread: drain() has written failure_ to the error log
  // The worker opens libcurl and makes the CURLM*; until then (or when it
  // cannot) multi_ is null and there is nobody to wake.
  const CurlLibrary* curl_ = nullptr;
  std::atomic<void*> multi_{nullptr};
  std::thread worker_;
};

}  // namespace tc
