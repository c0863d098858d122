// The finished cake's photo for the album, as the game takes it at 1920 x
// 1080 on the off-screen accelerated renderer: the cake's objects drawn alone
// into a texture of their crop, read back, encoded as a PNG and kept in the
// album (the file and the index, each written durably, the oldest of 48
// dropped). Against a floor: the least a program must do to keep that picture,
// with the frame already drawn: the crop read back from it with
// SDL_RenderReadPixels, IMG_SavePNG_RW into memory, one file written and synced
// with plain POSIX calls. "x_floor" is the photo's time over the floor's,
// measured interleaved.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/photo_camera.h"
#include "platform/photos.h"
#include "platform/picture_codec.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"

namespace {

constexpr int kW = 1920, kH = 1080;

size_t SDLCALL append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}

// The cake decorated on its stand, the frame drawn once: set-up is not measured.
struct Cake {
  std::string dir, error;
  std::unique_ptr<tc::Engine> engine;
  std::unique_ptr<tc::OffscreenTarget> target;
  std::unique_ptr<tc::Renderer> renderer;
  tc::PhotoRequest request;
  SDL_Rect crop{};
  size_t pngBytes = 0;

  Cake() {
    dir = (std::filesystem::temp_directory_path() / "tc-photo-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
      error = "no temp dir";
      return;
    }
    tc::registerAllTypes();
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, dir, true, 1});
    engine->loadSceneNow("CakeScene");
    for (const char* hidden : {"table1", "table2"})
      if (tc::SceneObject* o = engine->find(hidden, true)) o->setActive(false);
    for (const char* shown : {"table3", "cake_plate", "layer2", "dots", "puffs", "candle1", "candle2", "sprinkles"})
      if (tc::SceneObject* o = engine->find(shown, true)) o->setActive(true);
    tc::SceneObject* plate = engine->find("cake_plate", true);
    if (!plate) {
      error = "no cake_plate in CakeScene";
      return;
    }
    plate->setLocalPosition({0, plate->localPosition().y, 0});
    for (int i = 0; i < 60; ++i) engine->tick(1.0 / 60);
    request.subjects.emplace_back(plate);
    target = tc::OffscreenTarget::create(kW, kH, error);
    if (!target) return;
    renderer = std::make_unique<tc::Renderer>(target->renderer(), &engine->log());
    target->begin();
    for (int i = 0; i < 5; ++i) renderer->draw(*engine, kW, kH);  // textures settle at their exact sizes
    crop = renderer->photo(*engine, request, kW, kH).crop;
    renderer->draw(*engine, kW, kH);
  }
  ~Cake() {
    renderer.reset();
    target.reset();
    engine.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  void enginePhoto() {
    tc::PhotoPicture p = renderer->photo(*engine, request, kW, kH);
    std::string png;
    if (!p.pixels || !tc::encodeOpaquePng(p.pixels.get(), png, error) || !engine->photos().add(png, "cake").empty())
      error = "the photo was not kept";
    pngBytes = png.size();
  }

  void floorPhoto() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, crop.w, crop.h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_RenderReadPixels(target->renderer(), &crop, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch);
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    rw->write = append;
    rw->hidden.unknown.data1 = &png;
    IMG_SavePNG_RW(s, rw, 0);
    SDL_FreeRW(rw);
    SDL_FreeSurface(s);
    int fd = ::open((dir + "/floor.png").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (::write(fd, png.data(), png.size()) != static_cast<ssize_t>(png.size())) error = "the floor's write failed";
    ::fsync(fd);
    ::close(fd);
  }
};

Cake& cake() {
  static Cake c;
  return c;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_CakePhotoForTheAlbum(benchmark::State& state) {
  Cake& c = cake();
  if (!c.target) return state.SkipWithError(c.error.c_str());
  double engineTotal = 0, floorTotal = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    c.enginePhoto();
    engineTotal += seconds(t0);
    state.PauseTiming();
    auto t1 = std::chrono::steady_clock::now();
    c.floorPhoto();
    floorTotal += seconds(t1);
    state.ResumeTiming();
  }
  if (!c.error.empty()) state.SkipWithError(c.error.c_str());
  state.counters["crop_w"] = c.crop.w;
  state.counters["crop_h"] = c.crop.h;
  state.counters["png_kb"] = static_cast<double>(c.pngBytes) / 1024;
  state.counters["x_floor"] = floorTotal > 0 ? engineTotal / floorTotal : 0;
}

BENCHMARK(BM_CakePhotoForTheAlbum)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
