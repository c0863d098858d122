// Cross-promotion against a local HTTP server: the manager's downloads, the
// tiles that show what it has or fetch it themselves, "removeads", the status
// texts and their number parses, and opening a tile's link past the parental gate.
#include <atomic>

#include "crosspromo/cp_manager.h"
#include "crosspromo/load_cp.h"
#include "frame/parent_gate.h"
#include "platform/app_services.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/log_text.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "web_test_support.h"

namespace {

using namespace webtest;
using tc::cpManager;
using tc::LoadCp;
using tc::WebRequests;

// How many requests of one kind the server is answering at once, and the most ever.
struct InFlight {
  // Atomic because the server's handlers change these on its own threads while the test reads
  // them.
  std::atomic<int> now{0}, most{0};
  // Raises the peak without a lock. A failed exchange reloads m with the current peak, so the loop
  // ends either when n is stored or when another thread has already stored something as high.
  void enter() {
    int n = ++now;
    int m = most.load();
    while (n > m && !most.compare_exchange_weak(m, n)) {
    }
  }
  void leave() { --now; }
};

// Runs a local server with fixed routes and builds scene objects as JSON whose addresses point at
// it. A test loads a manager, tiles or both, pumps the engine until the answers are in, then
// checks the entries, the tiles and the server's record of requests.
class CrossPromoTest : public WebTest {
 protected:
  LocalServer server;
  // Kept apart because pictures and links are two lists: each must run one request at a time,
  // while the two may overlap each other.
  InFlight images, links;
  std::atomic<int> flakyCalls{0}, flakyLinkCalls{0};
  std::mutex bodyMu;
  // Read by a server thread, so it is changed under bodyMu as the bodies are.
  std::string adsStatus = "1.5";
  std::map<std::string, std::string> bodies;  // /body/<key>, under bodyMu: the server's threads read it

  void setBody(const std::string& key, const std::string& text) {
    std::lock_guard<std::mutex> lock(bodyMu);
    bodies[key] = text;
  }

  void SetUp() override {
    WebTest::SetUp();
    auto& h = server.http;
    // A short pause in each answer, so two requests of a list at once would overlap.
    h.Get(R"(/img/(\d+))", [this](const httplib::Request& req, auto& res) {
      images.enter();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      int n = std::stoi(req.matches[1]);
      // The size carries the index: picture 0 is 4 pixels wide and picture 2 is 6, so a test can
      // tell which picture ended up in which entry.
      res.set_content(pngBytes(4 + n, 4 + n, 40, 160, 90), "image/png");
      images.leave();
    });
    h.Get(R"(/link/(\d+))", [this](const httplib::Request& req, auto& res) {
      links.enter();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content("https://games.example/" + req.matches[1].str(), "text/plain");
      links.leave();
    });
    // Fails the first time only.
    h.Get("/flaky.png", [this](auto&, auto& res) {
      // The increment returns the old value, so only the first request sees 0 and gets the 503,
      // even if two arrive together.
      if (flakyCalls++ == 0)
        res.status = 503;
      else
        res.set_content(pngBytes(9, 9, 200, 80, 80), "image/png");
    });
    h.Get("/flaky-link", [this](auto&, auto& res) {
      if (flakyLinkCalls++ == 0)
        res.status = 503;
      else
        res.set_content("https://games.example/flaky", "text/plain");
    });
    // The answer succeeds and claims to be a PNG, so the failure can only come from decoding the
    // body.
    h.Get("/not-image", [](auto&, auto& res) { res.set_content("no picture here", "image/png"); });
    h.Get("/status/ads", [this](auto&, auto& res) {
      std::lock_guard<std::mutex> lock(bodyMu);
      res.set_content(adsStatus, "text/plain");
    });
    h.Get("/status/banner", [](auto&, auto& res) { res.set_content("banner on", "text/plain"); });
    h.Get(R"(/body/(\w+))", [this](const httplib::Request& req, auto& res) {
      std::lock_guard<std::mutex> lock(bodyMu);
      // A key that was never set gives an empty body, not an error, because the map's index
      // operator inserts an empty string.
      res.set_content(bodies[req.matches[1].str()], "text/plain");
    });
    // Started after all the routes are registered, so no request can arrive before its handler
    // exists.
    server.start();
    // Tiles and the manager together open more connections at once than the
    // test server's listen backlog holds; a dropped one is retried after a second.
    writeTestLimits(5000);
  }

