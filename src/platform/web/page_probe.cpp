// What the page's test (or a developer at the browser's console) can ask the
// running game: the scene on screen, where an object or an ad button is, and
// a web request sent through the game's own web requests.
//   UTF8ToString(Module._tc_page_scene())
//   Module._tc_page_where(namePtr, xyPtr)   (two floats: pixels from the canvas's top left)
//   id = Module._tc_page_request(urlPtr, picture, capBytes, totalTimeoutMs, maxRedirects)
//   JSON.parse(UTF8ToString(Module._tc_page_request_state(id)))
//   Module._tc_page_pref_int(keyPtr, fallback)
//   JSON.parse(UTF8ToString(Module._tc_page_gate_keys()))   (the names to press, in
//     order, for the parental gate's right answer; [] while it asks nothing)
//   JSON.parse(UTF8ToString(Module._tc_page_controls()))
//     what a child can press now: [{name, x0, y0, x1, y1}] in pixels from the
//     canvas's top left (ad buttons named "ad:ID")
//   Module._tc_page_clear_colour()   0xRRGGBB: what shows where the scene draws nothing
//   Module._tc_page_photos()   (the photos the album keeps)
//   UTF8ToString(Module._tc_page_play(scenePtr, scriptPtr))   (loads the scene and
//     plays the script there through the headless runner's real input path, in
//     this page's frames' stead: "" when every expectation held, else the failure)
//
// It ships in the page players get, on purpose: make test-web plays that very
// page (its hashed code, service worker and manifest as served), and a second
// page built with the probe for the tests would leave the shipped one
// untested. Nothing here reaches past what the page itself may do: it reads
// the scene, positions, one stored number and the album's list, plays a script
// only when the console asks, through the input path a finger takes, and its
// requests are the page's own, under the browser's rules for it. The gate's
// right answer it gives is on the screen already for a grown-up to read; a
// child at a phone or tablet has no console to ask it.
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/overlay.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gate_probe.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/layout_check.h"
#include "platform/photos.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "platform/web_request.h"

