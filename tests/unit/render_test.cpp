// What the renderer draws, read back from headless screenshots (the off-screen
// view needs no display): drawing order, fills, mirroring, pressed buttons and
// a small scene checked at a few points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/input.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace {

using nlohmann::json;

// Draws small scenes and compares single pixels with expected colours. A test builds scene JSON
// with the fixture's camera, canvas and image helpers, load runs it for one tick, and shoot writes
// a PNG and reads it back as a Shot. Points are mostly given in canvas units from the centre of
// the 1920 x 1080 picture, and near compares a colour within a tolerance. The last tests leave
// screenshots aside and count how often the texture cache rasterises a sprite, and check its size
// buckets.
struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

::testing::AssertionResult near(const Rgb& found, const Rgb& want, int tolerance = 10) {
  // Each channel is compared on its own and the limit is included: with 10, a red of 245 matches
  // 255 and 244 does not.
  if (std::abs(found.r - want.r) <= tolerance && std::abs(found.g - want.g) <= tolerance &&
      std::abs(found.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "found " << found << ", expected " << want;
}

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// A screenshot as pixels, addressed in canvas units (centre origin, y up).
class Shot {
 public:
  // Takes over the surface it is given and frees it after the conversion. RGBA32 puts the bytes in
  // r, g, b, a order on any platform, which pixel relies on.
  explicit Shot(SDL_Surface* s) : s_(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) { SDL_FreeSurface(s); }
  ~Shot() { SDL_FreeSurface(s_); }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  Rgb pixel(int x, int y) const {
    // Rows are pitch bytes apart, which can be more than width times 4. The coordinates are not
    // checked, so they must lie inside the picture.
    const Uint8* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // In a 1920 x 1080 shot, (20, 0) reads pixel (980, 540) and (0, 324) reads (960, 216).
  Rgb at(float cx, float cy) const { return pixel(static_cast<int>(s_->w / 2 + cx), static_cast<int>(s_->h / 2 - cy)); }

 private:
  SDL_Surface* s_;
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerEngineTypes();
    // The screen state is global, so it is set back to its defaults before each test.
    tc::screen() = tc::Screen{};
    tc::EngineConfig config;
    config.assetsDir = std::string(TC_TEST_FIXTURES) + "/render";
    engine_ = std::make_unique<tc::Engine>(config);
    // The process id keeps test processes that run side by side from overwriting each other's
    // picture.
    file_ = (std::filesystem::temp_directory_path() / ("tc-render-" + std::to_string(getpid()) + ".png")).string();
  }
  void TearDown() override {
    // The view was created from the engine, so it is released first.
    view_.reset();
    engine_.reset();
    std::filesystem::remove(file_);
  }

  tc::Engine& eng() { return *engine_; }
  void load(const json& scene) {
    eng().addSceneData("test.json", scene);
    eng().tick(1.0 / 60);
  }
  std::unique_ptr<Shot> shoot() {
    std::string error;
    // The view is made on the first shot and kept, so shots taken before and after a change come
    // from the same one. On failure the cause is already recorded and null is returned, which
    // callers must assert against.
    if (!view_) view_ = tc::OffscreenView::create(eng(), error);
    EXPECT_TRUE(view_) << error;
    if (!view_) return nullptr;
    EXPECT_TRUE(view_->screenshot(file_, error)) << error;
    SDL_Surface* s = IMG_Load(file_.c_str());
    EXPECT_TRUE(s) << IMG_GetError();
    if (!s) return nullptr;
    return std::make_unique<Shot>(s);
  }

  // The white background is what the tests read as "nothing drawn here".
  static json camera() { return {{"name", "Main Camera"}, {"Camera", {{"backgroundColor", "#ffffff"}}}}; }
  static json canvas(const std::string& name, const std::string& layer, json children) {
    return {{"name", name}, {"Canvas", {{"sortingLayerName", layer}}}, {"children", std::move(children)}};
  }
  static json image(const std::string& name, const std::string& sprite, json pos, json size) {
    return {{"name", name}, {"pos", std::move(pos)}, {"size", std::move(size)}, {"Image", {{"sprite", sprite}}}};
  }

  std::unique_ptr<tc::Engine> engine_;
  std::unique_ptr<tc::OffscreenView> view_;
  std::string file_;
};

TEST_F(RenderTest, ScreenshotIsReferenceSizedAndClearsToTheCameraColour) {
  load({{"objects", {{{"name", "Main Camera"}, {"Camera", {{"backgroundColor", "#336699"}}}}}}});
  auto shot = shoot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 1920);
  EXPECT_EQ(shot->height(), 1080);
  EXPECT_TRUE(near(shot->pixel(0, 0), {0x33, 0x66, 0x99}, 2));
  // Together with (0, 0) this reads both ends of the diagonal, so the clear must reach the last
  // row and column.
  EXPECT_TRUE(near(shot->pixel(1919, 1079), {0x33, 0x66, 0x99}, 2));
}

TEST_F(RenderTest, HeldPieceOnTheDragLayerDrawsOverEverything) {
  // The held piece comes first in the hierarchy, so only its layer can lift it.
  load({{"objects",
         {camera(),
          {{"name", "held"},
           {"pos", {0.5, 0}},
           {"SpriteRenderer", {{"sprite", "blue"}, {"sortingLayerName", "dragObjects"}, {"size", {200, 200}}}}},
          {{"name", "counter"},
           {"SpriteRenderer",
            {{"sprite", "green"}, {"sortingLayerName", "Foreground"}, {"sortingOrder", 999}, {"size", {200, 200}}}}},
          canvas("Popup", "Popup", {image("panel", "red", {0, 0}, {200, 200})})}}});
  // A world unit is 108 canvas units, so the piece is centred at 54 and spans -46 to 154, while
  // the other two span -100 to 100. That puts 20 in all three, -80 in the popup and counter, and
  // 130 in the piece alone. The counter's order of 999 does not lift it over a higher layer.
  auto shot = shoot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->at(20, 0), kBlue)) << "where all three overlap";
  EXPECT_TRUE(near(shot->at(-80, 0), kRed)) << "the popup over the counter";
  EXPECT_TRUE(near(shot->at(130, 0), kBlue)) << "the piece alone";
}