  // The base fixture is torn down while the server still answers; the server stops last.
  void TearDown() override {
    WebTest::TearDown();
    server.stop();
  }

  json game(const std::string& image, const std::string& text) {
    return {{"name", "game"}, {"ImageUrl", server.url(image)}, {"TextUrl", server.url(text)}};
  }
  json threeGames() {
    return json::array({game("/img/0", "/link/0"), game("/img/1", "/link/1"), game("/img/2", "/link/2")});
  }
  // The status addresses are filled in even when backend is false, so a status request made by
  // mistake would show up in the server's counts.
  json manager(const json& games, bool backend = false) {
    return {{"name", "CrossPromo"},
            {"cpManager",
             {{"_links", games},
              {"isAdBackendCall", backend},
              {"AdsStatusLink", server.url("/status/ads")},
              {"bannerAdLink", server.url("/status/banner")}}}};
  }
  json panel() {
    return {{"name", "Canvas"}, {"Canvas", json::object()}, {"children", json::array({{{"use", "crosspromo_panel"}}})}};
  }
  // A canvas with tiles named like the panel's, one per index given.
  json tiles(const std::vector<int>& ids, const std::string& prefix = "tile_") {
    // Each tile starts in the state expectEmpty checks: image off, button not interactable, frame
    // hidden. The number in the name is the position in the list, while CpID is the value given,
    // so tiles({0}, "first_") makes first_0 showing entry 0. The button calls OpenLink on its
    // parent, where LoadCp sits.
    json children = json::array();
    for (size_t k = 0; k < ids.size(); ++k)
      children.push_back(json{
          {"name", prefix + std::to_string(k)},
          {"LoadCp", {{"CpID", ids[k]}, {"YourRawImage", "./picture"}}},
          {"children",
           json::array(
               {{{"name", "picture"},
                 {"Image", {{"enabled", false}}},
                 {"Button",
                  {{"interactable", false},
                   {"onClick", json::array({{{"target", ".."}, {"call", "LoadCp.OpenLink"}}})}}},
                 {"children",
                  json::array({{{"name", "frame"}, {"active", false}, {"Image", {{"raycastTarget", false}}}}})}}})}});
    // The prefix is part of the canvas's name too, so two sets of tiles can stand in one scene
    // without sharing names.
    return {{"name", "Canvas " + prefix}, {"Canvas", json::object()}, {"children", children}};
  }

  // Uses at(), so a wrong index throws instead of reading past the list. The manager must exist
  // already.
  tc::Links& entry(int i) { return cpManager::instance->_links.at(i); }
  // A grown-up taps the number the gate asks for.
  void passGate() {
    tc::ParentGate& gate = tc::ParentGate::get();
    // A failed ASSERT leaves only this helper; the test that called it goes on to its next line.
    ASSERT_TRUE(gate.shown());
    // Types the answer digit by digit: the character '7' minus '0' is key 7.
    for (char d : gate.answer()) gate.Key(d - '0');
    EXPECT_FALSE(gate.shown());
  }
  // True only when each entry has both its picture and its link. A list with an entry that fails
  // never gets there, so tests of failures must wait for something else; an empty list is done at
  // once.
  bool allDownloaded() {
    if (!cpManager::instance) return false;
    for (auto& l : cpManager::instance->_links)
      if (!l.CpTexture || l.Link.empty()) return false;
    return true;
  }
  // A service that does not exist yet counts as quiet, so this also holds before the first request
  // is made and does not by itself show that anything was fetched.
  bool quiet() { return !WebRequests::exists() || WebRequests::get().pending() == 0; }

  // Passing true includes inactive objects, which is how a tile hidden by removeads can still be
  // found and checked.
  tc::SceneObject* tileObject(const std::string& name) { return engine->find(name, true); }
  tc::SceneObject* picture(const std::string& tile) { return tileObject(tile)->findChild("picture"); }
  tc::Image* pictureImage(const std::string& tile) { return picture(tile)->get<tc::Image>(); }
  tc::Button* pictureButton(const std::string& tile) { return picture(tile)->get<tc::Button>(); }
  tc::SceneObject* frame(const std::string& tile) { return picture(tile)->findChild("frame"); }

