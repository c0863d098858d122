// The one hand-off to the main thread: pumps, then callbacks posted from any
// thread, at the start of each frame, also while something covers the game.
#include "platform/main_thread.h"

#include <thread>

#include "platform/behaviour.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;

// Counts the frames in which the game itself moved on, to set against the hand-off's own work.
class Counter : public Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
  bool hasUpdate() const override { return true; }
};

class MainThreadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Counter>("TCounter");
  }
};

TEST_F(MainThreadTest, PumpsThenPostedCallbacksRunFirstInTheFrameInOrder) {
  auto* c = eng().createObject("c")->add<Counter>();
  tick();  // started
  std::vector<std::string> seen;
  // Reads the counter when the pump runs: still 1 in the second frame, which proves that the pump
  // came before that frame's update.
  eng().mainThread().addPump([&](double) { seen.push_back("pump, updates " + std::to_string(c->updates)); });
  std::thread other([&] {
    eng().mainThread().post([&] { seen.push_back("posted 1"); });
    eng().mainThread().post([&] { seen.push_back("posted 2"); });
  });
  // Joined before the tick, so both callbacks are already queued and "seen" is touched by one
  // thread only.
  other.join();
  tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"pump, updates 1", "posted 1", "posted 2"}));
  EXPECT_EQ(c->updates, 2);
}

TEST_F(MainThreadTest, UnderACoverTheHandOffGoesOnAndTheGameStandsStill) {
  auto* c = eng().createObject("c")->add<Counter>();
  tick();
  bool covering = true;
  // The condition stays true throughout; the cover ends by being removed with its token.
  MainThread::Token cover = eng().mainThread().addCover([&] { return covering; });
  int pumped = 0, handed = 0;
  eng().mainThread().addPump([&](double) { ++pumped; });
  uint64_t frame = eng().time().frame;
  eng().mainThread().post([&] { ++handed; });
  tick(30);
  EXPECT_EQ(pumped, 30);
  // The posted callback is used up by its first run, while the pump runs in each of the 30 covered
  // ticks.
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(c->updates, 1);
  // Even the frame number stands still under the cover.
  EXPECT_EQ(eng().time().frame, frame);
  eng().mainThread().removeCover(cover);
  tick();
  EXPECT_EQ(c->updates, 2);
}

}  // namespace

#ifdef TC_THREAD_CHECKS
// Engine objects belong to the main thread: in a checking build a touch from
// another thread stops the program at once, saying what was touched (a thread
// that caught an exception would go on).
class EngineThreadCheck : public EngineTest {};

TEST_F(EngineThreadCheck, AnEngineObjectTouchedFromAnotherThreadStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Ref<SceneObject> pan(eng().createObject("pan"));
  EXPECT_DEATH(
      {
        std::thread other([&] { (void)pan.get(); });
        other.join();
      },
      "a reference to an engine object touched off the engine's thread");
  EXPECT_DEATH(
      {
        std::thread other([&] { eng().createObject("lid"); });
        other.join();
      },
      "an engine object made touched off the engine's thread");
  // Handed over, the same work is the main thread's.
  std::thread other([&] { eng().mainThread().post([&] { pan->name = "hot pan"; }); });
  other.join();
  tick();
  EXPECT_EQ(pan->name, "hot pan");
}
#endif