TEST_F(RenderTest, HierarchyOrderDecidesWithinOneCanvas) {
  load({{"objects",
         {camera(),
          canvas("Canvas", "UI",
                 {image("below", "red", {0, 0}, {200, 200}), image("above", "green", {100, 0}, {200, 200})})}}});
  auto shot = shoot();
  ASSERT_TRUE(shot);
  // The images cover -100 to 100 and 0 to 200, so 50 lies in both and the later sibling wins.
  EXPECT_TRUE(near(shot->at(50, 0), kGreen));
  EXPECT_TRUE(near(shot->at(-50, 0), kRed));
}

// The image spans -200 to 200 across and -100 to 100 up, so a half fill cuts it at 0 and the tests
// sample 10 units on either side. Origin 0 is the left or the bottom and 1 the right or the top;
// for Radial360, 0 is the bottom and 2 the top.
class FillTest : public RenderTest {
 protected:
  // A red 400 x 200 image at the centre, filled by amount along method from origin.
  std::unique_ptr<Shot> filled(float amount, const std::string& method, int origin, bool clockwise = true) {
    json img = image("bar", "red", {0, 0}, {400, 200});
    img["Image"]["fill"] = amount;
    img["Image"]["fillMethod"] = method;
    img["Image"]["fillOrigin"] = origin;
    img["Image"]["fillClockwise"] = clockwise;
    load({{"objects", {camera(), canvas("Canvas", "UI", {img})}}});
    return shoot();
  }
};

TEST_F(FillTest, HorizontalFromTheLeft) {
  auto empty = filled(0, "Horizontal", 0);
  ASSERT_TRUE(empty);
  // An amount of 0 draws nothing at all, not the whole image.
  EXPECT_TRUE(near(empty->at(-100, 0), kWhite));
  EXPECT_TRUE(near(empty->at(100, 0), kWhite));
}