  // Compares the sprite by pointer: the tile must show that very sprite, not one that merely looks
  // the same. The trace names the tile in any failure.
  void expectShowing(const std::string& tile, const tc::Sprite* sprite) {
    SCOPED_TRACE(tile);
    EXPECT_TRUE(pictureImage(tile)->enabled());
    EXPECT_EQ(pictureImage(tile)->sprite, sprite);
    EXPECT_TRUE(pictureButton(tile)->interactable);
    EXPECT_TRUE(frame(tile)->activeSelf());
  }
  // The exact opposite of expectShowing, except that the sprite itself is not looked at.
  void expectEmpty(const std::string& tile) {
    SCOPED_TRACE(tile);
    EXPECT_FALSE(pictureImage(tile)->enabled());
    EXPECT_FALSE(pictureButton(tile)->interactable);
    EXPECT_FALSE(frame(tile)->activeSelf());
  }
};

TEST_F(CrossPromoTest, ManagerDownloadsEveryPictureAndLinkInOrderOneAtATime) {
  startEngine();
  load({manager(threeGames())});
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  std::vector<std::string> imageOrder{"/img/0", "/img/1", "/img/2"}, linkOrder{"/link/0", "/link/1", "/link/2"};
  // Comparing the whole list checks the order and also that no path was asked for twice.
  EXPECT_EQ(server.hitsStartingWith("/img/"), imageOrder);
  EXPECT_EQ(server.hitsStartingWith("/link/"), linkOrder);
  // Each handler holds its request for 20 ms, so a second request sent before the first was
  // answered would have raised the peak to 2.
  EXPECT_EQ(images.most.load(), 1);
  EXPECT_EQ(links.most.load(), 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entry(i).CpTexture->size.x, 4 + i);
    EXPECT_EQ(entry(i).Link, "https://games.example/" + std::to_string(i));
    EXPECT_TRUE(debugHas(entry(i).Link));
  }
  // The status texts are fetched only when asked for.
  EXPECT_EQ(server.count("/status/ads") + server.count("/status/banner"), 0);
  // With the backend switch off the version is not read, and the number stays at zero.
  EXPECT_EQ(cpManager::instance->versionID, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CrossPromoTest, FailedEntriesStayEmptyAndTheListGoesOn) {
  // A port that refuses connections, so this link fails without any HTTP answer, unlike the
  // missing paths of the first entry.
  std::string refused = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/link";
  json games = json::array({game("/missing.png", "/missing"),
                            {{"name", "b"}, {"ImageUrl", server.url("/not-image")}, {"TextUrl", refused}},
                            game("/img/2", "/link/2")});
  startEngine();
  load({manager(games)});
  // Both lists are worked in order, so once the third entry is complete the first two have had
  // their turns.
  ASSERT_TRUE(pumpUntil([&] { return entry(2).CpTexture && !entry(2).Link.empty(); }));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entry(i).CpTexture, nullptr);
    EXPECT_EQ(entry(i).Link, "");
  }
  // Two missing paths, one body that is not a picture and one refused connection make four.
  EXPECT_EQ(debugContaining("web request failed").size(), 4u);
  EXPECT_FALSE(debugHas(""));  // a failed link writes no body line
  EXPECT_TRUE(errors.empty());
}

TEST_F(CrossPromoTest, ATileMadeAfterTheDownloadsShowsItsPictureWithoutARequest) {
  startEngine();
  load({manager(threeGames())});
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  // Taken once the downloads are finished, so any later rise would be a request made by a tile.
  size_t requests = server.hits().size();
  load({panel()});
  tick();
  for (int i = 0; i < 3; ++i) {
    std::string name = "tile_" + std::to_string(i);
    expectShowing(name, entry(i).CpTexture);
    EXPECT_EQ(tileObject(name)->get<LoadCp>()->link, entry(i).Link);
  }
  // Gives a late request time to reach the server before the count is compared.
  pumpFor(0.2);
  EXPECT_EQ(server.hits().size(), requests);
}

