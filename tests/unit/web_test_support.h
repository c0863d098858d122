#pragma once
// What the web and cross-promotion tests share: a real HTTP server on
// 127.0.0.1 started by the test, a listener that never answers, a port that
// refuses, PNG bytes made on the spot, and an engine on a scratch assets dir
// (the game's own art, templates and scenes, with config files the test writes).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "crosspromo/register.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/picture_codec.h"
#include "platform/web_request.h"

namespace webtest {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// An HTTP server on 127.0.0.1 that counts what it is asked. Routes are added
// before start().
class LocalServer {
 public:
  httplib::Server http;

  LocalServer() {
    // One request per connection: idle kept-alive connections would hold the
    // server's few threads and leave later requests waiting.
    http.set_keep_alive_max_count(1);
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mu_);
      hits_.push_back(req.path);
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~LocalServer() { stop(); }

  void start() {
    port_ = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "cannot bind a port on 127.0.0.1";
    // The socket already listens, so connections wait in its backlog until the loop runs.
    thread_ = std::thread([this] { http.listen_after_bind(); });
    // A stop() before the loop has started is lost and leaves join() waiting for ever: start returns
    // once the loop runs.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!http.is_running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(http.is_running()) << "the test server's loop did not start";
  }
  void stop() {
    if (!thread_.joinable()) return;
    http.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> hits() const {
    std::lock_guard<std::mutex> lock(mu_);
    return hits_;
  }
  int count(const std::string& path) const {
    int n = 0;
    for (auto& h : hits()) n += h == path ? 1 : 0;
    return n;
  }
  // Requests whose path starts with prefix, in arrival order.
  std::vector<std::string> hitsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& h : hits())
      if (h.rfind(prefix, 0) == 0) out.push_back(h);
    return out;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::string> hits_;
  int port_ = 0;
  std::thread thread_;
};

// A socket that listens and never accepts on its own: the kernel completes the
// connection, the request goes unanswered.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentListener() {
    if (conn_ >= 0) ::close(conn_);
    ::close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Takes the connection waiting in the backlog; false when none came in time.
  bool acceptWithin(double seconds) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(seconds * 1000)) != 1) return false;
    conn_ = ::accept(fd_, nullptr, nullptr);
    return conn_ >= 0;
  }
  // Whether the peer of the accepted connection closes it in time (what it
  // sent before is read and dropped).
  bool peerClosesWithin(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buf[4096];
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{conn_, POLLIN, 0};
      if (::poll(&p, 1, 50) != 1) continue;
      ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
      if (n <= 0) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  int conn_ = -1;
  int port_ = 0;
};

// A loopback port with nothing listening on it.
inline int refusingPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// A w x h picture of one colour, as a PNG or a JPEG. Server threads make
// them while the engine decodes others: SDL_image needs the game's codec lock.
inline std::string pictureBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b, bool jpeg) {
  std::lock_guard<std::mutex> lock(tc::pictureCodecLock());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  std::vector<char> buf(static_cast<size_t>(w) * h * 4 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  if (jpeg)
    IMG_SaveJPG_RW(s, rw, 0, 90);
  else
    IMG_SavePNG_RW(s, rw, 0);
  auto n = static_cast<size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buf.data(), n);
}
inline std::string pngBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b) { return pictureBytes(w, h, r, g, b, false); }
inline std::string jpegBytes(int w, int h, Uint8 r, Uint8 g, Uint8 b) { return pictureBytes(w, h, r, g, b, true); }

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string makeTempDir(const std::string& tag) {
  std::string tmpl = (fs::temp_directory_path() / ("tc-" + tag + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temp dir");
  return tmpl;
}

// An engine on a scratch assets dir: the game's art, templates, clips and
// sounds, its scenes plus any the test writes, and only the config files the test writes.
class WebTest : public ::testing::Test {
 protected:
  std::string assets, data;
  std::unique_ptr<tc::Engine> engine;
  std::vector<std::string> debug, errors, opened;

  void SetUp() override {
    tc::registerAllTypes();
    tc::registerCrossPromoTypes();
    std::string real = TC_BUILD_ASSETS_DIR;
    assets = makeTempDir("web-assets");
    data = makeTempDir("web-data");
    for (const char* d : {"art", "prefabs", "anim", "audio"})
      fs::create_directory_symlink(real + "/" + d, assets + "/" + d);
    fs::create_directory(assets + "/scenes");
    for (auto& f : fs::directory_iterator(real + "/scenes"))
      fs::create_symlink(f.path(), assets + "/scenes/" + f.path().filename().string());
    fs::create_directory(assets + "/config");
    fs::copy_file(real + "/config/sorting_layers.json", assets + "/config/sorting_layers.json");
  }

  void TearDown() override {
    engine.reset();
    fs::remove_all(assets);
    fs::remove_all(data);
  }

  void writeConfig(const std::string& name, const json& value) {
    writeFile(assets + "/config/" + name + ".json", value.dump(2));
  }
  void writeScene(const std::string& name, const json& value) {
    writeFile(assets + "/scenes/" + name + ".json", value.dump(2));
  }
  // Short limits, so a peer that never answers costs half a second.
  void writeTestLimits(long totalTimeoutMs = 500) {
    writeConfig("web", {{"connectTimeoutMs", 2000},
                        {"totalTimeoutMs", totalTimeoutMs},
                        {"maxRedirects", 5},
                        {"maxTextBytes", 1024},
                        {"maxImageBytes", 65536}});
  }

  void startEngine() {
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{assets, data, true, 1});
    engine->trace().listen([this](const nlohmann::json& l) {
      std::string kind = l.value("kind", "");
      if (kind == "log") debug.push_back(l.value("text", ""));
      if (kind == "error") errors.push_back(l.value("text", ""));
      if (kind == "url") opened.push_back(l.value("url", ""));
    });
  }

  // Objects to add to the scene: a list, or one object (a braced single object
  // may arrive either way).
  std::vector<tc::SceneObject*> load(const json& objects) {
    json list = objects.is_array() ? objects : json::array({objects});
    json scene = json::object();
    scene["objects"] = list;
    return engine->addSceneData("test.json", scene);
  }

  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->tick(1.0 / 60.0);
  }
  // Frames with a little real time between them, until pred holds or the
  // deadline passes (a bound against hangs, not a speed check).
  bool pumpUntil(const std::function<bool()>& pred, double seconds = 15) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      tick();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Frames over a stretch of real time, for checking that nothing happens.
  void pumpFor(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> debugContaining(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : debug)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  bool debugHas(const std::string& line) const {
    for (auto& l : debug)
      if (l == line) return true;
    return false;
  }
};

}  // namespace webtest
