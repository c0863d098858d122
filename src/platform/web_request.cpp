/*
 * Fetches text and pictures over HTTP in the background and hands the results to the main thread.
 * A WebRequest shares a State with the service: send() queues a Job, a libcurl worker (or the
 * browser's fetch) turns it into a Finished, and drain(), once per frame, copies that into the
 * State. mu_ guards the queues, stop_ and failure_, which both threads use; waiting_ and the
 * States' results are touched on the main thread only, without a lock. On shutdown, stop_ must be
 * set before the transfers are stopped.
 */
#include "platform/web_request.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include "platform/curl_library.h"
#endif

#include <climits>
#include <filesystem>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/picture_codec.h"
#include "platform/sdl_libraries.h"

namespace tc {

namespace web_detail {
// Shared by the WebRequest and the wait that send() returns, while waiting_ refers to it weakly.
// service is weak too, so a request that outlives the service finds nothing to cancel instead of a
// dead pointer.
struct State {
  uint64_t id = 0;
  std::string url;
  WebRequest::Kind kind = WebRequest::Kind::Text;
  bool sent = false;
  bool done = false;
  bool networkError = false;
  long code = 0;
  std::string text;
  std::string error;
  const Sprite* texture = nullptr;
  std::weak_ptr<WebRequests> service;
};
}  // namespace web_detail

using web_detail::State;

namespace {

// Not an owner: the engine's main-thread hand-off keeps the service, and its destructor resets
// this.
WebRequests* gService = nullptr;

}  // namespace

// An address as it may be written to a log: a user name or password in it is hidden.
std::string addressForLog(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  size_t hostStart = scheme + 3;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  size_t at = url.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at == std::string::npos || at < hostStart) return url;
  return url.substr(0, hostStart) + "***@" + url.substr(at + 1);
}

namespace {

// The picture's format and size from its header: PNG (IHDR) or JPEG (the
// first start-of-frame marker). False for anything else.
bool pictureHeader(const std::string& b, const char*& type, long& w, long& h) {
  // Unsigned, because a plain char may be signed and 0xFF would then read as -1 and match no
  // marker.
  auto u8 = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  auto be16 = [&](size_t i) { return (u8(i) << 8) | u8(i + 1); };
  // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of "IHDR",
  // then 4 each for width and height.
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
    type = "PNG";
    // Two big-endian halves make the 32-bit width: bytes 00 00 07 80 give 0x0780, which is 1920.
    // Where long has 32 bits, a set top bit makes it negative, and decodePicture refuses that.
    w = (static_cast<long>(be16(16)) << 16) | be16(18);
    h = (static_cast<long>(be16(20)) << 16) | be16(22);
    return true;
  }
  if (b.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
    size_t i = 2;
    // The furthest byte read below is i + 8, the low byte of the width, so the bound keeps each
    // read inside the body.
    while (i + 9 < b.size()) {
      if (u8(i) != 0xFF) return false;
      unsigned m = u8(i + 1);
      // A marker may be preceded by extra 0xFF fill bytes; step over them one at a time.
      if (m == 0xFF) {
        ++i;
        continue;
      }
      // C4, C8 and CC lie in the start-of-frame range but are not frame headers, so no size can be
      // read from them.
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        type = "JPG";
        h = be16(i + 5);
        w = be16(i + 7);
        return true;
      }
      // The segment length counts its own two bytes but not the two of the marker: a segment at 2
      // with length 16 leads to 20. Each step moves on by at least 2, so the loop ends even on a
      // zero length.
      i += 2 + be16(i + 2);
    }
  }
  return false;
}

// Decoded on the web worker, so a big picture never holds up a frame; the
// main thread only takes the finished pixels.
std::shared_ptr<SDL_Surface> decodePicture(const std::string& bytes, long maxSide, std::string& error) {
  if (bytes.empty()) {
    error = "not a picture (empty body)";
    return {};
  }
  const char* type = nullptr;
  long w = 0, h = 0;
  if (!pictureHeader(bytes, type, w, h)) {
    error = "not a picture (neither PNG nor JPEG)";
    return {};
  }
  // Checked from the header alone, before anything is decoded, so a small file that declares huge
  // sides never gets its pixels allocated.
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is over the limit of " +
            std::to_string(maxSide);
    return {};
  }
  // SDL reads straight from bytes without copying, so the string must stay alive and unchanged
  // until the load is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = std::string("not a picture (") + SDL_GetError() + ")";
    return {};
  }
  const ImageLibrary* image = imageLibraryOrSdlError();
  if (!image) {
    // Nobody has taken the stream yet on this path. Further down, the 1 passed to IMG_LoadTyped_RW
    // makes that call close it, even when it fails.
    SDL_RWclose(rw);
    error = SDL_GetError();
    return {};
  }
  std::lock_guard<std::mutex> lock(pictureCodecLock());
  SDL_Surface* raw = image->IMG_LoadTyped_RW(rw, 1, type);
  if (!raw) {
    error = std::string("not a picture (") + SDL_GetError() + ")";
    return {};
  }
  // The conversion makes a new surface with bytes in R, G, B, A order on any platform; raw is
  // freed whether or not it worked.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    error = std::string("picture cannot be converted (") + SDL_GetError() + ")";
    return {};
  }
  return std::shared_ptr<SDL_Surface>(rgba, SDL_FreeSurface);
}

}  // namespace