TEST_F(CrossPromoTest, ATileFetchesWhatTheManagerLacksAndSharesIt) {
  startEngine();
  // Both addresses fail on their first request, so the manager uses up the failures and leaves the
  // entry empty for the tile to fill.
  load({manager(json::array({game("/flaky.png", "/flaky-link")}))});
  // The manager's two tries fail and are not repeated.
  ASSERT_TRUE(pumpUntil([&] { return debugContaining("web request failed").size() == 2; }));
  EXPECT_EQ(entry(0).CpTexture, nullptr);
  load({tiles({0}, "first_")});
  expectEmpty("first_0");
  // Picture and link arrive separately, so both are waited for; checking after the first one could
  // find the other still missing.
  ASSERT_TRUE(pumpUntil([&] { return pictureImage("first_0")->enabled() && !entry(0).Link.empty(); }));
  expectShowing("first_0", entry(0).CpTexture);
  // Nine pixels wide is the picture of the second answer, so the entry was filled by the tile's
  // request.
  EXPECT_EQ(entry(0).CpTexture->size.x, 9);
  EXPECT_EQ(entry(0).Link, "https://games.example/flaky");
  // One failed request from the manager and one good one from the tile.
  EXPECT_EQ(server.count("/flaky.png"), 2);
  EXPECT_EQ(server.count("/flaky-link"), 2);
  // What that tile fetched serves the next tile at once.
  load({tiles({0}, "second_")});
  tick();
  expectShowing("second_0", entry(0).CpTexture);
  EXPECT_EQ(tileObject("second_0")->get<LoadCp>()->link, "https://games.example/flaky");
  pumpFor(0.2);
  EXPECT_EQ(server.count("/flaky.png"), 2);
  EXPECT_EQ(server.count("/flaky-link"), 2);
}

