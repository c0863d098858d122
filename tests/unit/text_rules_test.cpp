// Every text of the game, as the scene data and its prefabs declare it:
// - it says whom it is for ("reader": "child", "grown-up" or "developer"), and
//   each text a child needs in order to play carries a SpokenText with a voice
//   line for every text it shows;
// - it is at least 60 canvas units high (about 11 pt on a 6-inch phone), and
//   at least 4.5:1 against what is drawn right around its letters (its outline
//   where it has one, else what lies behind it), measured in a render of its
//   own scene by the real renderer.
// The ad services' own dialogs (the consent form, the full-screen ad's close
// button) are held to the same two figures.
//
// A new text: give it a "reader"; a child's text also gets a "SpokenText"
// whose lines name a voice clip for each text it shows (made in
// tools/make-sounds), and both need a size of 60 or more and a colour (or an
// outline) that stands out from its background.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_calling.h"
#include "ads_fixture.h"
#include "app/game_types.h"
#include "frame/parent_gate.h"
#include "frame/parents_corner.h"
#include "platform/ads/consent.h"
#include "platform/ads/overlay.h"
#include "platform/ads/runtime.h"
#include "platform/engine.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "platform/window/window.h"
#include "sound/spoken_text.h"

namespace {

using nlohmann::json;

constexpr float kMinHeight = 60;     // canvas units
constexpr double kMinContrast = 4.5;  // WCAG AA for body text


struct Rgb {
  int r = 0, g = 0, b = 0;
};

int diff(const Rgb& a, const Rgb& b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// WCAG relative luminance and contrast ratio.
double luminance(const Rgb& c) {
  auto lin = [](int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// A screenshot's pixels, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<Rgb> px;
  const Rgb& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

struct Box {
  int x0, y0, x1, y1;  // pixels, inclusive-exclusive
};

// How a text reads where it is drawn: the colour of its letters (the pixels
// at its fill colour) against the pixels two and three pixels out from them,
// which are its outline where it has one and its background where not. The
// figure is the contrast that nine in ten of those pixels reach (the rest are
// the soft edges of the letters). Pixels of the letters are those drawn at
// the fill colour that the render without the text does not have there.
struct Reading {
  double contrast = 0;
  int letterPixels = 0;
};

Reading read(const Picture& with, const Picture* without, Rgb fill, Box in) {
  in.x0 = std::max(in.x0, 0), in.y0 = std::max(in.y0, 0), in.x1 = std::min(in.x1, with.w),
  in.y1 = std::min(in.y1, with.h);
  Reading r;
  if (in.x0 >= in.x1 || in.y0 >= in.y1) return r;
  int w = in.x1 - in.x0, h = in.y1 - in.y0;
  std::vector<char> letter(static_cast<size_t>(w) * h, 0);
  double lum = 0;
  for (int y = in.y0; y < in.y1; ++y)
    for (int x = in.x0; x < in.x1; ++x) {
      const Rgb& c = with.at(x, y);
      bool drawn = !without || diff(c, without->at(x, y)) > 20;
      if (drawn && diff(c, fill) <= 48) {
        letter[static_cast<size_t>(y - in.y0) * w + (x - in.x0)] = 1;
        lum += luminance(c);
        ++r.letterPixels;
      }
    }
  if (r.letterPixels < 20) return r;
  lum /= r.letterPixels;
  // Chebyshev distance to the nearest letter pixel, up to 3 (two sweeps of a box dilation).
  auto dilate = [&](const std::vector<char>& m, int k) {
    std::vector<char> rows(m.size(), 0), out(m.size(), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (m[static_cast<size_t>(y) * w + x])
          for (int dx = std::max(0, x - k); dx <= std::min(w - 1, x + k); ++dx) rows[static_cast<size_t>(y) * w + dx] = 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rows[static_cast<size_t>(y) * w + x])
          for (int dy = std::max(0, y - k); dy <= std::min(h - 1, y + k); ++dy) out[static_cast<size_t>(dy) * w + x] = 1;
    return out;
  };
  std::vector<char> near1 = dilate(letter, 1), near3 = dilate(letter, 3);
  std::vector<double> ring;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      if (near3[i] && !near1[i]) ring.push_back(contrast(lum, luminance(with.at(in.x0 + x, in.y0 + y))));
    }
  if (ring.empty()) return r;
  std::sort(ring.begin(), ring.end());
  r.contrast = ring[ring.size() / 10];
  return r;
}

Rgb rgbOf(const tc::Color& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Renders the engine's frame through the real renderer, off screen, and reads it back.
class Camera {
 public:
  explicit Camera(tc::Engine& e)
      : file_((std::filesystem::temp_directory_path() /
               ("tc-text-" + std::to_string(getpid()) + "-" + std::to_string(counter_++) + ".png"))
                  .string()) {
    std::string error;
    view_ = tc::OffscreenView::create(e, error);
    EXPECT_TRUE(view_) << error;
  }
  ~Camera() { std::filesystem::remove(file_); }
  Picture shoot() {
    Picture p;
    std::string error;
    if (!view_ || !view_->screenshot(file_, error)) {
      ADD_FAILURE() << "no screenshot: " << error;
      return p;
    }
    SDL_Surface* raw = IMG_Load(file_.c_str());
    if (!raw) {
      ADD_FAILURE() << IMG_GetError();
      return p;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    p.w = s->w, p.h = s->h;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const Uint8* q = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        p.px[static_cast<size_t>(y) * p.w + x] = {q[0], q[1], q[2]};
      }
    SDL_FreeSurface(s);
    return p;
  }

 private:
  static inline int counter_ = 0;
  std::string file_;
  std::unique_ptr<tc::OffscreenView> view_;
};

// The height a text is drawn at, in canvas units (the reference canvas is one
// unit a pixel, 108 to a world unit).
float heightOf(const tc::Text& t) {
  return t.fontSize * t.object().worldMatrix().applyVector({0, 1}).length() * tc::kCanvasUnitsPerWorldUnit;
}

// Where a text is, in pixels of a reference-sized render: its box, with room
// for its outline (and no more, so what moves nearby is not taken for it).
Box screenBoxOf(const tc::Text& t, const Picture& p) {
  const tc::SceneObject& o = t.object();
  tc::Vec2 size = o.size();
  float pad = 0.35f * t.fontSize;
  tc::Affine m = o.worldMatrix();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      tc::Vec2 w = m.apply({sx * (size.x * 0.5f + pad), sy * (size.y * 0.5f + pad)});
      float cx = p.w * 0.5f + w.x * tc::kCanvasUnitsPerWorldUnit, cy = p.h * 0.5f - w.y * tc::kCanvasUnitsPerWorldUnit;
      x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
    }
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1) + 1, static_cast<int>(y1) + 1};
}

// A stand-in for a text the code writes when it shows (a digit typed, a
// note): lines of words filling the text's box.
std::string probeFor(const tc::Text& t) {
  tc::Vec2 size = t.object().size();
  int lines = std::max(1, static_cast<int>(size.y / (1.3f * t.fontSize)));
  int chars = std::max(1, static_cast<int>(size.x / (0.55f * t.fontSize)));
  std::string words = "Readable text for a grown-up reading this", line = words.substr(0, std::min<size_t>(chars, words.size()));
  std::string out;
  for (int i = 0; i < lines; ++i) out += (i ? "\n" : "") + line;
  return out;
}

struct Problem {
  std::string where, what;
};

// Each text of the engine's scene measured in turn: its ancestors shown (and
// put back after), the frame drawn with it and without it.
// The texts of the prefabs every scene carries (the settings popup, the
// parental gate) stand on their own opaque panels: each is measured in the
// first scene that has it (seen holds the paths done).
std::vector<Problem> measureTexts(tc::Engine& e, const std::string& scene, std::vector<std::string>* figures,
                                  std::set<std::string>& seen) {
  std::vector<Problem> problems;
  Camera camera(e);
  for (tc::Text* t : e.findObjectsOfType<tc::Text>(true)) {
    tc::SceneObject& o = t->object();
    if (!seen.insert(o.path() + "|" + t->text).second) continue;
    std::string where = scene + ": " + o.path();
    if (t->reader == tc::TextReader::Developer) continue;  // the developer's own tools, shown only with their flag
    float h = heightOf(*t);
    if (h < kMinHeight - 0.01f)
      problems.push_back({where, "is " + std::to_string(static_cast<int>(std::lround(h))) +
                                     " canvas units high; a text needs at least 60"});
    std::vector<std::pair<tc::SceneObject*, bool>> shown;
    for (tc::SceneObject* a = &o; a; a = a->parent())
      if (!a->activeSelf()) {
        shown.emplace_back(a, false);
        a->setActive(true);
      }
    std::string kept = t->text;
    if (t->text.empty()) t->text = probeFor(*t);
    // A panel shown pops in: measured once it stands still.
    for (int i = 0; i < (shown.empty() ? 1 : 45); ++i) e.tick(1.0 / 60);
    Picture with = camera.shoot();
    tc::Color color = t->color, outline = t->outlineColor;
    t->color.a = 0, t->outlineColor.a = 0;
    e.tick(1.0 / 60);
    Picture without = camera.shoot();
    t->color = color, t->outlineColor = outline, t->text = kept;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) it->first->setActive(it->second);
    e.tick(1.0 / 60);
    if (with.w == 0 || without.w == 0) continue;
    Reading r = read(with, &without, rgbOf(color), screenBoxOf(*t, with));
    if (figures) {
      char line[256];
      std::snprintf(line, sizeof line, "%-60s %5.0f units %5.2f:1", where.c_str(), h, r.contrast);
      figures->push_back(line);
    }
    if (r.letterPixels < 20)
      problems.push_back({where, "does not show in its scene (nothing is drawn at its colour)"});
    else if (r.contrast < kMinContrast)
      problems.push_back({where, "reads " + std::to_string(r.contrast).substr(0, 4) +
                                     ":1 against what is around its letters; a text needs 4.5:1"});
  }
  return problems;
}