// ---- limits -------------------------------------------------------------------

WebLimits WebLimits::fromConfig(Assets& assets, Log& log) {
  // Starts from the defaults and replaces them one key at a time, so one bad entry costs only
  // itself and the rest of the file still applies.
  WebLimits l;
  std::string path = assets.dir() + "/config/web.json";
  std::error_code ec;
  // Having no file is normal and gives the defaults without a log line. The error_code form does
  // not throw.
  if (!std::filesystem::exists(path, ec)) return l;
  const json* cfg = nullptr;
  try {
    cfg = &assets.config("web");
  } catch (const DataError& e) {
    log.error(std::string(e.what()) + "; the default web limits apply");
    return l;
  }
  if (!cfg->is_object()) {
    log.error(path + ": expected an object of limits; the default web limits apply");
    return l;
  }
  // Ties a name in the file to the field of l it sets and the smallest value allowed there.
  struct Key {
    const char* name;
    long* value;
    long min;
  };
  const Key keys[] = {{"connectTimeoutMs", &l.connectTimeoutMs, 1}, {"totalTimeoutMs", &l.totalTimeoutMs, 1},
                      {"maxRedirects", &l.maxRedirects, 0},         {"maxTextBytes", &l.maxTextBytes, 1},
                      {"maxImageBytes", &l.maxImageBytes, 1},       {"maxImageSide", &l.maxImageSide, 1}};
  for (auto& [name, value] : cfg->items()) {
    if (name == "comment") continue;
    const Key* key = nullptr;
    for (auto& k : keys)
      if (name == k.name) key = &k;
    if (!key) {
      log.error(path + ": unknown limit \"" + name + "\"");
      continue;
    }
    // The type test guards the two get calls. 2.5 is refused, and so is 3000000000 where long has
    // 32 bits, rather than being cut down by the cast.
    bool ok = value.is_number_integer() && value.get<long long>() >= key->min && value.get<long long>() <= LONG_MAX;
    if (!ok) {
      log.error(path + ": " + name + ": expected a whole number of at least " + std::to_string(key->min) + ", found " +
                value.dump() + "; " + std::to_string(*key->value) + " applies");
      continue;
    }
    *key->value = static_cast<long>(value.get<long long>());
  }
  return l;
}

// ---- requests -------------------------------------------------------------------

WebRequest WebRequest::getText(const std::string& url) {
  // Only records what to fetch; nothing is queued until send().
  auto s = std::make_shared<State>();
  s->url = url;
  s->kind = Kind::Text;
  return WebRequest(std::move(s));
}

WebRequest WebRequest::getTexture(const std::string& url) {
  auto s = std::make_shared<State>();
  s->url = url;
  s->kind = Kind::Texture;
  return WebRequest(std::move(s));
}

// The request being replaced is aborted first, which marks its State done and so releases whoever
// waits on it.
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  if (this != &o) {
    abort();
    s_ = std::move(o.s_);
  }
  return *this;
}

WebRequest::~WebRequest() {
  if (s_ && s_->sent && !s_->done)
    if (auto svc = s_->service.lock()) svc->cancel(s_->id);
}

// An empty WebRequest, such as one moved from, gets a State that has already failed, so waiting on
// it ends at once. A second send() does not queue again; it returns another wait on the same
// State.
WaitUntil WebRequest::send() {
  if (!s_) {
    s_ = std::make_shared<State>();
    s_->sent = s_->done = s_->networkError = true;
    s_->error = "no address";
  }
  if (!s_->sent) {
    s_->sent = true;
    WebRequests::get().submit(s_);
  }
  // The wait holds the State itself, not this object, so the WebRequest may be moved while
  // something waits.
  std::shared_ptr<State> s = s_;
  return WaitUntil{[s] { return s->done; }};
}