TEST_F(CrossPromoTest, AnEmptyListMakesNoRequestsAndTilesShowNothing) {
  startEngine();
  load({manager(json::array()), panel()});
  pumpFor(0.2);
  EXPECT_TRUE(server.hits().empty());
  for (const char* t : {"tile_0", "tile_1", "tile_2"}) expectEmpty(t);
  // One line for each of the panel's three tiles: an index outside the list is logged and not
  // treated as an error.
  EXPECT_EQ(debugContaining("no promoted game at index").size(), 3u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CrossPromoTest, RemoveAdsHidesEveryTileWhileTheManagerStillDownloads) {
  startEngine();
  // Set before the objects are loaded, so the tiles find it when they start.
  engine->prefs().setInt("removeads", 1);
  load({manager(threeGames()), panel()});
  tick();
  for (const char* t : {"tile_0", "tile_1", "tile_2"}) EXPECT_FALSE(tileObject(t)->activeSelf()) << t;
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  // Only the manager asked: one request per picture and per link.
  EXPECT_EQ(server.hitsStartingWith("/img/").size(), 3u);
  EXPECT_EQ(server.hitsStartingWith("/link/").size(), 3u);
}

TEST_F(CrossPromoTest, TheAdStatusIsStoredAndParsedWithoutStoppingAnythingElse) {
  struct Case {
    const char* what;
    std::string body;
    bool reachable;
    std::string stored;  // trimmed
    float number;
    bool parseFails;
  } cases[] = {
      {"a number", "1.5", true, "1.5", 1.5f, false},
      {"a number with blanks", " 2\n", true, "2", 2.0f, false},
      {"not a number", "abc", true, "abc", 0.0f, true},
      {"no answer", "", false, "", 0.0f, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The lock is held only for the assignment. A handler thread waits for the same mutex, so
      // holding it while pumping would block the answer.
      std::lock_guard<std::mutex> lock(bodyMu);
      adsStatus = c.body;
    }
    debug.clear();
    startEngine();
    json m = manager(json::array({game("/img/0", "/link/0")}), true);
    // No route has this path, so the case without an answer is a real failed request and leaves
    // the stored status empty.
    if (!c.reachable) m["cpManager"]["AdsStatusLink"] = server.url("/missing");
    load({m});
    // The banner text and the entry show that the rest went on whatever the ad status was. Waiting
    // for quiet makes sure the ad status request has ended too.
    ASSERT_TRUE(
        pumpUntil([&] { return cpManager::instance->getBannerStatus == "banner on" && allDownloaded() && quiet(); }));
    cpManager& cp = *cpManager::instance;
    EXPECT_EQ(cp.getAdsStatus, c.stored);
    EXPECT_EQ(cp.AdsVersionID, c.number);
    // Covers the failed case as well: its empty body still writes a line, while a failed link
    // writes none.
    EXPECT_TRUE(debugHas(tc::escapeForLog(c.body))) << "the body as it came, escaped";
    EXPECT_TRUE(debugHas("banner on"));
    // Checks both directions: the line must appear when the parse fails and must be absent when it
    // works.
    EXPECT_EQ(debugHas("cpManager: the ad status \"" + c.stored + "\" is not a decimal number"), c.parseFails);
    EXPECT_TRUE(errors.empty());
    // Ends this engine so that the next case starts with a new manager and nothing stored from
    // this one.
    engine.reset();
  }
}

TEST_F(CrossPromoTest, VersionIdIsTheApplicationVersionAsANumber) {
  struct Case {
    const char* version;
    bool backend;
    float expected;
    bool parseFails;
  } cases[] = {
      {"1.5", true, 1.5f, false}, {"7", true, 7.0f, false},  {"0.1.0", true, 0.0f, true},
      {"abc", true, 0.0f, true},  {"3", false, 0.0f, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.version);
    debug.clear();
    // The server outlives the cases and its counts keep growing, so each case compares against its
    // own starting count.
    int statusBefore = server.count("/status/ads");
    startEngine();
    // Set before the load because the manager turns the version into a number when it starts. With
    // the backend off, "3" stays 0 and writes no line, since no parse is tried.
    engine->app().setVersion(c.version);
    load({manager(json::array(), c.backend)});
    tick();
    EXPECT_EQ(cpManager::instance->versionID, c.expected);
    EXPECT_EQ(debugHas(std::string("cpManager: the application version \"") + c.version + "\" is not a decimal number"),
              c.parseFails);
    ASSERT_TRUE(pumpUntil([&] { return quiet(); }));
    EXPECT_EQ(server.count("/status/ads") - statusBefore, c.backend ? 1 : 0);
    engine.reset();
  }
}

TEST(CrossPromoParse, DecimalNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"1.5", true, 1.5f},    {"-2", true, -2.0f},     {"+3", true, 3.0f},     {".5", true, 0.5f}, {"4.", true, 4.0f},
      {"1e3", true, 1000.0f}, {" 7 \r\n", true, 7.0f}, {"0", true, 0.0f},      {"", false, 0},     {"   ", false, 0},
      {"abc", false, 0},      {"1.2.3", false, 0},     {"0x10", false, 0},     {"inf", false, 0},  {"nan", false, 0},
      {"1,5", false, 0},      {"1e999", false, 0},     {"2 apples", false, 0}, {"+", false, 0},    {".", false, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A starting value no case expects, which shows that a failed parse leaves the caller's number
    // untouched.
    float v = 42;
    EXPECT_EQ(cpManager::parseDecimal(c.text, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 42.0f);
  }
  // A status body may be any 64 KiB: a long run of digits once overflowed the
  // stack of the pattern matcher that checked it.
  float v = 42;
  // All digits, yet far beyond what a float can hold, so it is refused like 1e999. The zeros in
  // the next check are just as long but worth nothing, and the result is 0.5.
  EXPECT_FALSE(cpManager::parseDecimal(std::string(60000, '1'), v));
  EXPECT_TRUE(cpManager::parseDecimal(std::string(60000, '0') + ".5", v));
  EXPECT_EQ(v, 0.5f);
}

TEST_F(CrossPromoTest, PressingATileOpensItsEntrysLinkThroughTheUrlOpener) {
  struct Case {
    // Also the last part of the body's path, so it may hold only the word characters that the
    // route's pattern accepts.
    const char* key;
    std::string body;
    bool opens;
    std::string link;  // the body as used: without the blanks around it
  } cases[] = {
      {"https", "https://games.example/bakery", true, "https://games.example/bakery"},
      {"http", "http://games.example/pets", true, "http://games.example/pets"},
      {"store", "market://details?id=com.tinychefs.garden", true, "market://details?id=com.tinychefs.garden"},
      {"newline", "https://games.example/farm\n", true, "https://games.example/farm"},
      {"crlf", " \thttps://games.example/zoo\r\n", true, "https://games.example/zoo"},
      {"file", "file:///etc/passwd", false, "file:///etc/passwd"},
      {"script", "javascript:alert(1)", false, "javascript:alert(1)"},
      {"spaced", "https://games.example/a b", false, "https://games.example/a b"},
  };
  json games = json::array();
  std::vector<int> ids;
  for (size_t i = 0; i < std::size(cases); ++i) {
    setBody(cases[i].key, cases[i].body);
    // The cases share one picture because only the links differ; each link address returns that
    // case's body.
    games.push_back(game("/img/0", std::string("/body/") + cases[i].key));
    ids.push_back(static_cast<int>(i));
  }
  startEngine();
  load({manager(games)});
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  load({tiles(ids)});
  tick();
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto& c = cases[i];
    SCOPED_TRACE(c.key);
    std::string tile = "tile_" + std::to_string(i);
    // The entry's link is the one opened, whatever the tile's own field holds.
    tileObject(tile)->get<LoadCp>()->link = "https://elsewhere.example/";
    // Opened links pile up in one list over the cases, so each case measures from its own starting
    // length.
    size_t openedBefore = engine->app().openedUrls().size();
    pictureButton(tile)->click();
    EXPECT_TRUE(debugHas("link is " + c.link));
    EXPECT_EQ(engine->app().openedUrls().size(), openedBefore);  // not before the gate is passed
    // Refused links go through the gate as well: the check of the address comes only after the
    // grown-up's answer.
    passGate();
    auto& openedNow = engine->app().openedUrls();
    if (c.opens) {
      ASSERT_EQ(openedNow.size(), openedBefore + 1);
      EXPECT_EQ(openedNow.back(), c.link);
    } else {
      // The press ends with a log line and the list unchanged, for other schemes and for an
      // address with a blank inside.
      EXPECT_EQ(openedNow.size(), openedBefore);
      EXPECT_TRUE(debugHas("refused to open link: " + c.link));
    }
  }
}

