#include "app/headless_game.h"

#include "ads/banner_areas.h"
#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/photo_camera.h"
#include "platform/window/window.h"

namespace tc {

HeadlessGame::HeadlessGame(Engine& engine, ScriptRunner& runner, const kit::HandGuide& guide, bool checks)
    : engine_(engine), watch_(engine) {
  runner.screenshot = [this](const std::string& file, std::string& error) {
    if (!view_) view_ = OffscreenView::create(engine_, error);
    return view_ && view_->screenshot(file, error);
  };
  // The dishes' photos are drawn off-screen too, by the same view.
  engine.photoCamera().setDeveloper([this](const PhotoRequest& r) {
    PhotoPicture p;
    if (!view_) view_ = OffscreenView::create(engine_, p.error);
    return view_ ? view_->photo(r) : p;
  });
  runner.bannerAreas = ads::bannerAreas;
  // Every script also checks that each tutorial hand it meets points at what to do.
  if (checks) runner.check = [this](bool last) { return watch_.step(last); };
  runner.hands = &guide;
}

HeadlessGame::~HeadlessGame() { engine_.photoCamera().setDeveloper({}); }

}  // namespace tc
