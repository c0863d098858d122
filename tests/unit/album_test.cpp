// The album on the kitchen fridge: the main menu's fridge pins the newest
// photo and opens the album; the album shows the photos newest first with the
// dish's picture, leafed by the arrows and by swipes, the ends faded; a
// broken photo file is left out; it follows deletions as they happen. Played
// through the real input path (the headless runner).
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ads_fixture.h"
#include "test_engine.h"
#include "frame/parents_photos.h"
#include "frame/photo_album.h"
#include "platform/assets.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/photos.h"
#include "platform/picture_codec.h"

namespace {

using tctest::readFile;

// Checks the fridge, the album and the parents' photo page by adding small generated pictures to
// the engine's photo store and then playing scripts or ticking frames on the real scenes. Each
// picture is a flat colour whose red part is the given shade, so a saved copy can be matched to
// its photo byte for byte. The store lists photos newest first while tests take them oldest first,
// so the last dish taken is the first on the card. Photos are mostly taken before the scene loads;
// later deletions reach the card after a tick.
std::string png(uint8_t shade) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, shade, 90, 160, 255));
  std::string bytes, error;
  EXPECT_TRUE(tc::encodeOpaquePng(s, bytes, error)) << error;
  SDL_FreeSurface(s);
  return bytes;
}

class AlbumTest : public adstest::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Comes after the base SetUp, because startAds hands the services the directory made there.
    startAds(adstest::json::parse(readFile(std::string(TC_BUILD_ASSETS_DIR) + "/config/ads_profiles/quiet.json")));
  }
  // Photos taken in this order (the last is the newest).
  void take(const std::vector<std::string>& dishes) {
    uint8_t shade = 10;
    // The shade is raised before it is used, so the first three photos get 30, 50 and 70. Past 255
    // it wraps, which does no harm because 50 steps of 20 give no repeat. An empty string from add
    // means success.
    for (auto& d : dishes) ASSERT_EQ(engine->photos().add(png(shade += 20), d), "");
  }
  int run(const std::string& text) {
    tc::ScriptRunner runner(*engine, "album.tcs");
    int rc = runner.run(tc::script::parse(text, "album.tcs"));
    // The runner goes away with this call, so its message is kept for the assertion that follows.
    failure = runner.failure();
    return rc;
  }
  // Dereferences the result unchecked, so it may be called only while the album scene is loaded.
  tc::PhotoAlbum& album() { return *engine->findObjectOfType<tc::PhotoAlbum>(); }
  // The file the album's card shows now.
  std::string onTheCard() {
    const tc::Sprite* s = album().picture->sprite;
    // A sprite left on a hidden picture counts as no photo, so the result is then an empty string.
    return s && album().picture->object().activeInHierarchy() ? std::filesystem::path(s->path).filename().string() : "";
  }
  std::string failure;
};