// Bodies from a server are any bytes of any length: bytes that are not UTF-8
// and a long body reach the log as a short escaped excerpt, the trace stays
// JSON, and the downloads after them go on.
TEST_F(CrossPromoTest, HostileBodiesAreLoggedShortAndEscapedAndStopNothing) {
  // Two bytes that can never occur in UTF-8 and a control character, placed after a normal start.
  const std::string bytes = "https://games.example/\xff\xfe\x01";
  setBody("bytes", bytes);
  setBody("long", std::string(1000, 'a'));  // under the test limit of 1024
  std::string tracePath = data + "/trace.jsonl";
  startEngine();
  ASSERT_TRUE(engine->trace().open(tracePath));
  load(
      {manager(json::array({game("/img/0", "/body/bytes"), game("/img/1", "/body/long"), game("/img/2", "/link/2")}))});
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  EXPECT_EQ(entry(2).Link, "https://games.example/2");
  EXPECT_EQ(entry(0).Link, bytes) << "kept as it came; only the log escapes it";
  EXPECT_TRUE(debugHas("https://games.example/\\xFF\\xFE\\x01"));
  // The excerpt is the first 120 characters followed by the full length, so a long body is cut but
  // its size can still be seen.
  EXPECT_TRUE(debugHas(std::string(120, 'a') + "... (1000 bytes)"));
  // Closed before reading, so that lines still held in a buffer are in the file.
  engine->trace().close();
  std::ifstream in(tracePath);
  int lines = 0;
  // Parsing with exceptions turned off returns a discarded value for bad JSON, so each broken line
  // is reported and the loop goes on.
  for (std::string l; std::getline(in, l); ++lines) EXPECT_FALSE(json::parse(l, nullptr, false).is_discarded()) << l;
  // Without this an empty trace would pass, as the loop would have checked nothing.
  EXPECT_GT(lines, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CrossPromoTest, PressingATileWithoutALinkOpensNothing) {
  startEngine();
  load({manager(json::array({game("/img/0", "/missing")}))});
  // The picture alone is not enough: the link's request must have failed as well before the tile
  // is made.
  ASSERT_TRUE(pumpUntil([&] { return entry(0).CpTexture && quiet(); }));
  load({tiles({0})});
  ASSERT_TRUE(pumpUntil([&] { return quiet(); }));  // the tile's own try fails too
  // A missing link does not keep the picture back; the tile looks complete and its button can be
  // pressed.
  expectShowing("tile_0", entry(0).CpTexture);
  pictureButton("tile_0")->click();
  EXPECT_TRUE(debugHas("link is "));
  EXPECT_TRUE(engine->app().openedUrls().empty());
  // Nothing to open: no grown-up is asked for.
  EXPECT_EQ(engine->findObjectOfType<tc::ParentGate>(true), nullptr);
}

TEST_F(CrossPromoTest, TheGamesTemplatesAndConfigWireTheMenuTiles) {
  // The manager here comes from the template, so its list and addresses reach it through this
  // config file and not through the object's own JSON.
  writeConfig("crosspromo", {{"isAdBackendCall", false},
                             {"AdsStatusLink", server.url("/status/ads")},
                             {"bannerAdLink", server.url("/status/banner")},
                             {"_links", threeGames()}});
  startEngine();
  load({{{"use", "crosspromo_manager"}}, panel()});
  // Every tile the assertions read, and no request still on its way to change one.
  ASSERT_TRUE(pumpUntil([&] {
    return allDownloaded() && pictureImage("tile_0")->enabled() && pictureImage("tile_1")->enabled() &&
           pictureImage("tile_2")->enabled() && quiet();
  }));
  // The manager has to outlive a change of scene, so that what it downloaded still serves the next
  // scene's tiles.
  EXPECT_TRUE(cpManager::instance->object().isPersistent());
  // Tiles and manager fetched side by side here: whichever picture came last is
  // the entry's, and each tile shows its own copy.
  for (int i = 0; i < 3; ++i) {
    std::string tile = "tile_" + std::to_string(i);
    ASSERT_NE(pictureImage(tile)->sprite, nullptr);
    expectShowing(tile, pictureImage(tile)->sprite);
    // Sprites cannot be compared with the entry's here, so the width tells whether each tile got
    // its own picture: 4, 5 and 6.
    EXPECT_EQ(pictureImage(tile)->sprite->size.x, 4 + i);
  }
  pictureButton("tile_1")->click();
  EXPECT_TRUE(engine->app().openedUrls().empty());
  passGate();
  ASSERT_EQ(engine->app().openedUrls().size(), 1u);
  EXPECT_EQ(engine->app().openedUrls()[0], "https://games.example/1");
  EXPECT_TRUE(errors.empty());
}

// The menu's tiles as a player meets them, pressed through the real input path
// by a script: a tile leaves the game, so only a grown-up's right answer opens
// it, and then exactly its one link.
TEST_F(CrossPromoTest, AMenuTileOpensNothingUntilTheGateIsPassed) {
  writeConfig("crosspromo", {{"isAdBackendCall", false}, {"_links", threeGames()}});
  startEngine();
  load({{{"use", "crosspromo_manager"}}});
  engine->loadSceneNow("MainMenu");
  ASSERT_TRUE(pumpUntil([&] {
    // Both tiles the script presses, pictures and links: a link still on its way opens nothing.
    return pictureButton("tile_1")->interactable && pictureButton("tile_2")->interactable && !entry(1).Link.empty() &&
           !entry(2).Link.empty();
  }));
  tc::ScriptRunner runner(*engine, "tiles.tcs");
  // The first tile is pressed twice. Closing the gate opens nothing, and on the second press a
  // wrong answer keeps the gate up until the right one is given, so the tile opens its link once.
  auto script = tc::script::parse(R"(
click "tile_1"/picture
expect parent-gate-shown
expect timescale == 0
parent-gate close
expect not parent-gate-shown
click "tile_1"/picture
parent-gate fail
expect parent-gate-shown
parent-gate pass
expect not parent-gate-shown
expect log "opened link 1: https://games.example/1"
click "tile_2"/picture
parent-gate pass
expect log "opened link 2: https://games.example/2"
expect scene "MainMenu"
)",
                                  "tiles.tcs");
  // A result of 0 means that each line of the script held; otherwise failure() tells what went
  // wrong.
  ASSERT_EQ(runner.run(script), 0) << runner.failure();
  // The exact list shows that neither the closed gate nor the wrong answer opened anything.
  EXPECT_EQ(engine->app().openedUrls(),
            (std::vector<std::string>{"https://games.example/1", "https://games.example/2"}));
}

