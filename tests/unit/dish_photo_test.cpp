// Each kitchen, played by its own script, leaves one photo of its dish: taken
// through the real renderer off-screen (as a headless run takes it), cropped
// to the dish's objects (not blank, not the whole screen), the dish as the
// frame shows it, and what the child chose in it: two different choices give
// two different photos.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ads_fixture.h"
#include "test_engine.h"
#include "frame/tap_to_carry.h"
#include "platform/assets.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/photo_camera.h"
#include "platform/photos.h"
#include "platform/ui.h"
#include "platform/window/window.h"

namespace {

namespace fs = std::filesystem;

using tctest::readFile;

// RGB pixels, top row first.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

Pixels pixelsOf(SDL_Surface* s) {
  Pixels p;
  if (!s) return p;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  p.w = c->w;
  p.h = c->h;
  p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
  for (int y = 0; y < p.h; ++y)
    std::memcpy(&p.rgb[static_cast<size_t>(y) * p.w * 3], static_cast<uint8_t*>(c->pixels) + y * c->pitch, p.w * 3);
  SDL_FreeSurface(c);
  return p;
}

Pixels loadPng(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  Pixels p = pixelsOf(s);
  if (s) SDL_FreeSurface(s);
  return p;
}

int distance(const uint8_t* a, const uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

struct Kitchen {
  const char* dish;
  const char* scene;
  const char* script;
  const char* object;  // the dish's object the photo is of
  bool onScreenAsTaken;  // nothing else covers the dish on the screen at that frame
};

const Kitchen kKitchens[] = {
    {"burger", "burgerScene", "burger_kitchen.tcs", "burgerPlate", true},
    {"cake", "CakeScene", "cake_kitchen.tcs", "cake_plate", true},
    // The till opens over the cup in the frame the cup's photo is taken.
    {"icecream", "IceCream", "icecream_kitchen.tcs", "1", false},
    {"pizza", "PizzaScene", "pizza_kitchen.tcs", "bakedPizza", true},
};

// One photo as the developer gave it, with the whole frame it was taken in.
struct Taken {
  tc::PhotoPicture picture;
  Pixels photo, frame;
  SDL_Rect dishRect{};  // the dish's objects on the frame, in pixels
};

class DishPhotoTest : public adstest::AdsTest {
 protected:
  void TearDown() override {
    if (engine) engine->photoCamera().setDeveloper({});
    view.reset();
    AdsTest::TearDown();
  }

  // Plays the kitchen's own script up to the dish's photo, with some of its
  // lines written otherwise (another choice), in a headless run's set-up.
  std::vector<Taken> play(const Kitchen& k, const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    // A new run of the game on an empty data dir, with the ad services that never fill.
    view.reset();
    services.reset();
    engine.reset();
    tc::admobManager::resetProcessState();
    fs::remove_all(dir);
    fs::create_directories(dir);
    makeEngine();
    startAds(adstest::json::parse(readFile(std::string(TC_BUILD_ASSETS_DIR) + "/config/ads_profiles/quiet.json")));
    tc::installTapToCarry(*engine);
    std::vector<Taken> taken;
    engine->photoCamera().setDeveloper([&](const tc::PhotoRequest& r) {
      std::string error;
      if (!view) view = tc::OffscreenView::create(*engine, error);
      EXPECT_TRUE(view) << error;
      Taken t;
      t.picture = view->photo(r);
      // The frame as it would show without the camera's flash over it.
      std::string shot = dir + "/frame.png";
      tc::SceneObject* flash = engine->find("flash");
      if (flash) flash->setActive(false);
      EXPECT_TRUE(view->screenshot(shot, error)) << error;
      if (flash) flash->setActive(true);
      t.frame = loadPng(shot);
      t.photo = pixelsOf(t.picture.pixels.get());
      t.dishRect = dishRect(k.object);
      taken.push_back(std::move(t));
      return taken.back().picture;
    });
    std::string text = readFile(std::string(TC_TEST_FIXTURES) + "/../scripts/" + k.script);
    for (auto& [from, to] : changes) {
      size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << k.script << " has no line " << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    // Up to the photo: what comes after is the kitchen's own business.
    size_t end = text.find("expect photos == 1");
    EXPECT_NE(end, std::string::npos) << k.script << " checks no photo";
    text = text.substr(0, text.find('\n', end) + 1);
    engine->loadSceneNow(k.scene);
    tc::ScriptRunner runner(*engine, k.script);
    EXPECT_EQ(runner.run(tc::script::parse(text, k.script)), 0) << runner.failure();
    engine->photoCamera().setDeveloper({});
    return taken;
  }

  // The pixels the dish's drawn pictures cover on a reference-sized frame.
  SDL_Rect dishRect(const char* name) {
    tc::SceneObject* root = engine->find(name);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::vector<tc::SceneObject*> todo{root};
    while (!todo.empty()) {
      tc::SceneObject* o = todo.back();
      todo.pop_back();
      if (!o || !o->activeSelf() || o->name == "starTrail" || o->name == "cutter") continue;
      for (tc::SceneObject* c : o->children()) todo.push_back(c);
      auto* img = o->get<tc::Image>();
      if (!img || !img->sprite || img->color.a * tc::groupAlphaOf(*o) < 0.5f) continue;
      tc::Affine m = o->worldMatrix();
      tc::Vec2 h = o->size() * 0.5f;
      for (tc::Vec2 c : {tc::Vec2{-h.x, -h.y}, tc::Vec2{h.x, -h.y}, tc::Vec2{h.x, h.y}, tc::Vec2{-h.x, h.y}}) {
        tc::Vec2 w = m.apply(c) * tc::kCanvasUnitsPerWorldUnit;
        x0 = std::min(x0, 960 + w.x), x1 = std::max(x1, 960 + w.x);
        y0 = std::min(y0, 540 - w.y), y1 = std::max(y1, 540 - w.y);
      }
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  }

  std::unique_ptr<tc::OffscreenView> view;
};

double overlap(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect i;
  if (!SDL_IntersectRect(&a, &b, &i)) return 0;
  double u = double(a.w) * a.h + double(b.w) * b.h - double(i.w) * i.h;
  return double(i.w) * i.h / u;
}

TEST_F(DishPhotoTest, EachKitchenLeavesOnePhotoOfItsDishAsTheScreenShowsIt) {
  for (const Kitchen& k : kKitchens) {
    SCOPED_TRACE(k.dish);
    std::vector<Taken> taken = play(k);
    ASSERT_EQ(taken.size(), 1u);
    const Taken& t = taken[0];
    ASSERT_TRUE(t.picture.pixels) << t.picture.error;

    // Kept, and the file is the picture.
    ASSERT_EQ(engine->photos().count(), 1u);
    const tc::Photo& kept = engine->photos().photos().front();
    EXPECT_EQ(kept.dish, k.dish);
    Pixels file = loadPng(engine->photos().pathOf(kept));
    ASSERT_EQ(file.w, t.photo.w);
    ASSERT_EQ(file.h, t.photo.h);
    EXPECT_EQ(file.rgb, t.photo.rgb);

    // Not the whole screen: the dish's objects, with a small margin.
    const SDL_Rect& crop = t.picture.crop;
    EXPECT_EQ(t.photo.w, crop.w);
    EXPECT_LT(double(crop.w) * crop.h, 0.4 * 1920 * 1080);
    EXPECT_GT(overlap(crop, t.dishRect), 0.6) << "the photo at " << crop.x << "," << crop.y << " " << crop.w << "x"
                                              << crop.h << ", the dish at " << t.dishRect.x << "," << t.dishRect.y
                                              << " " << t.dishRect.w << "x" << t.dishRect.h;

    // Not blank: the dish covers much of it, in many colours.
    const uint8_t paper[3] = {255, 248, 236};
    size_t dishPixels = 0, same = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < t.photo.h; ++y)
      for (int x = 0; x < t.photo.w; ++x) {
        const uint8_t* p = t.photo.at(x, y);
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        if (distance(p, paper) <= 12) continue;
        ++dishPixels;
        if (k.onScreenAsTaken && distance(p, t.frame.at(crop.x + x, crop.y + y)) <= 24) ++same;
      }
    size_t all = static_cast<size_t>(t.photo.w) * t.photo.h;
    EXPECT_GT(dishPixels, all / 4);
    EXPECT_GT(colours.size(), 50u);
    // The dish as the frame showed it, pixel for pixel, but for what lies over it there (a star running past).
    if (k.onScreenAsTaken) {
      EXPECT_GT(same, dishPixels * 9 / 10) << same << " of " << dishPixels;
    }
  }
}

// Pixels that differ clearly where two photos overlap, centred on each other.
size_t differing(const Pixels& a, const Pixels& b) {
  int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
  size_t n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (distance(a.at(x + (a.w - w) / 2, y + (a.h - h) / 2), b.at(x + (b.w - w) / 2, y + (b.h - h) / 2)) > 40) ++n;
  return n;
}

// What the child chose is in the photo: the same kitchen with another choice
// gives another photo (and the same choices the same photo).
TEST_F(DishPhotoTest, AnotherChoiceGivesAnotherPhoto) {
  struct Variant {
    const Kitchen& kitchen;
    std::vector<std::pair<std::string, std::string>> changes;
  } variants[] = {
      {kKitchens[0], {}},  // the same choices again
      {kKitchens[0], {{"click \"mozzarellaBtn\"\nexpect active \"mozzarellaBtn\"#0\nexpect inactive \"cheddarBtn\"#0\n", ""}}},
      {kKitchens[1], {{"click \"grid3\"#1", "click \"grid3\"#3"}, {"click \"grid6\"#3", "click \"grid6\"#1"}}},
      {kKitchens[2], {{"click \"toffee3\"", "click \"toffee1\""}}},
  };
  std::map<std::string, Pixels> base;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.kitchen.dish);
    if (!base.count(v.kitchen.dish)) {
      std::vector<Taken> one = play(v.kitchen);
      ASSERT_EQ(one.size(), 1u);
      base[v.kitchen.dish] = one[0].photo;
    }
    std::vector<Taken> other = play(v.kitchen, v.changes);
    ASSERT_EQ(other.size(), 1u);
    const Pixels &a = base[v.kitchen.dish], &b = other[0].photo;
    ASSERT_GT(a.w, 0);
    ASSERT_GT(b.w, 0);
    size_t overlapping = static_cast<size_t>(std::min(a.w, b.w)) * std::min(a.h, b.h), n = differing(a, b);
    if (v.changes.empty()) {
      EXPECT_EQ(n, 0u) << "the same dish, the same photo";
    } else {
      // The cheese alone is about a thirtieth of the burger's photo.
      EXPECT_GT(n, overlapping / 200) << n << " of " << overlapping << " pixels differ";
    }
  }
}

}  // namespace
