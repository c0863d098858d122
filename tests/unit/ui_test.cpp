// UI components: the image fill the progress bars rely on, canvases and groups.
#include "platform/ui.h"

#include <string>
#include <vector>

#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;

// Fills its image by rate per second of game time, as the game's bars do, and
// reports completion once.
class FillingBar : public Behaviour {
 public:
  float rate = 0.2f;
  int done = 0;
  double doneAt = -1;
  // Needs an Image on the same object. The early return once the fill reads 1 is what makes
  // completion count once: only the tick that starts below 1 and ends at 1 reaches the increment.
  void update() override {
    Image* img = object().get<Image>();
    if (img->fillAmount() >= 1) return;
    // The sum may step past 1 on the last tick; the bar relies on setFillAmount clamping it, so
    // the fill reads back as exactly 1.
    img->setFillAmount(img->fillAmount() + rate * engine().time().deltaTime);
    if (img->fillAmount() >= 1) {
      ++done;
      doneAt = engine().time().time;
    }
  }
  bool hasUpdate() const override { return true; }
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SetUp runs before every test in the process, so the registration has to tolerate being
    // repeated.
    tctest::registerOnce<FillingBar>("TFillingBar");
  }
};

struct ClampCase {
  float in, out;
};
// GoogleTest finds this by argument-dependent lookup and prints the parameter with it; without it
// a failing case would show as raw bytes.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.in; }

class FillClamp : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(FillClamp, ReadsBackClamped) {
  auto* img = eng().createObject("bar")->add<Image>();
  img->setFillAmount(GetParam().in);
  // Compared exactly, not nearly: 0.4f must come back untouched, and 1.0000001f, which rounds to
  // the first float above 1, must come back as 1.
  EXPECT_EQ(img->fillAmount(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Ui, FillClamp,
                         ::testing::Values(ClampCase{1.3f, 1}, ClampCase{-0.2f, 0}, ClampCase{0.4f, 0.4f},
                                           ClampCase{1, 1}, ClampCase{0, 0}, ClampCase{1.0000001f, 1}));

// The seconds are 1 / rate whatever the time scale, because the bar advances on scaled time: rate
// 0.2 takes 5 s of game time at scale 1 and at 0.5 alike.
struct FillCase {
  float rate;
  float timeScale;
  double seconds;  // of game time until full
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << "rate " << c.rate << " scale " << c.timeScale; }

class FillToTheEnd : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// The bar must reach exactly 1 (the clamp), so a completion test of ">= 1" fires,
// and only once, when the whole time has passed.
TEST_P(FillToTheEnd, ReachesExactlyOneAndCompletesOnce) {
  const FillCase& c = GetParam();
  eng().setTimeScale(c.timeScale);
  SceneObject* o = eng().createObject("bar");
  auto* img = o->add<Image>();
  img->setFillAmount(0);
  auto* bar = o->add<FillingBar>();
  bar->rate = c.rate;
  // The limit of 2000 leaves room for the slowest case, rate 0.2 at scale 0.5, which needs about
  // 600 ticks.
  int frames = tickUntil([&] { return bar->done > 0; }, 2000);
  // A tick is 1/60 s before scaling, so scale 2 gives 1/30 s of game time and the 2.5 s bar fills
  // in about 75 ticks. The tolerances below allow one tick either way, since adding up floats can
  // reach 1 slightly early or late.
  double frameGameTime = c.timeScale / 60.0;
  EXPECT_NEAR(frames, c.seconds / frameGameTime, 1.01);
  EXPECT_NEAR(bar->doneAt, c.seconds, frameGameTime * 1.01);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  // Keeps ticking after the bar is full, to catch a second completion or a fill that drifts off 1.
  tick(120);
  EXPECT_EQ(bar->done, 1);
  EXPECT_EQ(img->fillAmount(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ui, FillToTheEnd,
                         ::testing::Values(FillCase{0.2f, 1, 5}, FillCase{0.4f, 1, 2.5}, FillCase{0.2f, 0.5f, 5},
                                           FillCase{0.4f, 2, 2.5}));

TEST_F(UiTest, FillFromSceneDataIsClampedAndMakesTheImageFilled) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "A", "Image": { "fill": 1.5 } }, { "name": "B", "Image": { "fill": -1 } },
    { "name": "C", "Image": {} } ] })"));
  EXPECT_EQ(roots[0]->get<Image>()->fillAmount(), 1);
  EXPECT_EQ(roots[0]->get<Image>()->type, ImageType::Filled);
  EXPECT_EQ(roots[1]->get<Image>()->fillAmount(), 0);
  EXPECT_EQ(roots[2]->get<Image>()->fillAmount(), 1);
  EXPECT_EQ(roots[2]->get<Image>()->type, ImageType::Simple);
  // B is the one copied because its fill of 0 differs from the 1 an image has without a fill, so a
  // copy that lost the value would show.
  SceneObject* copy = eng().instantiate(*roots[1]);
  EXPECT_EQ(copy->get<Image>()->fillAmount(), 0) << "the fill is copied with the image";
}