TEST_F(CrossPromoTest, ASecondManagerRemovesItselfAndTheFirstOneLivesOn) {
  // The next scene brings its own manager with a list of its own, whose paths no other manager
  // here asks for.
  writeScene("cp_next", {{"objects", json::array({manager(json::array({game("/img/7", "/link/7")}))})}});
  startEngine();
  load({manager(threeGames())});
  tick();
  // Kept to compare by pointer after the change of scene: the same object must still be the
  // instance.
  cpManager* first = cpManager::instance;
  engine->loadSceneNow("cp_next");
  ASSERT_TRUE(pumpUntil([&] { return allDownloaded(); }));
  EXPECT_EQ(cpManager::instance, first);
  EXPECT_EQ(engine->findObjectsOfType<cpManager>(true).size(), 1u);
  // The second manager is gone before it sends a single request.
  EXPECT_EQ(server.count("/img/7") + server.count("/link/7"), 0);
}

TEST_F(CrossPromoTest, ABrokenConfigKeepsTheObjectsValues) {
  struct Case {
    const char* what;
    const char* file;  // nullptr: no file
  } cases[] = {
      {"no file", nullptr},
      {"unknown key", R"({"links": []})"},
      {"games not a list", R"({"_links": {"name": "x"}})"},
      {"game with a number address", R"({"_links": [{"name": "x", "ImageUrl": 5}]})"},
      {"switch not a bool", R"({"isAdBackendCall": "yes", "_links": []})"},
      {"not JSON", "{"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before wrote, and for the first case makes sure that there is no file
    // at all.
    fs::remove(assets + "/config/crosspromo.json");
    if (c.file) writeFile(assets + "/config/crosspromo.json", c.file);
    errors.clear();
    startEngine();
    json m = manager(json::array({game("/img/0", "/link/0")}));
    // Names the config to read over the values given above, so those values are what must survive
    // when the file is bad.
    m["cpManager"]["config"] = "crosspromo";
    load({m});
    ASSERT_NE(cpManager::instance, nullptr);
    ASSERT_EQ(cpManager::instance->_links.size(), 1u);
    EXPECT_EQ(cpManager::instance->_links[0].ImageUrl, server.url("/img/0"));
    EXPECT_FALSE(cpManager::instance->isAdBackendCall);
    // Each bad file is reported exactly once, whatever is wrong with it, and the manager is still
    // usable.
    EXPECT_EQ(errors.size(), 1u);
    engine.reset();
  }
}

// The game's own set-up points at an address where nothing answers: it must
// cost nothing but debug-log lines.
TEST_F(CrossPromoTest, TheShippedSetUpStaysQuietOffline) {
  // Built here instead of by startEngine, because this test needs the game's own assets and not
  // the fixture's.
  engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, data, true, 1});
  // Fills the same two lists that the debug helpers and the error checks read.
  engine->trace().listen([this](const nlohmann::json& l) {
    if (l.value("kind", "") == "log") debug.push_back(l.value("text", ""));
    if (l.value("kind", "") == "error") errors.push_back(l.value("text", ""));
  });
  load({{{"use", "crosspromo_manager"}}, panel()});
  // Starts the objects and their requests; without it the wait for quiet could be over before
  // anything was sent.
  tick();
  ASSERT_TRUE(pumpUntil([&] { return quiet(); }));
  ASSERT_NE(cpManager::instance, nullptr);
  EXPECT_EQ(cpManager::instance->_links.size(), 3u);
  for (auto& l : cpManager::instance->_links) {
    EXPECT_EQ(l.CpTexture, nullptr);
    EXPECT_EQ(l.Link, "");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // address's beginning.
    EXPECT_EQ(l.ImageUrl.rfind("http://127.0.0.1:9/", 0), 0u);
  }
  for (const char* t : {"tile_0", "tile_1", "tile_2"}) expectEmpty(t);
  EXPECT_FALSE(debugContaining("web request failed: http://127.0.0.1:9/").empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