TEST_F(AlbumTest, TheFridgeOpensTheAlbumWhichShowsThePhotosNewestFirst) {
  take({"burger", "cake", "pizza"});
  engine->loadSceneNow("MainMenu");
  ASSERT_EQ(run(R"(
wait 0.5
expect active "fridge"/pinned
expect inactive "fridge"/camera
check-layout
click "fridge"
wait-until scene "Album" within 0.2
wait 0.2
expect active "hand"
expect not interactable "previous"
expect interactable "next"
check-layout
)"),
            0)
      << failure;
  EXPECT_EQ(onTheCard(), "photo-000003-pizza.png");
  EXPECT_EQ(album().dish->sprite, engine->assets().sprite("dishes/pizza"));
  ASSERT_EQ(run(R"(
click "next"
expect inactive "hand"
expect interactable "previous"
)"),
            0)
      << failure;
  EXPECT_EQ(onTheCard(), "photo-000002-cake.png");
  EXPECT_EQ(album().dish->sprite, engine->assets().sprite("dishes/cake"));
  // A swipe to the left shows the older photo, to the right the newer; past the ends nothing moves.
  ASSERT_EQ(run(R"(
swipe "card" by -300 in 0.2
expect not interactable "next"
swipe "card" by -300 in 0.2
click "next"
)"),
            0)
      << failure;
  // The first swipe reaches the oldest photo; the second swipe and the click must then leave the
  // card where it is.
  EXPECT_EQ(onTheCard(), "photo-000001-burger.png");
  ASSERT_EQ(run(R"(
swipe "card" by 300 in 0.2
swipe "card" by 40 in 0.2
)"),
            0)
      << failure;
  // The swipe by 300 goes from the burger to the cake; had the move by 40 counted, the pizza would
  // show.
  EXPECT_EQ(onTheCard(), "photo-000002-cake.png") << "a short move is no swipe";
  ASSERT_EQ(run(R"(
click "home"
click "home"
wait-until scene "MainMenu" within 0.2
wait 0.3
expect scene "MainMenu"
)"),
            0)
      << failure;
  EXPECT_EQ(engine->findObjectOfType<tc::AlbumFridge>()->picture->sprite->path,
            engine->photos().pathOf(engine->photos().photos().front()));
}

// Play pressed first: the menu is on its way to the dish selection, the fridge waits.
TEST_F(AlbumTest, TheFridgeOpensNothingWhilePlayLeaves) {
  engine->loadSceneNow("MainMenu");
  // The album opens within 0.2 s when the fridge works, so still being in the menu after that time
  // shows that the click was ignored.
  ASSERT_EQ(run(R"(
wait 0.5
click "play"
click "fridge"
wait 0.2
expect scene "MainMenu"
wait-until scene "Loading" within 1.2
)"),
            0)
      << failure;
}

TEST_F(AlbumTest, WithoutPhotosTheAlbumShowsACameraAndNoArrows) {
  engine->loadSceneNow("MainMenu");
  ASSERT_EQ(run(R"(
wait 0.5
expect inactive "fridge"/pinned
expect active "fridge"/camera
click "fridge"
wait-until scene "Album" within 0.2
wait 0.2
expect active "empty"
expect inactive "picture"
expect inactive "next"
expect inactive "previous"
expect inactive "hand"
check-layout
)"),
            0)
      << failure;
}

TEST_F(AlbumTest, ABrokenPhotoFileIsLeftOutAndTheOthersShow) {
  take({"burger", "cake", "pizza"});
  tc::PhotoStore& store = engine->photos();
  std::string path = store.pathOf(store.photos()[1]);  // the cake
  std::string bytes = readFile(path);
  // A PNG ends in a 12-byte IEND chunk, so cutting 30 bytes removes it and part of what comes
  // before, while the start of the file still looks valid. The temporary stream closes at the end
  // of the statement, before the scene reads the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 30);
  engine->loadSceneNow("Album");
  ASSERT_EQ(run("wait 0.2\nclick \"next\"\n"), 0) << failure;
  EXPECT_EQ(onTheCard(), "photo-000001-burger.png");
  EXPECT_EQ(album().photos().size(), 2u);
  EXPECT_EQ(count(errors, "photos: " + path + " is not a whole PNG picture; the album leaves it out"), 1);
}

TEST_F(AlbumTest, TheAlbumFollowsAPhotoDeletedWhileItShows) {
  take({"burger", "cake", "pizza"});
  engine->loadSceneNow("Album");
  ASSERT_EQ(run("wait 0.2\nclick \"next\"\n"), 0) << failure;
  ASSERT_EQ(onTheCard(), "photo-000002-cake.png");
  // This moves the cake from second place to first, so an album that remembered a position and not
  // the photo would now show the burger.
  ASSERT_EQ(engine->photos().remove("photo-000003-pizza.png"), "");
  tick();
  EXPECT_EQ(onTheCard(), "photo-000002-cake.png") << "the photo on the card stays";
  EXPECT_FALSE(album().previous->isInteractable()) << "it is the newest now";
  // Now the photo on the card itself goes, and the next older one takes its place.
  ASSERT_EQ(engine->photos().remove("photo-000002-cake.png"), "");
  tick();
  EXPECT_EQ(onTheCard(), "photo-000001-burger.png");
  EXPECT_FALSE(album().next->object().activeSelf()) << "one photo: nothing to leaf";
  ASSERT_EQ(engine->photos().removeAll(), "");
  tick();
  EXPECT_TRUE(album().empty->activeSelf());
}