namespace {

bool objectAt(const std::string& name, float* xy) {
  tc::Engine& e = tc::engine();
  tc::SceneObject* o = e.find(name, false);
  tc::Camera* cam = e.mainCamera();
  if (!o || !cam) return false;
  tc::Vec2 p = cam->worldToScreenPoint(o->position()).xy();
  xy[0] = p.x;
  xy[1] = static_cast<float>(tc::screen().height) - p.y;
  return true;
}

// An ad overlay button ("close", "consent:yes", ...): its centre.
bool adButtonAt(const std::string& id, float* xy) {
  float w = static_cast<float>(tc::screen().width), h = static_cast<float>(tc::screen().height);
  float s = std::min(w / tc::kReferenceWidth, h / tc::kReferenceHeight);
  for (const tc::AdOverlayBox& b : tc::adOverlay()) {
    if (b.button != id) continue;
    xy[0] = w * 0.5f + (b.x0 + b.x1) * 0.5f * s;
    xy[1] = h * 0.5f - (b.y0 + b.y1) * 0.5f * s;
    return true;
  }
  return false;
}

// Canvas units (centre origin, y up) to the canvas's pixels (top left origin).
nlohmann::json pixelBox(const std::string& name, float x0, float y0, float x1, float y1) {
  float w = static_cast<float>(tc::screen().width), h = static_cast<float>(tc::screen().height);
  float s = std::min(w / tc::kReferenceWidth, h / tc::kReferenceHeight);
  return {{"name", name},
          {"x0", w * 0.5f + x0 * s},
          {"y0", h * 0.5f - y1 * s},
          {"x1", w * 0.5f + x1 * s},
          {"y1", h * 0.5f - y0 * s}};
}

std::map<int, tc::WebRequest> gRequests;
int gNextRequest = 1;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tc_page_scene() {
  static std::string name;
  name = tc::engine().sceneName();
  return name.c_str();
}

// "ad:ID" names an ad button, anything else an active scene object. 0 when absent.
EMSCRIPTEN_KEEPALIVE int tc_page_where(const char* name, float* xy) {
  std::string n = name;
  return n.rfind("ad:", 0) == 0 ? adButtonAt(n.substr(3), xy) : objectAt(n, xy);
}

EMSCRIPTEN_KEEPALIVE const char* tc_page_gate_keys() {
  static std::string out;
  nlohmann::json names = nlohmann::json::array();
  if (auto* gate = tc::engine().findObjectOfType<tc::ParentGateProbe>())
    for (tc::SceneObject* o : gate->gatePresses(tc::GateAnswer::Right)) names.push_back(o->name);
  out = names.dump();
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int tc_page_photos() { return static_cast<int>(tc::engine().photos().count()); }

// A whole kitchen played at the runner's fixed step within one call: the page
// stands still meanwhile, and its frames go on from where the script left the game.
EMSCRIPTEN_KEEPALIVE const char* tc_page_play(const char* scene, const char* script) {
  static std::string out;
  try {
    auto commands = tc::script::parse(script, "page.tcs");
    tc::engine().loadSceneNow(scene);
    tc::ScriptRunner runner(tc::engine(), "page.tcs");
    out = runner.run(commands) == 0 ? "" : runner.failure();
  } catch (const std::exception& e) {
    out = e.what();
  }
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int tc_page_pref_int(const char* key, int fallback) {
  return tc::engine().prefs().getInt(key, fallback);
}

// While the ad services cover the game, only their buttons can be pressed.
EMSCRIPTEN_KEEPALIVE const char* tc_page_controls() {
  static std::string out;
  nlohmann::json list = nlohmann::json::array();
  for (const tc::AdOverlayBox& b : tc::adOverlay())
    if (!b.button.empty()) list.push_back(pixelBox("ad:" + b.button, b.x0, b.y0, b.x1, b.y1));
  if (!tc::adOverlayCoversGame())
    for (const tc::PressableArea& a : tc::pressableAreas(tc::engine()))
      list.push_back(pixelBox(a.name, a.rect.x0, a.rect.y0, a.rect.x1, a.rect.y1));
  out = list.dump();
  return out.c_str();
}

EMSCRIPTEN_KEEPALIVE int tc_page_clear_colour() {
  tc::Camera* cam = tc::engine().mainCamera();
  tc::Color c = cam ? cam->backgroundColor : tc::Color{0, 0, 0, 1};
  auto byte = [](float v) { return std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Sends a request with these limits (the game's own apply again afterwards).
EMSCRIPTEN_KEEPALIVE int tc_page_request(const char* url, int picture, double cap, double totalTimeoutMs,
                                         int maxRedirects) {
  tc::WebRequests& service = tc::WebRequests::get();
  tc::WebLimits saved = service.limits(), l = saved;
  (picture ? l.maxImageBytes : l.maxTextBytes) = static_cast<long>(cap);
  l.totalTimeoutMs = static_cast<long>(totalTimeoutMs);
  l.maxRedirects = maxRedirects;
  service.setLimits(l);
  tc::WebRequest r = picture ? tc::WebRequest::getTexture(url) : tc::WebRequest::getText(url);
  (void)r.send();
  service.setLimits(saved);
  int id = gNextRequest++;
  gRequests.emplace(id, std::move(r));
  return id;
}

// {"done":false} until it is done, then what the game would see of it.
EMSCRIPTEN_KEEPALIVE const char* tc_page_request_state(int id) {
  static std::string out;
  nlohmann::json j = {{"done", false}};
  auto it = gRequests.find(id);
  if (it != gRequests.end() && it->second.isDone()) {
    const tc::WebRequest& r = it->second;
    j = {{"done", true},       {"networkError", r.isNetworkError()}, {"code", r.responseCode()}, {"text", r.text()},
         {"error", r.error()}, {"picture", r.texture() != nullptr}};
  }
  out = j.dump();
  return out.c_str();
}
}