TEST_F(FillTest, HorizontalHalfFromTheLeft) {
  auto half = filled(0.5f, "Horizontal", 0);
  ASSERT_TRUE(half);
  EXPECT_TRUE(near(half->at(-10, 0), kRed));
  EXPECT_TRUE(near(half->at(10, 0), kWhite));
  EXPECT_TRUE(near(half->at(-190, 0), kRed));
}

TEST_F(FillTest, HorizontalFull) {
  auto full = filled(1, "Horizontal", 0);
  ASSERT_TRUE(full);
  EXPECT_TRUE(near(full->at(-190, 0), kRed));
  EXPECT_TRUE(near(full->at(190, 0), kRed));
  // Ten units past the right edge at 200, so a full fill does not spill over.
  EXPECT_TRUE(near(full->at(210, 0), kWhite));
}

TEST_F(FillTest, HorizontalHalfFromTheRight) {
  auto half = filled(0.5f, "Horizontal", 1);
  ASSERT_TRUE(half);
  EXPECT_TRUE(near(half->at(-10, 0), kWhite));
  EXPECT_TRUE(near(half->at(10, 0), kRed));
}

TEST_F(FillTest, VerticalHalfFromTheBottom) {
  auto bottom = filled(0.5f, "Vertical", 0);
  ASSERT_TRUE(bottom);
  EXPECT_TRUE(near(bottom->at(0, -10), kRed));
  EXPECT_TRUE(near(bottom->at(0, 10), kWhite));
}

TEST_F(FillTest, VerticalHalfFromTheTop) {
  auto top = filled(0.5f, "Vertical", 1);
  ASSERT_TRUE(top);
  EXPECT_TRUE(near(top->at(0, -10), kWhite));
  EXPECT_TRUE(near(top->at(0, 10), kRed));
}

TEST_F(FillTest, RadialQuarterClockwiseFromTheTop) {
  auto quarter = filled(0.25f, "Radial360", 2);
  ASSERT_TRUE(quarter);
  EXPECT_TRUE(near(quarter->at(100, 50), kRed)) << "top right";
  EXPECT_TRUE(near(quarter->at(-100, 50), kWhite)) << "top left";
  EXPECT_TRUE(near(quarter->at(100, -50), kWhite)) << "bottom right";
  // The slice is cut from the whole rectangle, not from an ellipse inside it, so it reaches into
  // the corner.
  EXPECT_TRUE(near(quarter->at(190, 90), kRed)) << "the corner is inside the slice";
}

TEST_F(FillTest, RadialThreeQuartersAnticlockwiseFromTheBottom) {
  auto most = filled(0.75f, "Radial360", 0, false);
  ASSERT_TRUE(most);
  EXPECT_TRUE(near(most->at(100, -50), kRed)) << "bottom right";
  EXPECT_TRUE(near(most->at(100, 50), kRed)) << "top right";
  EXPECT_TRUE(near(most->at(-100, 50), kRed)) << "top left";
  // Going anticlockwise from the bottom, the fill passes bottom right, top right and top left,
  // which leaves this quarter.
  EXPECT_TRUE(near(most->at(-100, -50), kWhite)) << "bottom left stays empty";
}

TEST_F(RenderTest, NegativeXScaleSwapsTheSides) {
  // halves.svg is red on the left and blue on the right.
  json plain = image("plain", "halves", {0, 200}, {200, 100});
  json mirrored = image("mirrored", "halves", {0, -200}, {200, 100});
  mirrored["scale"] = {-1, 1};
  json sprite = {{"name", "sprite"}, {"pos", {-5, 0}}, {"scale", {-1, 1}}, {"SpriteRenderer", {{"sprite", "halves"}}}};
  json flipped = {{"name", "flipped"}, {"pos", {5, 0}}, {"SpriteRenderer", {{"sprite", "halves"}, {"flipX", true}}}};
  // The two world sprites stand at -5 and 5 units, which is -540 and 540 on the canvas. They sit
  // at height 0, clear of the images at 200 and -200.
  load({{"objects", {camera(), sprite, flipped, canvas("Canvas", "UI", {plain, mirrored})}}});
  auto shot = shoot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(near(shot->at(-50, 200), kRed));
  EXPECT_TRUE(near(shot->at(50, 200), kBlue));
  EXPECT_TRUE(near(shot->at(-50, -200), kBlue));
  EXPECT_TRUE(near(shot->at(50, -200), kRed));
  EXPECT_TRUE(near(shot->at(-540 - 50, 0), kBlue)) << "sprite with scale -1";
  EXPECT_TRUE(near(shot->at(-540 + 50, 0), kRed));
  EXPECT_TRUE(near(shot->at(540 - 50, 0), kBlue)) << "sprite with flipX";
  EXPECT_TRUE(near(shot->at(540 + 50, 0), kRed));
}