// Takes effect at once for the caller, without waiting for the worker. cancel() has removed the id
// from waiting_, so drain() skips a result that still arrives.
void WebRequest::abort() {
  if (!s_ || !s_->sent || s_->done) return;
  if (auto svc = s_->service.lock()) svc->cancel(s_->id);
  s_->done = s_->networkError = true;
  s_->error = "aborted";
}

bool WebRequest::isDone() const { return s_ && s_->done; }
bool WebRequest::isNetworkError() const { return s_ && s_->networkError; }
long WebRequest::responseCode() const { return s_ ? s_->code : 0; }
const std::string& WebRequest::text() const {
  // The accessors return references, so an empty WebRequest needs a string that outlives the call.
  static const std::string none;
  return s_ ? s_->text : none;
}
const Sprite* WebRequest::texture() const { return s_ ? s_->texture : nullptr; }
const std::string& WebRequest::error() const {
  static const std::string none;
  return s_ ? s_->error : none;
}
const std::string& WebRequest::url() const {
  static const std::string none;
  return s_ ? s_->url : none;
}

// ---- the service -----------------------------------------------------------------

#ifndef __EMSCRIPTEN__  // libcurl's transfers, run by the worker below
struct WebRequests::Transfer {
  // libcurl holds pointers to this object and its errbuf, so it must stay at one address until its
  // easy handle is cleaned up.
  uint64_t id = 0;
  bool image = false;
  long cap = 0;
  long maxRedirects = 0;
  long maxImageSide = 0;
  CURL* easy = nullptr;
  std::string body;
  bool overCap = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequests::Transfer*>(user);
  size_t n = size * count;
  // Counted as it arrives: a missing or false Content-Length does not get past the cap.
  if (t->body.size() + n > static_cast<size_t>(t->cap)) {
    // libcurl will report only a failed write; this flag lets end() name the cap instead.
    t->overCap = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->body.append(data, n);
  return n;
}
}  // namespace
#endif

// The first call builds the service, later ones return it. It must be made as a shared_ptr,
// because submit() hands out weak_from_this().
WebRequests& WebRequests::get() {
  if (gService) return *gService;
  Engine& e = engine();
  auto service = std::make_shared<WebRequests>(e.assets(), e.log());
  gService = service.get();
  // Finished transfers come back through the main-thread hand-off, once per
  // frame; the service (and its worker) goes with the engine.
  std::weak_ptr<WebRequests> weak = service;
  // The pump holds the service weakly, so it does not keep it alive and does nothing once it is
  // gone.
  e.mainThread().addPump([weak](double) {
    if (auto s = weak.lock()) s->drain();
  });
  e.mainThread().keep(std::move(service));
  return *gService;
}

bool WebRequests::exists() { return gService != nullptr; }

WebRequests::WebRequests(Assets& assets, Log& log) : assets_(assets), log_(log) {
  limits_ = WebLimits::fromConfig(assets, log);
  // When transfers cannot start, the service still exists, and submit() fails each request at
  // once.
  if (!startTransfers()) stop_ = true;
}

WebRequests::~WebRequests() {
  if (gService == this) gService = nullptr;
  shutdown();
}

// stop_ goes first because the worker leaves its loop only on seeing it; joining before that would
// hang. The lock is released before the join, since the worker needs it to read stop_.
void WebRequests::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  stopTransfers();
  waiting_.clear();
}

// The Job carries a copy of the limits as they are now, so a later setLimits() does not affect a
// request already sent. On the desktop the first job simply waits in submitted_ until drain()
// starts the worker.
void WebRequests::submit(const std::shared_ptr<State>& s) {
  s->id = nextId_++;
  s->service = weak_from_this();
  bool stopped;
  std::string failure;
  {
    // stop_ and failure_ are read together, since failAll() sets both from the worker.
    std::lock_guard<std::mutex> lock(mu_);
    stopped = stop_;
    if (stopped)
      failure = failure_;
    else
      submitted_.push_back(Job{s->id, s->url, s->kind == WebRequest::Kind::Texture, limits_});
  }
  if (stopped) {
    s->done = s->networkError = true;
    s->error = failure.empty() ? "web requests are shut down" : failure;
    log_.debug("web request failed: " + addressForLog(s->url) + ": " + s->error);
    return;
  }
  waiting_[s->id] = s;
  wake();
}

void WebRequests::cancel(uint64_t id) {
  // An id no longer waiting has finished or was cancelled before, so there is nothing to stop.
  if (!waiting_.erase(id)) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stop_) return;
    cancelled_.push_back(id);
  }
  wake();
}

