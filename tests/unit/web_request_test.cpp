// Web requests against a local HTTP server: bodies and pictures come back on
// the main thread after a frame; every kind of failure is a network error with
// one debug-log line; limits come from the config; transfers are cancelled when
// their request, its routine or the engine goes.
#include <thread>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "web_test_support.h"

namespace {

using namespace webtest;
using tc::WebRequest;
using tc::WebRequests;

// Runs a text then a picture request in one routine, noting the thread it resumes on.
class WebProbe : public tc::Behaviour {
 public:
  std::string textUrl, imageUrl;
  std::string body;
  const tc::Sprite* picture = nullptr;
  bool finished = false;
  std::thread::id resumedOn;
  void start() override { StartCoroutine(run()); }
  tc::Routine run() {
    WebRequest text = WebRequest::getText(textUrl);
    co_await text.send();
    resumedOn = std::this_thread::get_id();
    body = text.text();
    WebRequest image = WebRequest::getTexture(imageUrl);
    co_await image.send();
    picture = image.texture();
    finished = true;
  }
};

// Holds one request in a routine that never gets to read it.
class HangingProbe : public tc::Behaviour {
 public:
  std::string url;
  void start() override { StartCoroutine(run()); }
  tc::Routine run() {
    WebRequest www = WebRequest::getText(url);
    co_await www.send();
  }
};

class WebRequestTest : public WebTest {
 protected:
  LocalServer server;
  const std::string png = pngBytes(3, 2, 255, 0, 0);
  std::mutex bigMu;
  std::string bigJpeg;  // made by the test that asks for it

  void SetUp() override {
    WebTest::SetUp();
    if (!tc::Registry::get().has<WebProbe>()) tc::Registry::get().add<WebProbe>("WebProbe");
    if (!tc::Registry::get().has<HangingProbe>()) tc::Registry::get().add<HangingProbe>("HangingProbe");
    auto& h = server.http;
    h.Get("/hello", [](auto&, auto& res) { res.set_content("hi there", "text/plain"); });
    h.Get("/tile.png", [this](auto&, auto& res) { res.set_content(png, "image/png"); });
    h.Get("/big.jpg", [this](auto&, auto& res) {
      std::lock_guard<std::mutex> lock(bigMu);
      res.set_content(bigJpeg, "image/jpeg");
    });
    h.Get("/not-image", [](auto&, auto& res) { res.set_content("hello, not a picture", "image/png"); });
    // A few bytes that claim a 60000 x 60000 picture.
    h.Get("/huge-png", [](auto&, auto& res) {
      std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
      res.set_content(png + std::string(64, '\0'), "image/png");
    });
    // SDL_image reads SVG too, but a picture from the web must be PNG or JPEG.
    h.Get("/picture.svg", [](auto&, auto& res) {
      res.set_content("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>", "image/svg+xml");
    });
    h.Get("/empty", [](auto&, auto& res) { res.set_content("", "image/png"); });
    h.Get("/text-1024", [](auto&, auto& res) { res.set_content(std::string(1024, 'a'), "text/plain"); });
    h.Get("/text-1025", [](auto&, auto& res) { res.set_content(std::string(1025, 'a'), "text/plain"); });
    // No length given: the cap has to be counted as the body arrives.
    h.Get("/text-chunked", [](auto&, auto& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 4096) {
          sink.done();
          return true;
        }
        std::string piece(512, 'b');
        return sink.write(piece.data(), piece.size());
      });
    });
    h.Get("/image-big", [](auto&, auto& res) { res.set_content(std::string(65537, 'x'), "image/png"); });
    h.Get("/loop", [](auto&, auto& res) { res.set_redirect("/loop"); });
    h.Get("/to-file", [](auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
    h.Get(R"(/hop/(\d+))", [](const httplib::Request& req, auto& res) {
      int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content("end of the hops", "text/plain");
      else
        res.set_redirect("/hop/" + std::to_string(n - 1));
    });
    h.Get(R"(/echo/(\d+))", [](const httplib::Request& req, auto& res) {
      res.set_content("echo " + req.matches[1].str(), "text/plain");
    });
    server.start();
    writeTestLimits();
  }

  void TearDown() override {
    WebTest::TearDown();  // the engine goes first: its transfers end before the server does
    server.stop();
  }

  std::vector<std::string> failureLines() const { return debugContaining("web request failed"); }
};