TEST_F(RenderTest, MirroredAndTurnedHalfWayIsUpsideDown) {
  // Scale -1 and 180 degrees: the sides come back, as a vertical flip.
  json img = image("img", "halves", {0, 0}, {200, 100});
  img["scale"] = {-1, 1};
  img["rot"] = 180;
  load({{"objects", {camera(), canvas("Canvas", "UI", {img})}}});
  auto shot = shoot();
  ASSERT_TRUE(shot);
  // The mirror takes the red side from -50 to 50 and the half turn brings it back to -50.
  EXPECT_TRUE(near(shot->at(-50, 0), kRed));
  EXPECT_TRUE(near(shot->at(50, 0), kBlue));
}

TEST_F(RenderTest, PressedButtonDrawsSmaller) {
  json button = image("button", "red", {0, 0}, {200, 200});
  button["Button"] = json::object();
  load({{"objects", {camera(), canvas("Canvas", "UI", {button})}}});
  auto before = shoot();
  ASSERT_TRUE(before);
  EXPECT_TRUE(near(before->at(97, 0), kRed));
  // The pointer is in screen pixels from the bottom-left, so (960, 540) is the canvas centre,
  // where the button is. The tick that follows lets the press take effect before the next shot.
  eng().input().pointerDown({960, 540});
  eng().tick(1.0 / 60);
  auto pressed = shoot();
  ASSERT_TRUE(pressed);
  // The half width shrinks from 100 to 95, so 97 falls outside while 90 stays inside.
  EXPECT_TRUE(near(pressed->at(97, 0), kWhite)) << "the edge moved in to 95";
  EXPECT_TRUE(near(pressed->at(90, 0), kRed));
  eng().input().pointerUp({960, 540});
  eng().tick(1.0 / 60);
  auto released = shoot();
  ASSERT_TRUE(released);
  EXPECT_TRUE(near(released->at(97, 0), kRed));
}