TEST_F(AlbumTest, TheAlbumKeepsTheLast48) {
  std::vector<std::string> dishes(50, "cake");
  take(dishes);
  engine->loadSceneNow("Album");
  tick(10);
  ASSERT_EQ(album().photos().size(), 48u);
  EXPECT_EQ(album().photos().front().file, "photo-000050-cake.png");
  // Of the 50 photos, numbers 1 and 2 drop out, and the rest keep the numbers they were given.
  EXPECT_EQ(album().photos().back().file, "photo-000003-cake.png");
}

// Behind the gate, in the parents' corner: a copy saved where a person finds
// it, one photo deleted, then all of them, asked once more first.
TEST_F(AlbumTest, ParentsSaveACopyAndDeleteOneOrAllBehindTheGate) {
  std::string home = dir + "/home";
  std::filesystem::create_directories(home);
  // Copied into a string because the pointer from getenv may not survive the setenv below.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  take({"burger", "cake", "pizza"});
  engine->loadSceneNow("Album");
  // The result is kept and asserted only after HOME is restored, since a failed ASSERT returns at
  // once and would leave the changed value to later tests.
  int rc = run(R"(
wait 0.3
click "open"
click "parents"
expect parent-gate-shown
parent-gate pass
expect active "corner"
click "photos"
expect active "photos_page"
expect not interactable "photos_previous"
check-layout
click "photos_next"
click "photos_save"
expect photos == 3
# A double tap deletes only the photo shown; the next one can go a moment later.
double-tap "photos_delete"
expect photos == 2
wait 0.7
expect interactable "photos_delete"
click "photos_delete_all"
expect active "photos_confirm"
check-layout
click "photos_no"
expect inactive "photos_confirm"
expect photos == 2
click "photos_delete_all"
click "photos_yes"
expect photos == 0
expect active "photos_none"
expect not interactable "photos_save"
click "photos_close"
click "corner_close"
click "close"
wait 0.1
expect active "empty"
)");
  ::setenv("HOME", oldHome.c_str(), 1);
  ASSERT_EQ(rc, 0) << failure;
  std::string copy = home + "/Pictures/Tiny Chefs";
  ASSERT_TRUE(std::filesystem::exists(copy));
  auto it = std::filesystem::directory_iterator(copy);
  ASSERT_NE(it, std::filesystem::directory_iterator());
  // The rest of the name depends on when the photo was taken, so only the start is compared.
  EXPECT_EQ(it->path().filename().string().rfind("Tiny Chefs cake ", 0), 0u) << it->path();
  EXPECT_EQ(readFile(it->path().string()), png(50)) << "the second photo, the cake";
}

TEST(ParentsPhotoNames, ACopyIsNamedForItsDishAndTheTimeItWasTaken) {
  tc::Photo p{"photo-000001-icecream.png", "icecream", 1, 0};
  // A taken time of 0 means that it is unknown, and the name then has no date.
  EXPECT_EQ(tc::ParentsPhotos::copyName(p), "Tiny Chefs ice cream.png");
  p.taken = 1767541234;
  std::string name = tc::ParentsPhotos::copyName(p);
  // The time is 4 January 2026, 15:40 UTC, which is already the 5th in zones far to the east, so
  // the comparison stops before the last digit of the day.
  EXPECT_EQ(name.rfind("Tiny Chefs ice cream 2026-01-0", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
}

}  // namespace