TEST_F(WebRequestTest, TextArrivesOnlyThroughTheFrameHandOff) {
  startEngine();
  WebRequest www = WebRequest::getText(server.url("/hello"));
  (void)www.send();
  EXPECT_EQ(server.count("/hello"), 0) << "transfers start with the next frame";
  tick();
  // The transfer may well be over on the worker, but nothing reaches the
  // request until the main thread drains the queue in the next frame.
  for (int i = 0; i < 500 && server.count("/hello") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(www.isDone());
  ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
  EXPECT_FALSE(www.isNetworkError());
  EXPECT_EQ(www.responseCode(), 200);
  EXPECT_EQ(www.text(), "hi there");
  EXPECT_EQ(www.error(), "");
  EXPECT_EQ(WebRequests::get().pending(), 0u);
  EXPECT_TRUE(failureLines().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(WebRequestTest, PictureDecodesIntoARuntimeSprite) {
  startEngine();
  WebRequest www = WebRequest::getTexture(server.url("/tile.png"));
  (void)www.send();
  ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
  ASSERT_FALSE(www.isNetworkError()) << www.error();
  const tc::Sprite* s = www.texture();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size.x, 3);
  EXPECT_EQ(s->size.y, 2);
  EXPECT_FALSE(s->svg);
  EXPECT_EQ(s->path.rfind("memory:", 0), 0u);
  ASSERT_TRUE(s->surface);
  EXPECT_EQ(s->surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  const auto* px = static_cast<const Uint8*>(s->surface->pixels);
  EXPECT_EQ(px[0], 255);  // red
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 0);
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(www.text(), "");
}

// A big picture is decoded on the worker: while the decoder is busy elsewhere
// (held here by the test), frames go on and the picture waits for it; it
// arrives whole once the decoder is free. Decoded in a frame instead, it would
// hold that frame up (a 2048 x 2048 JPEG costs tens of milliseconds).
TEST_F(WebRequestTest, APictureIsDecodedOnTheWorkerWhileFramesGoOn) {
  {
    std::lock_guard<std::mutex> lock(bigMu);
    bigJpeg = jpegBytes(2048, 2048, 30, 120, 200);
  }
  writeConfig("web", {{"maxImageBytes", 4 * 1024 * 1024}});
  startEngine();
  WebRequest www = WebRequest::getTexture(server.url("/big.jpg"));
  {
    std::unique_lock<std::mutex> decoderBusy(tc::pictureCodecLock());
    (void)www.send();
    for (int i = 0; i < 500 && server.count("/big.jpg") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int frames = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
      tick();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(www.isDone()) << "decoded without the decoder: not on the worker";
  }
  ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
  ASSERT_FALSE(www.isNetworkError()) << www.error();
  ASSERT_NE(www.texture(), nullptr);
  EXPECT_EQ(www.texture()->size.x, 2048);
  EXPECT_EQ(www.texture()->size.y, 2048);
  const auto* px = static_cast<const Uint8*>(www.texture()->surface->pixels);
  EXPECT_NEAR(px[0], 30, 4);
  EXPECT_NEAR(px[2], 200, 4);
}

TEST_F(WebRequestTest, RoutineResumesOnTheMainThreadWithTheResults) {
  startEngine();
  tc::SceneObject* o = engine->createObject("probe");
  auto* probe = o->add<WebProbe>();
  probe->textUrl = server.url("/hello");
  probe->imageUrl = server.url("/tile.png");
  ASSERT_TRUE(pumpUntil([&] { return probe->finished; }));
  EXPECT_EQ(probe->resumedOn, std::this_thread::get_id());
  EXPECT_EQ(probe->body, "hi there");
  ASSERT_NE(probe->picture, nullptr);
  EXPECT_EQ(probe->picture->size.x, 3);
}

TEST_F(WebRequestTest, EdgesThatStillSucceed) {
  struct Case {
    const char* what;
    const char* path;
    std::string body;
  } cases[] = {
      {"a body exactly at the cap", "/text-1024", std::string(1024, 'a')},
      {"five redirects", "/hop/5", "end of the hops"},
  };
  startEngine();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WebRequest www = WebRequest::getText(server.url(c.path));
    (void)www.send();
    ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
    EXPECT_FALSE(www.isNetworkError()) << www.error();
    EXPECT_EQ(www.text(), c.body);
  }
  EXPECT_EQ(server.count("/hop/0"), 1);
  EXPECT_TRUE(failureLines().empty());
}

TEST_F(WebRequestTest, EveryFailureIsANetworkErrorWithOneLogLine) {
  SilentListener silent;
  std::string refused = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/x";
  struct Case {
    const char* what;
    WebRequest::Kind kind;
    std::string url;
    const char* reason;  // part of the log line
  } cases[] = {
      {"404 for a text", WebRequest::Kind::Text, server.url("/missing"), "HTTP status 404"},
      {"404 for a picture", WebRequest::Kind::Texture, server.url("/missing.png"), "HTTP status 404"},
      {"refused connection", WebRequest::Kind::Text, refused, "onnect"},
      {"server that never answers", WebRequest::Kind::Text, silent.url("/slow"), "timed out"},
      {"text over the cap", WebRequest::Kind::Text, server.url("/text-1025"), "over the cap of 1024 bytes"},
      {"text over the cap, no length", WebRequest::Kind::Text, server.url("/text-chunked"),
       "over the cap of 1024 bytes"},
      {"picture over the cap", WebRequest::Kind::Texture, server.url("/image-big"), "over the cap of 65536 bytes"},
      {"bytes that are not a picture", WebRequest::Kind::Texture, server.url("/not-image"), "not a picture"},
      {"empty picture", WebRequest::Kind::Texture, server.url("/empty"), "not a picture"},
      {"picture claiming a huge size", WebRequest::Kind::Texture, server.url("/huge-png"), "over the limit of 2048"},
      {"picture in another format", WebRequest::Kind::Texture, server.url("/picture.svg"), "neither PNG nor JPEG"},
      {"redirect loop", WebRequest::Kind::Text, server.url("/loop"), "more than 5 redirects"},
      {"redirect to a file", WebRequest::Kind::Text, server.url("/to-file"), "only http and https"},
      {"file address", WebRequest::Kind::Text, "file:///etc/hostname", "only http and https"},
      {"ftp address", WebRequest::Kind::Texture, "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
       "only http and https"},
      {"no address", WebRequest::Kind::Text, "", "URL"},
  };
  startEngine();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t before = failureLines().size();
    WebRequest www = c.kind == WebRequest::Kind::Text ? WebRequest::getText(c.url) : WebRequest::getTexture(c.url);
    (void)www.send();
    ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
    EXPECT_TRUE(www.isNetworkError());
    EXPECT_EQ(www.text(), "");
    EXPECT_EQ(www.texture(), nullptr);
    EXPECT_NE(www.error().find(c.reason), std::string::npos) << www.error();
    auto lines = failureLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back(), "web request failed: " + c.url + ": " + www.error());
  }
  // At most 5 redirects: the first request and five more.
  EXPECT_EQ(server.count("/loop"), 6);
  EXPECT_EQ(WebRequests::get().pending(), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WebRequestTest, ManyRequestsAtOnceEachGetTheirOwnBody) {
  startEngine();
  // The test server's listen backlog is short; a connection it drops is retried a second later.
  tc::WebLimits roomy = WebRequests::get().limits();
  roomy.totalTimeoutMs = 15000;
  WebRequests::get().setLimits(roomy);
  std::vector<WebRequest> all;
  for (int i = 0; i < 8; ++i) {
    all.push_back(WebRequest::getText(server.url("/echo/" + std::to_string(i))));
    (void)all.back().send();
  }
  ASSERT_TRUE(pumpUntil([&] {
    for (auto& w : all)
      if (!w.isDone()) return false;
    return true;
  }));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(all[i].text(), "echo " + std::to_string(i));
}

TEST_F(WebRequestTest, LimitsComeFromTheConfigWithDefaults) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no web.json
    tc::WebLimits expected;
    int errorLines;
  };
  tc::WebLimits d;
  tc::WebLimits all{1500, 9000, 2, 100, 2000};
  tc::WebLimits some = d;
  some.maxRedirects = 0;
  some.maxImageBytes = 4096;
  Case cases[] = {
      {"no file", nullptr, d, 0},
      {"every limit",
       R"({"connectTimeoutMs":1500,"totalTimeoutMs":9000,"maxRedirects":2,"maxTextBytes":100,"maxImageBytes":2000})",
       all, 0},
      {"bad values keep their defaults",
       R"({"comment":"x","connectTimeoutMs":0,"totalTimeoutMs":"fast","maxRedirects":0,"maxTextBytes":-5,"maxImageBytes":4096,"retries":3})",
       some, 4},
      {"not JSON", "{ nope", d, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(assets + "/config/web.json");
    if (c.file) writeFile(assets + "/config/web.json", c.file);
    errors.clear();
    startEngine();
    const tc::WebLimits& l = WebRequests::get().limits();
    EXPECT_EQ(l.connectTimeoutMs, c.expected.connectTimeoutMs);
    EXPECT_EQ(l.totalTimeoutMs, c.expected.totalTimeoutMs);
    EXPECT_EQ(l.maxRedirects, c.expected.maxRedirects);
    EXPECT_EQ(l.maxTextBytes, c.expected.maxTextBytes);
    EXPECT_EQ(l.maxImageBytes, c.expected.maxImageBytes);
    EXPECT_EQ(static_cast<int>(errors.size()), c.errorLines);
    engine.reset();
  }
}