TEST_F(UiTest, RootCanvasMapsCanvasUnitsToWorldUnits) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Canvas", "pos": [3, 3], "Canvas": {}, "children": [
      { "name": "Bar", "pos": [216, -108] },
      { "name": "Popup", "Canvas": { "overrideSorting": true, "sortingOrder": 5 } } ] } ] })"));
  SceneObject* canvas = roots[0];
  // The position [3, 3] in the data is ignored: a root canvas sits at the origin.
  EXPECT_EQ(canvas->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(canvas->size(), (Vec2{1920, 1080}));
  Vec3 bar = canvas->findChild("Bar")->position();
  // 108 canvas units make one world unit, so 216 becomes 2 and -108 becomes -1; the canvas height
  // of 1080 spans 10 world units.
  EXPECT_NEAR(bar.x, 2, 1e-5);
  EXPECT_NEAR(bar.y, -1, 1e-5);
  SceneObject* popup = canvas->findChild("Popup");
  EXPECT_EQ(popup->localScale(), (Vec3{1, 1, 1})) << "a nested canvas is not scaled again";
  // Popup overrides sorting, so it sorts by its own canvas, while Bar has none and takes its
  // parent's. The root lookup goes past Popup's canvas to the outermost one.
  EXPECT_EQ(sortingCanvasOf(*popup), popup->get<Canvas>());
  EXPECT_EQ(sortingCanvasOf(*canvas->findChild("Bar")), canvas->get<Canvas>());
  EXPECT_EQ(rootCanvasOf(*popup), canvas->get<Canvas>());
}

TEST_F(UiTest, GroupsMultiplyAlphaAndAnyGroupCanStopRaycasts) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Canvas", "Canvas": {}, "CanvasGroup": { "alpha": 0.5 }, "children": [
      { "name": "Panel", "CanvasGroup": { "alpha": 0.5, "blocksRaycasts": false }, "children": [
        { "name": "Icon", "Image": {} } ] } ] } ] })"));
  SceneObject* icon = eng().find("Icon");
  // Icon has no group itself; the two above it multiply, 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(groupAlphaOf(*icon), 0.25f);
  EXPECT_FALSE(groupsBlockRaycasts(*icon));
  // Panel's setting reaches down to Icon but not up to the canvas above it.
  EXPECT_TRUE(groupsBlockRaycasts(*roots[0]));
}

// Code handlers run after the bindings, and a handler may clear the list.
TEST_F(UiTest, ButtonClickRunsBindingsThenListeners) {
  auto* button = eng().createObject("Play")->add<Button>();
  std::vector<std::string> order;
  button->addListener([&] { order.push_back("first"); });
  // Clears the list while click() is still working through it, so the click must survive its
  // handlers being removed under it.
  button->addListener([&] {
    order.push_back("second");
    button->removeAllListeners();
  });
  button->click();
  // Finds no listeners left, so the order stays at two entries.
  button->click();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