bool WebRequests::isStopped() {
  std::lock_guard<std::mutex> lock(mu_);
  return stop_;
}

void WebRequests::drain() {
  std::vector<Finished> done;
  std::string failure;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // Swapping keeps the lock short: decoding, logging and sprite creation below run without
    // holding up the worker.
    done.swap(finished_);
    if (!failureLogged_) failure = failure_;
  }
  if (!failure.empty()) {
    failureLogged_ = true;
    log_.error("web requests: " + failure + "; every request will fail");
  }
#ifndef __EMSCRIPTEN__
  // The worker, and libcurl with it, start in the frame after the first
  // request rather than in the frame that sent it (the first frame, at start-up).
  if (!worker_.joinable() && !isStopped()) worker_ = std::thread([this] { run(); });
#endif
  for (Finished& f : done) {
    auto it = waiting_.find(f.id);
    if (it == waiting_.end()) continue;  // cancelled meanwhile
    std::shared_ptr<State> s = it->second.lock();
    waiting_.erase(it);
    if (!s) continue;
    if (f.ok && s->kind == WebRequest::Kind::Texture) {
      // The browser's fetch has no worker thread to decode on: its pictures come as bytes.
      if (!f.pixels) f.pixels = decodePicture(f.body, limits_.maxImageSide, f.error);
      if (f.pixels)
        s->texture = assets_.addRuntimeSprite("web/" + std::to_string(f.id), std::move(f.pixels));
      else
        f.ok = false;
    } else if (f.ok) {
      s->text = std::move(f.body);
    }
    s->code = f.code;
    // An HTTP error counts as a network error too, but the code is kept: a 404 gives networkError
    // true and code 404.
    s->networkError = !f.ok;
    s->error = f.error;
    s->done = true;
    if (!f.ok) log_.debug("web request failed: " + addressForLog(s->url) + ": " + f.error);
  }
}

// ---- the worker ----------------------------------------------------------------------
// The browser has no libcurl: its fetch does the transfers (web/web_fetch.cpp).
#ifndef __EMSCRIPTEN__

// libcurl is opened and started on the worker, which drain() starts: loading
// it takes longer than a frame.
bool WebRequests::startTransfers() { return true; }

// The wake-up cuts short a poll that could last a second. The multi handle may be cleaned up only
// after the join, when the worker has let go of its easy handles; exchange() makes a second call
// find null and do nothing.
void WebRequests::stopTransfers() {
  wake();
  if (worker_.joinable()) worker_.join();
  if (void* multi = multi_.exchange(nullptr)) {
    curl_->curl_multi_cleanup(static_cast<CURLM*>(multi));
    curl_->curl_global_cleanup();
  }
}

void WebRequests::wake() {
  // Published after curl_ was set: a non-null multi_ means curl_ is ready.
  if (void* multi = multi_.load()) curl_->curl_multi_wakeup(static_cast<CURLM*>(multi));
}

// Stopping and emptying the queue under one lock leaves no gap: a job is either queued already and
// failed here, or refused by submit().
void WebRequests::failAll(const std::string& why) {
  std::lock_guard<std::mutex> lock(mu_);
  stop_ = true;
  failure_ = why;
  for (const Job& j : submitted_) {
    Finished f;
    f.id = j.id;
    f.error = why;
    finished_.push_back(std::move(f));
  }
  submitted_.clear();
}

// Returns null when anything fails, with the handle and the Transfer already released; otherwise
// the caller owns the result.
WebRequests::Transfer* WebRequests::begin(const Job& job) {
  auto* t = new Transfer;
  t->id = job.id;
  t->image = job.image;
  t->cap = job.image ? job.limits.maxImageBytes : job.limits.maxTextBytes;
  t->maxRedirects = job.limits.maxRedirects;
  t->maxImageSide = job.limits.maxImageSide;
  const CurlLibrary& curl = *curl_;
  t->easy = curl.curl_easy_init();
  if (!t->easy) {
    delete t;
    return nullptr;
  }
  CURL* h = t->easy;
  bool ok = true;
  // Remembers a failure across all the options, so one test after the last of them is enough.
  auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl.curl_easy_setopt(h, CURLOPT_URL, job.url.c_str()));
  // Only the web: no file://, no other schemes, before or after a redirect.
  set(curl.curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl.curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl.curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
  set(curl.curl_easy_setopt(h, CURLOPT_MAXREDIRS, job.limits.maxRedirects));
  set(curl.curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs));
  set(curl.curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, job.limits.totalTimeoutMs));
  set(curl.curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap)));
  set(curl.curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));  // signals would hit any thread
  set(curl.curl_easy_setopt(h, CURLOPT_USERAGENT, "tiny-chefs/" TC_VERSION));
  set(curl.curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody));
  set(curl.curl_easy_setopt(h, CURLOPT_WRITEDATA, t));
  set(curl.curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t->errbuf));
  set(curl.curl_easy_setopt(h, CURLOPT_PRIVATE, t));
  if (!ok || curl.curl_multi_add_handle(static_cast<CURLM*>(multi_.load()), h) != CURLM_OK) {
    curl.curl_easy_cleanup(h);
    delete t;
    return nullptr;
  }
  return t;
}

