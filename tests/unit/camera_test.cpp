// The orthographic camera and the screen mapping.
#include "platform/camera.h"

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// Adds nothing to the base, but gives these tests their own suite name and ScreenFit a class to
// build on.
class CameraTest : public EngineTest {};

TEST_F(CameraTest, DefaultScreenHas108PixelsAWorldUnitWithYUp) {
  Camera* cam = addCamera()->get<Camera>();
  EXPECT_EQ(screen().width, 1920);
  EXPECT_EQ(screen().height, 1080);
  EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), 108);
  Vec3 s = cam->worldToScreenPoint({1, 2, 0});
  EXPECT_FLOAT_EQ(s.x, 960 + 108);
  EXPECT_FLOAT_EQ(s.y, 540 + 216);  // up from the bottom
  EXPECT_FLOAT_EQ(s.z, 10) << "the camera stands 10 in front of the scene";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripWithAMovedCamera) {
  SceneObject* o = addCamera();
  o->setLocalPosition({3, -1, -10});
  Camera* cam = o->get<Camera>();
  // The scale is half the screen's height over this size: 540 / 2.5 = 216, against 540 / 5 = 108
  // by default.
  cam->orthographicSize = 2.5f;  // zoomed in twice
  EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), 216);
  EXPECT_FLOAT_EQ(cam->worldToScreenPoint({3, -1, 0}).x, 960);
  // Relative to the camera the point is (1.5, 1.25), so it lands on pixel (1284, 810) before being
  // mapped back.
  Vec3 w = cam->screenToWorldPoint(cam->worldToScreenPoint({4.5f, 0.25f, 0}));
  EXPECT_NEAR(w.x, 4.5f, 1e-5);
  EXPECT_NEAR(w.y, 0.25f, 1e-5);
}

struct ScreenCase {
  int width, height;
  float pixelsPerUnit;
};
// GoogleTest finds this by its name and signature and prints the screen size in failures instead
// of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ScreenFit : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// The 16:9 area is fitted inside any screen; the scale follows the tighter side.
TEST_P(ScreenFit, ScalesByTheTighterSide) {
  screen() = Screen{GetParam().width, GetParam().height};
  Camera* cam = addCamera()->get<Camera>();
  EXPECT_FLOAT_EQ(cam->pixelsPerWorldUnit(), GetParam().pixelsPerUnit);
  EXPECT_FLOAT_EQ(screen().pixelsPerWorldUnit(), GetParam().pixelsPerUnit);
  Vec3 centre = cam->worldToScreenPoint({0, 0, 0});
  EXPECT_FLOAT_EQ(centre.x, GetParam().width / 2.0f);
  EXPECT_FLOAT_EQ(centre.y, GetParam().height / 2.0f);
}

// At 2400x1080 the width alone would allow 135, but the height holds it to 108. At 1920x1440 the
// height would allow 144 and the width gives 108. At 960x1080 the width halves the scale to 54.
INSTANTIATE_TEST_SUITE_P(Camera, ScreenFit,
                         ::testing::Values(ScreenCase{1920, 1080, 108}, ScreenCase{1280, 720, 72},
                                           ScreenCase{2400, 1080, 108}, ScreenCase{1920, 1440, 108},
                                           ScreenCase{960, 1080, 54}));

// Pins both rules: null while there is no camera at all, and an inactive camera is passed over
// although it was made first.
TEST_F(CameraTest, MainCameraIsTheFirstActiveOne) {
  EXPECT_EQ(eng().mainCamera(), nullptr);
  SceneObject* off = addCamera();
  off->setActive(false);
  SceneObject* on = addCamera();
  EXPECT_EQ(eng().mainCamera(), on->get<Camera>());
}

}  // namespace