TEST_F(WebRequestTest, ConfiguredLimitsApply) {
  writeConfig("web", {{"maxRedirects", 1}, {"maxTextBytes", 7}, {"totalTimeoutMs", 5000}});
  startEngine();
  WebRequest hops = WebRequest::getText(server.url("/hop/2"));
  WebRequest longText = WebRequest::getText(server.url("/hello"));
  (void)hops.send();
  (void)longText.send();
  ASSERT_TRUE(pumpUntil([&] { return hops.isDone() && longText.isDone(); }));
  EXPECT_NE(hops.error().find("more than 1 redirects"), std::string::npos) << hops.error();
  EXPECT_NE(longText.error().find("over the cap of 7 bytes"), std::string::npos) << longText.error();
}

// A transfer nobody waits for any more is stopped: the peer sees its connection closed.
TEST_F(WebRequestTest, DroppedRequestsStopTheirTransfers) {
  enum class How { DropTheRequest, DestroyTheRoutineOwner, AbortTheRequest, DestroyTheEngine };
  struct Case {
    const char* what;
    How how;
  } cases[] = {
      {"request dropped", How::DropTheRequest},
      {"routine owner destroyed", How::DestroyTheRoutineOwner},
      {"request aborted", How::AbortTheRequest},
      {"engine destroyed", How::DestroyTheEngine},
  };
  writeConfig("web", {{"totalTimeoutMs", 600000}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SilentListener silent;
    startEngine();
    auto www = std::make_unique<WebRequest>(WebRequest::getText(silent.url("/never")));
    tc::SceneObject* owner = nullptr;
    if (c.how == How::DestroyTheRoutineOwner) {
      owner = engine->createObject("hanging");
      owner->add<HangingProbe>()->url = silent.url("/never");
    } else {
      (void)www->send();
    }
    tick(2);  // a request sent during a frame goes out in the next one
    ASSERT_TRUE(silent.acceptWithin(10));
    switch (c.how) {
      case How::DropTheRequest:
        www.reset();
        break;
      case How::DestroyTheRoutineOwner:
        engine->destroy(owner);
        break;
      case How::AbortTheRequest:
        www->abort();
        EXPECT_TRUE(www->isDone());
        EXPECT_TRUE(www->isNetworkError());
        break;
      case How::DestroyTheEngine:
        engine.reset();
        EXPECT_FALSE(WebRequests::exists());
        break;
    }
    if (engine) {
      tick(2);  // a routine whose owner went is let go on the next frame
      EXPECT_EQ(WebRequests::get().pending(), 0u);
    }
    EXPECT_TRUE(silent.peerClosesWithin(10));
    www.reset();
    engine.reset();
  }
}

// The service belongs to the engine's main-thread hand-off, not to a scene:
// a transfer under way outlives a scene change, and no object stands for it.
TEST_F(WebRequestTest, ATransferOutlivesASceneChange) {
  writeScene("empty", {{"objects", json::array()}});
  startEngine();
  WebRequest www = WebRequest::getText(server.url("/hello"));
  (void)www.send();
  EXPECT_EQ(engine->objectCount(), 0u);
  engine->loadSceneNow("empty");
  ASSERT_TRUE(pumpUntil([&] { return www.isDone(); }));
  EXPECT_EQ(www.text(), "hi there");
}

}  // namespace

namespace {

TEST(AddressForLog, HidesCredentialsAndLeavesOtherAddressesAlone) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://user:secret@127.0.0.1:8080/a.png", "http://***@127.0.0.1:8080/a.png"},
      {"https://token@example.invalid/x?y=1", "https://***@example.invalid/x?y=1"},
      {"http://127.0.0.1:8080/path@with-at", "http://127.0.0.1:8080/path@with-at"},
      {"http://127.0.0.1/", "http://127.0.0.1/"},
      {"not a url", "not a url"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(tc::addressForLog(c.in), c.out) << c.in;
}

}  // namespace