TEST_F(RenderTest, ScreenshotOfTheTestScene) {
  eng().loadSceneNow("screenshot");
  eng().tick(1.0 / 60);
  auto shot = shoot();
  ASSERT_TRUE(shot);
  // The band is wider than the canvas; y is up, so it is near the bottom.
  EXPECT_TRUE(near(shot->pixel(2, 990), kRed));
  EXPECT_TRUE(near(shot->pixel(1917, 990), kRed));
  // Row 990 is 450 canvas units below the centre and lies in the band; row 900, at 360 below, is
  // already above it.
  EXPECT_TRUE(near(shot->pixel(2, 900), kWhite));
  // A world sprite 3 units above the centre: 324 canvas units up.
  EXPECT_TRUE(near(shot->at(0, 324), kGreen));
  EXPECT_TRUE(near(shot->at(0, 324 + 45), kGreen));
  // The sprite reaches 50 units from its centre, so 45 is inside and 55 outside.
  EXPECT_TRUE(near(shot->at(0, 324 + 55), kWhite));
  // Turned 45 degrees at twice the size: a diamond, its bounding box's corners empty.
  EXPECT_TRUE(near(shot->at(-648, -324), kBlue));
  // A square 200 wide, turned 45 degrees, reaches about 141 along the axes, so 130 is inside. At
  // (90, 90) the two offsets add up to 180, past the slanted edge.
  EXPECT_TRUE(near(shot->at(-648 + 130, -324), kBlue));
  EXPECT_TRUE(near(shot->at(-648 + 90, -324 + 90), kWhite));
  // A red panel at half alpha over white.
  EXPECT_TRUE(near(shot->at(500, 0), {255, 128, 128}, 6));
  // The text: blue glyph pixels inside its box, none outside.
  int inkInside = 0, inkOutside = 0;
  // Scans 600 x 160 pixels around the 400 x 120 text box, so ink that leaves the box on any side
  // is counted apart.
  for (int y = 740 - 80; y < 740 + 80; ++y)
    for (int x = 960 - 300; x < 960 + 300; ++x) {
      Rgb c = shot->pixel(x, y);
      // Pixels where blue is blended with the white ground have too much red and green to count,
      // so the total is of solid ink.
      bool ink = c.b > 200 && c.r < 80 && c.g < 80;
      bool inside = x > 960 - 200 && x < 960 + 200 && y > 740 - 60 && y < 740 + 60;
      (inside ? inkInside : inkOutside) += ink ? 1 : 0;
    }
  EXPECT_GT(inkInside, 2000);
  EXPECT_EQ(inkOutside, 0);
  // A left-aligned yellow text with a black outline: it starts at the box's left edge (x -900).
  int outline = 0, fill = 0, leftOfBox = 0;
  for (int y = 140 - 60; y < 140 + 60; ++y)
    for (int x = 0; x < 700; ++x) {
      Rgb c = shot->pixel(x, y);
      // Near-black counts as outline and strong yellow as fill; blends of the two count as
      // neither.
      if (c.r < 40 && c.g < 40 && c.b < 40) {
        ++outline;
        // Canvas x -900 is pixel 60, and the outline may reach 2 pixels to the left of it.
        if (x < 60 - 2) ++leftOfBox;
      }
      if (c.r > 230 && c.g > 230 && c.b < 40) ++fill;
    }
  EXPECT_GT(outline, 500);
  EXPECT_GT(fill, 500);
  EXPECT_EQ(leftOfBox, 0);
}

// The texture cache, on a software renderer: scale tweens reuse buckets.
TEST_F(RenderTest, GrowingSpriteIsRasterisedOncePerBucket) {
  load({{"objects", {camera(), {{"name", "grow"}, {"SpriteRenderer", {{"sprite", "red"}}}}}}});
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_TRUE(sdl) << SDL_GetError();
  {
    // The inner block ends the Renderer, and with it its texture cache, before the SDL renderer
    // that it draws with is destroyed.
    tc::Renderer renderer(sdl, nullptr);
    tc::SceneObject* grow = eng().find("grow");
    // 100 to 164 pixels over 64 frames: 4 buckets of 16 and the first exact size.
    for (int i = 0; i <= 64; ++i) {
      float s = 1 + i / 100.0f;
      grow->setLocalScale({s, s, 1});
      renderer.draw(eng(), 1920, 1080);
    }
    // Sizes 101 to 164 round up to 112, 128, 144, 160 and 176. With the exact 100 of the first
    // frame that makes 6, against 65 draws.
    EXPECT_LE(renderer.textures().rasterisations(), 6);
    int before = renderer.textures().rasterisations();
    // At rest, it gets a texture of exactly its size after a few frames, once.
    for (int i = 0; i < 10; ++i) renderer.draw(eng(), 1920, 1080);
    // The resting size of 164 is not a bucket size, so one exact texture is made. The other draws
    // must reuse it, or the count would grow by more than one.
    EXPECT_EQ(renderer.textures().rasterisations(), before + 1);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

TEST(RenderBuckets, RoundUpToSixteenAndClamp) {
  EXPECT_EQ(tc::TextureCache::bucketFor(0.2f), 16);
  EXPECT_EQ(tc::TextureCache::bucketFor(100), 112);
  EXPECT_EQ(tc::TextureCache::bucketFor(112), 112);
  // Rounding is up, not to the nearest: 112 fits its bucket exactly, while 112.5 already needs
  // 128.
  EXPECT_EQ(tc::TextureCache::bucketFor(112.5f), 128);
  // Large sizes are held at 4096, so a sprite drawn bigger than that shares the top bucket.
  EXPECT_EQ(tc::TextureCache::bucketFor(9000), 4096);
}

}  // namespace
