// Headless screenshots: frames drawn at the reference size without a display.
#include "platform/engine.h"
#include "platform/render/capture.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/ui.h"
#include "platform/window/window.h"

namespace tc {

namespace {

class SdlOffscreenView : public OffscreenView {
 public:
  // renderer_ is built from the target_ member because the parameter is already moved from; this
  // works only while target_ is declared before renderer_.
  SdlOffscreenView(Engine& engine, std::unique_ptr<OffscreenTarget> target)
      : engine_(engine), target_(std::move(target)), renderer_(target_->renderer(), &engine.log()) {}

  bool screenshot(const std::string& file, std::string& error) override {
    target_->begin();
    renderer_.draw(engine_, target_->width(), target_->height());
    // Saved before end(), so the pixels come from the frame just drawn. The result is kept in ok
    // so that end() also runs when saving fails.
    bool ok = savePng(target_->renderer(), target_->width(), target_->height(), file, error);
    target_->end();
    return ok;
  }

  PhotoPicture photo(const PhotoRequest& request) override {
    target_->begin();
    PhotoPicture p = renderer_.photo(engine_, request, target_->width(), target_->height());
    target_->end();
    return p;
  }

 private:
  // Held by reference, so the engine must outlive the view.
  Engine& engine_;
  std::unique_ptr<OffscreenTarget> target_;
  Renderer renderer_;  // after the target: its textures go first
};

}  // namespace

std::unique_ptr<OffscreenView> OffscreenView::create(Engine& engine, std::string& error) {
  // A failure here gives the caller null, with error handed on to the target's own create() to
  // fill.
  auto target = OffscreenTarget::create(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight), error);
  if (!target) return nullptr;
  return std::make_unique<SdlOffscreenView>(engine, std::move(target));
}

}  // namespace tc