WebRequests::Finished WebRequests::end(Transfer& t, int result) {
  const CurlLibrary& curl = *curl_;
  Finished f;
  f.id = t.id;
  curl.curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &f.code);
  auto rc = static_cast<CURLcode>(result);
  // errbuf has the more precise text but may be empty; the general text for the code then stands
  // in. The cap is tested before the result code, because a body stopped by onBody ends as a plain
  // write error.
  std::string detail = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl.curl_easy_strerror(rc));
  if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED)
    f.error = "the body is over the cap of " + std::to_string(t.cap) + " bytes";
  else if (rc == CURLE_OPERATION_TIMEDOUT)
    f.error = "timed out (" + detail + ")";
  else if (rc == CURLE_TOO_MANY_REDIRECTS)
    f.error = "more than " + std::to_string(t.maxRedirects) + " redirects";
  else if (rc == CURLE_UNSUPPORTED_PROTOCOL)
    f.error = "only http and https addresses are fetched (" + detail + ")";
  else if (rc != CURLE_OK)
    f.error = detail;
  else if (f.code < 200 || f.code > 299)
    f.error = "HTTP status " + std::to_string(f.code);
  else if (t.image) {
    f.pixels = decodePicture(t.body, t.maxImageSide, f.error);
    f.ok = f.pixels != nullptr;
  } else {
    f.ok = true;
    f.body = std::move(t.body);
  }
  return f;
}

void WebRequests::run() {
  std::string why;
  curl_ = curlLibrary(why);
  CURLM* multi = nullptr;
  if (curl_) {
    curl_->curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_->curl_multi_init();
    if (!multi) {
      curl_->curl_global_cleanup();
      why = "libcurl cannot start";
    }
  }
  if (!multi) {
    // libcurl is missing or did not start, so requests queued before the worker ran are answered
    // here instead of waiting forever.
    failAll(why);
    return;
  }
  multi_.store(multi);
  const CurlLibrary& curl = *curl_;
  // Held by pointer, so a Transfer keeps its address when the map grows.
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
  auto drop = [&](Transfer& t) {
    curl.curl_multi_remove_handle(multi, t.easy);
    curl.curl_easy_cleanup(t.easy);
  };
  for (;;) {
    std::vector<Job> jobs;
    std::vector<uint64_t> cancels;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stop_) break;
      jobs.swap(submitted_);
      cancels.swap(cancelled_);
    }
    std::vector<Finished> done;
    // Jobs before cancels: a request sent and dropped at once is in both lists.
    for (const Job& j : jobs) {
      if (Transfer* t = begin(j)) {
        active.emplace(j.id, std::unique_ptr<Transfer>(t));
      } else {
        Finished f;
        f.id = j.id;
        f.error = "libcurl cannot start the transfer";
        done.push_back(std::move(f));
      }
    }
    for (uint64_t id : cancels) {
      auto it = active.find(id);
      if (it == active.end()) continue;
      drop(*it->second);
      active.erase(it);
    }
    int running = 0;
    curl.curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl.curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      char* priv = nullptr;
      curl.curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &priv);
      auto* t = reinterpret_cast<Transfer*>(priv);
      // end() still reads the easy handle, so it must come before drop(). After drop() libcurl's
      // message m is no longer valid, and the erase below destroys t, hence the id is copied out
      // first.
      done.push_back(end(*t, m->data.result));
      uint64_t id = t->id;
      drop(*t);
      active.erase(id);
    }
    if (!done.empty()) {
      std::lock_guard<std::mutex> lock(mu_);
      for (auto& f : done) finished_.push_back(std::move(f));
    }
    // Sleeps until a socket is ready, wake() is called or a second has passed. A wake-up sent just
    // before the poll is not lost: it makes the poll return at once.
    curl.curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Transfers still running at the stop are dropped without a result; stopTransfers() then cleans
  // up the multi handle.
  for (auto& [id, t] : active) drop(*t);
}

#endif  // __EMSCRIPTEN__

}  // namespace tc