std::vector<std::string> sceneNames() {
  std::ifstream in(std::string(TC_BUILD_ASSETS_DIR) + "/scenes/list.json");
  json list = json::parse(in);
  std::vector<std::string> names;
  for (auto& n : list["scenes"]) names.push_back(n.get<std::string>());
  return names;
}

std::unique_ptr<tc::Engine> sceneEngine(const std::string& name) {
  tc::registerAllTypes();
  tc::screen() = tc::Screen{};
  auto e = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  tc::ads::hide_bigBanner();
  e->loadSceneNow(name);
  EXPECT_EQ(e->sceneLoadError(), "") << name;
  for (int i = 0; i < 150; ++i) e->tick(1.0 / 60);
  // The parental gate is made on demand and kept for the run: asked once
  // here, so its texts are in the scene, with the question it really asks.
  if (auto* corner = e->findObjectOfType<tc::ParentsCorner>(true)) {
    corner->openCorner();
    tc::ParentGate& gate = tc::ParentGate::get();
    for (char d : gate.answer()) gate.Key(d - '0');
    for (int i = 0; i < 30; ++i) e->tick(1.0 / 60);
    // The corner wrote its texts as it opened; each is measured on its own below.
    corner->closeCorner();
    tc::ParentGate::ask(*corner, [] {});
    e->tick(1.0 / 60);
    tc::ParentGate::get().Close();  // its question stays written
    e->tick(1.0 / 60);
  }
  return e;
}

std::string join(const std::vector<Problem>& ps) {
  std::string all;
  for (auto& p : ps) all += "\n  " + p.where + " " + p.what;
  return all;
}

TEST(TextsOfTheGame, EachSaysWhomItIsForAndEachInstructionIsSpoken) {
  std::vector<Problem> problems;
  int instructions = 0;
  for (const std::string& name : sceneNames()) {
    auto e = sceneEngine(name);
    for (tc::Text* t : e->findObjectsOfType<tc::Text>(true)) {
      tc::SceneObject& o = t->object();
      std::string where = name + ": " + o.path() + " (\"" + t->text + "\")";
      auto* spoken = o.get<tc::SpokenText>();
      switch (t->reader) {
        case tc::TextReader::Unset:
          problems.push_back({where, "says not whom it is for: give its Text a \"reader\": \"child\" (an instruction "
                                     "a child needs in order to play, spoken by a SpokenText beside it), "
                                     "\"grown-up\" or \"developer\""});
          break;
        case tc::TextReader::Child:
          ++instructions;
          if (!spoken) {
            problems.push_back({where, "is a child's instruction with no voice: add a \"SpokenText\" whose lines give "
                                       "a voice clip for each text it shows"});
          } else {
            if (!t->text.empty() && !spoken->lineFor(t->text))
              problems.push_back({where, "has no voice line in its SpokenText"});
            for (auto& [line, clip] : spoken->lines)
              if (!clip || clip->name.rfind("voice/", 0) != 0)
                problems.push_back({where, "speaks \"" + line + "\" with a clip that is not a voice"});
          }
          break;
        default:
          if (spoken) problems.push_back({where, "is not a child's text but carries a SpokenText"});
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << join(problems);
  EXPECT_GE(instructions, 1) << "the ice cream's cup texts are a child's instructions";
}

TEST(TextsOfTheGame, EachIsLargeEnoughAndStandsOutFromWhatIsAroundIt) {
  std::vector<Problem> problems;
  std::vector<std::string> figures;
  std::set<std::string> seen;
  for (const std::string& name : sceneNames()) {
    auto e = sceneEngine(name);
    auto found = measureTexts(*e, name, &figures, seen);
    problems.insert(problems.end(), found.begin(), found.end());
    // A child's text shows each of its lines: each is measured.
    for (tc::SpokenText* s : e->findObjectsOfType<tc::SpokenText>(true)) {
      tc::Text* t = s->object().get<tc::Text>();
      if (!t) continue;
      std::string kept = t->text;
      for (auto& line : s->lines) {
        if (line.first == kept) continue;
        t->text = line.first;
        found = measureTexts(*e, name + " (\"" + line.first + "\")", &figures, seen);
        problems.insert(problems.end(), found.begin(), found.end());
      }
      t->text = kept;
    }
  }
  std::string all;
  for (auto& f : figures) all += "\n  " + f;
  std::cout << "texts measured:" << all << "\n";
  EXPECT_TRUE(problems.empty()) << join(problems);
}

// The ad services draw their own dialogs over the game: the consent form (its
// buttons share their look with the full-screen ad's close button).
class ServiceDialogTexts : public adstest::AdsTest {};

TEST_F(ServiceDialogTexts, AreLargeEnoughAndStandOutFromTheirButtons) {
  startAds({{"consent", {{"status", "required"}, {"latency", 0.1}}}});
  tc::screen() = tc::Screen{};
  load(json::array({{{"name", "Main Camera"}, {"Camera", {{"backgroundColor", "#ffffff"}}}}}));
  std::vector<Problem> problems;
  auto check = [&](const std::string& what) {
    Camera camera(*engine);
    Picture p = camera.shoot();
    ASSERT_GT(p.w, 0);
    for (const tc::AdOverlayBox& b : tc::adOverlay()) {
      if (b.text.empty() || b.text.rfind("TEST AD", 0) == 0) continue;  // an ad's own picture is the advertiser's
      std::string where = what + ": \"" + b.text.substr(0, b.text.find('\n')) + "\"";
      if (b.textSize < kMinHeight) problems.push_back({where, "is " + std::to_string(static_cast<int>(b.textSize)) + " canvas units high"});
      float inset = b.outlineWidth + 4;
      Box in{static_cast<int>(p.w / 2 + b.x0 + inset), static_cast<int>(p.h / 2 - b.y1 + inset),
             static_cast<int>(p.w / 2 + b.x1 - inset), static_cast<int>(p.h / 2 - b.y0 - inset)};
      Reading r = read(p, nullptr, rgbOf(b.textColor), in);
      std::cout << where << ": " << b.textSize << " units, " << r.contrast << ":1\n";
      if (r.letterPixels < 20 || r.contrast < kMinContrast)
        problems.push_back({where, "reads " + std::to_string(r.contrast).substr(0, 4) + ":1 against its box"});
    }
  };
  bool updated = false;
  tc::consent::ConsentInformation::update(
      {}, [&](std::optional<tc::consent::FormError>) { tc::AdRuntime::handOff([&] { updated = true; }); });
  tickUntil([&] { return updated; }, 60);
  std::shared_ptr<tc::consent::ConsentForm> form;
  tc::consent::ConsentForm::load(
      [&](std::shared_ptr<tc::consent::ConsentForm> f, std::optional<tc::consent::FormError>) {
        tc::AdRuntime::handOff([&form, f] { form = f; });
      });
  tickUntil([&] { return form != nullptr; }, 60);
  ASSERT_TRUE(form);
  form->show([](std::optional<tc::consent::FormError>) {});
  tick();
  ASSERT_TRUE(tc::adOverlayConsentFormShown());
  check("the consent form");
  EXPECT_TRUE(problems.empty()) << join(problems);
}

}  // namespace
