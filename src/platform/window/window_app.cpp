// The window's frame loop: events, one engine tick at real time, draw, present.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>

#include "platform/ads/overlay.h"
#include "platform/app_services.h"
#include "platform/audio_mixer.h"
#include "platform/build_target.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/input.h"
#include "platform/render/capture.h"
#include "platform/render/draw_record.h"
#include "platform/render/driver_pin.h"
#include "platform/render/renderer.h"
#include "platform/render/svg_prefetch.h"
#include "platform/sdl_libraries.h"
#include "platform/ui.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/part_present.h"
#include "platform/window/pointer_feed.h"
#include "platform/window/present_rate.h"
#include "platform/window/window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_frames.h"
#endif

namespace tc {

namespace {

constexpr double kMaxStep = 0.1;  // a stall must not throw things across the screen

class WindowApp {
 public:
  WindowApp(Engine& engine, const WindowConfig& config) : engine_(engine), config_(config) {}
  ~WindowApp();
  // prefetch: the first scene's pictures, already being drawn (null: open starts them).
  bool open(std::unique_ptr<SvgPrefetch> prefetch, std::string& error);
  int run();
  // One turn of the loop: events, then a frame unless in the background.
  // False once the game is to end.
  bool step();
  // Plays the script of the config, a frame a step; returns its exit status.
  int runScript();

 private:
  bool audioDeviceReady();
  void installAudio();
  void handle(const SDL_Event& e);
  bool adsTake(const SDL_Event& e);
  void setFocused(bool on);
  // One engine tick and, when the picture changed, a draw and a present; true when it presented.
  bool frame(double dt);
  // That frame, its log line, the sound device once ready, and the sleep to the next.
  void frameAndPace(double dt);
  static double seconds();
  void followSleepSetting();

  Engine& engine_;
  const WindowConfig& config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<DrawRecorder> recorder_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PointerFeed> pointer_;
  std::unique_ptr<FramePacer> pacer_;
  std::unique_ptr<PartPresent> part_;  // null: every present is whole
  static constexpr double kMostOfTheScreen = 0.6;  // a change this large is drawn whole
  PresentRate rate_;
  bool running_ = true;
  bool focused_ = true;
  double gameTime_ = 0;
  // Real time spent in the background, where no frame runs: --quit-after
  // counts it too, so a window left behind another still ends.
  double background_ = 0, backgroundSince_ = -1;
  bool shotTaken_ = false;
  bool audioInstalled_ = false;
  std::future<MixerAudio::Device> audioDevice_;
  bool pressed_ = false;  // the player has pressed once
  int status_ = 0;
  std::ofstream frameLog_;
  double opened_ = 0, lastStart_ = -1;  // for the frame log
  // The parts of the last frame's work, in seconds, and the pictures it rasterised itself.
  struct Parts {
    double tick = 0, prepare = 0, draw = 0, present = 0;
    int rasterised = 0;
  } parts_;
  bool held_ = false;     // a finger was on the screen in the last frame
  bool changed_ = false;  // the last frame differed from the one shown
  bool mustPresent_ = true;  // the window's content is lost (shown, uncovered, resized): draw whatever changed
};

WindowApp::~WindowApp() {
  engine_.photoCamera().setDeveloper({});
#ifndef __EMSCRIPTEN__
  if (audioDevice_.valid()) MixerAudio::closeDevice(audioDevice_.get());  // opened as the game ended
#endif
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) SDL_DestroyWindow(window_);
}

bool WindowApp::open(std::unique_ptr<SvgPrefetch> prefetch, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!prefetch) {
    // Full screen: the picture size is known only once the display can be asked.
    prefetch = std::make_unique<SvgPrefetch>();
    SDL_DisplayMode desktop{};
    if (config_.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
      prefetch->startFirstScene(engine_, desktop.w, desktop.h);
    else
      prefetch->startFirstScene(engine_, config_.width, config_.height);
  }
  window_ = SDL_CreateWindow("Tiny Chefs", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                             config_.height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // A browser page is drawn at the display's rate anyway (its animation frame).
  Uint32 vsync = kBrowser ? 0 : SDL_RENDERER_PRESENTVSYNC;
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (sdl_) keepGraphicsDriverLoaded();
  if (!sdl_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl_, &info);
  engine_.log().debug(std::string("renderer: ") + (info.name ? info.name : "?"));
  SDL_DisplayMode mode{};
  int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
  std::string why;
  part_ = PartPresent::create(window_, sdl_, why);
  engine_.log().debug(part_ ? "presents: the part that changed" : "presents: whole (" + why + ")");
  // A part is copied to the window at once: no present waits for the display.
  bool waits = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !part_;
  pacer_ = std::make_unique<FramePacer>(waits, refresh, kBrowser);
  renderer_ = std::make_unique<Renderer>(sdl_, &engine_.log());
  renderer_->textures().usePrefetch(std::move(prefetch));
  if (!config_.drawRecord.empty()) {
    recorder_ = DrawRecorder::open(config_.drawRecord, error);
    if (!recorder_) return false;
    renderer_->record(recorder_.get());
  }
  // Photos are drawn by the renderer on screen, at the window's size, so
  // they take the pictures the frame has already made.
  engine_.photoCamera().setDeveloper(
      [this](const PhotoRequest& r) { return renderer_->photo(engine_, r, screen().width, screen().height); });
  pointer_ = std::make_unique<PointerFeed>(window_);
  engine_.app().setOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  return true;
}

// SDL_mixer and the sound device take longer than a frame to open: another
// thread opens both while the frames go on, and the first frame after makes
// the backend.
bool WindowApp::audioDeviceReady() {
#ifdef __EMSCRIPTEN__
  return true;  // linked in, and no threads
#else
  if (!audioDevice_.valid())
    audioDevice_ = std::async(std::launch::async, [] {
      MixerAudio::Device device = MixerAudio::openDevice();
      SDL_TLSCleanup();  // SDL keeps this thread's error text, which a thread it did not make never frees
      return device;
    });
  return audioDevice_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
#endif
}

void WindowApp::installAudio() {
#ifdef __EMSCRIPTEN__
  auto mixer = MixerAudio::open(engine_.trace(), engine_.log());
#else
  auto mixer = MixerAudio::open(engine_.trace(), engine_.log(), audioDevice_.get());
#endif
  if (!mixer) return;  // the null backend stays: silent, but the game runs
  // The first scene's sounds were asked for before there was a device.
  if (auto* before = dynamic_cast<NullAudio*>(&engine_.audio())) mixer->adopt(*before, engine_.assets());
  engine_.setAudio(std::move(mixer));
}

void WindowApp::setFocused(bool on) {
  if (on == focused_) return;
  focused_ = on;
  engine_.audio().pauseAll(!on);
  engine_.setFocus(on);
  pacer_->reset();
}

// A press on what the ad services draw is theirs, and while they cover the
// game no press reaches it.
bool WindowApp::adsTake(const SDL_Event& e) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float x, y;
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    x = static_cast<float>(e.button.x);
    y = static_cast<float>(e.button.y);
  } else if (e.type == SDL_FINGERDOWN) {
    x = e.tfinger.x * ww;
    y = e.tfinger.y * wh;
  } else {
    return false;
  }
  float s = std::min(ww / kReferenceWidth, wh / kReferenceHeight);
  return adOverlayPress({(x - ww * 0.5f) / s, (wh * 0.5f - y) / s});
}

void WindowApp::handle(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) pressed_ = true;
  if (adsTake(e)) return;
  if (pointer_->handle(e, engine_.input())) return;
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocused(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocused(true);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
        mustPresent_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      break;
    default:
      break;
  }
}

void WindowApp::followSleepSetting() {
  bool keepAwake = engine_.app().sleepTimeout() == SleepTimeout::NeverSleep;
  if (keepAwake == !SDL_IsScreenSaverEnabled()) return;
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool WindowApp::frame(double dt) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  screen().width = std::max(w, 1);
  screen().height = std::max(h, 1);
  followSleepSetting();
  double t0 = seconds();
  int rasterised = renderer_->textures().rasterisedInFrame();
  engine_.tick(dt);
  gameTime_ += dt;
  if (!engine_.sceneLoadError().empty()) {
    // The error log has said why; the game cannot go on without its scene.
    status_ = 2;
    running_ = false;
    return false;
  }
  double t1 = seconds();
  // A still screen is not drawn again: the last picture stays up and the
  // frame costs next to nothing.
  bool changed = changed_ = renderer_->prepare(engine_, screen().width, screen().height);
  bool shotDue = config_.screenshotAt && !shotTaken_ && gameTime_ >= *config_.screenshotAt;
  // A changed frame is shown as often as what moves in it needs.
  bool held = held_ = engine_.input().pressed() || engine_.input().carrying();
  float pixelsPerUnit = std::min(screen().width / kReferenceWidth, screen().height / kReferenceHeight);
  bool presented = shotDue || mustPresent_ || (changed && rate_.due(t0, renderer_->change(), pixelsPerUnit, held));
  if (presented) rate_.presented(t0);
  double t2 = seconds();
  // Where only a part is presented, only the part that changed is drawn, over
  // the last frame the back buffer holds.
  SDL_Rect part{0, 0, screen().width, screen().height};
  bool whole = !part_ || mustPresent_ || shotDue;
  if (presented && !whole) {
    SDL_Rect d = renderer_->damage();
    if (static_cast<double>(d.w) * d.h <= kMostOfTheScreen * part.w * part.h)
      part = d;
    else
      whole = true;
  }
  if (presented)
    renderer_->submit(whole ? nullptr : &part);
  else if (recorder_)
    recorder_->frame(false);
  double t3 = seconds();
  if (shotDue) {
    shotTaken_ = true;
    std::string error;
    // Read before the present: afterwards the back buffer's content is undefined.
    if (!savePng(sdl_, screen().width, screen().height, config_.screenshotFile, error)) {
      std::fprintf(stderr, "tiny-chefs: screenshot: %s\n", error.c_str());
      status_ = 1;
    }
  }
  if (presented && part_)
    part_->present(part);
  else if (presented)
    SDL_RenderPresent(sdl_);
  parts_ = {t1 - t0, t2 - t1, t3 - t2, seconds() - t3, renderer_->textures().rasterisedInFrame() - rasterised};
  mustPresent_ = false;
  bool shotDone = !config_.screenshotAt || shotTaken_;
  if (config_.quitAfter && gameTime_ + background_ >= *config_.quitAfter && shotDone) running_ = false;
  return presented;
}

double WindowApp::seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int WindowApp::run() {
  if (!config_.frameLog.empty()) frameLog_.open(config_.frameLog);
  opened_ = seconds();
#ifdef __EMSCRIPTEN__
  runBrowserFrames([this] { return step(); });  // does not return: the page runs the game from here
#else
  if (config_.script) return runScript();
  while (step()) {
  }
#endif
  return status_;
}

int WindowApp::runScript() {
  ScriptRunner runner(engine_, config_.scriptFile);
  runner.bannerAreas = config_.bannerAreas;
  runner.screenshot = [this](const std::string& file, std::string& error) {
    renderer_->draw(engine_, screen().width, screen().height);
    mustPresent_ = true;  // read before the present; the next frame draws again
    return savePng(sdl_, screen().width, screen().height, file, error);
  };
  // A frame a step, paced as the player's are; the window's focus does not
  // stop a script (a virtual display may never give it).
  runner.frame = [this] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    pacer_->beginFrame();
    frameAndPace(ScriptRunner::kStep);
  };
  // The script's finger: touch events, through the path a player's take.
  runner.pointer = [this](ScriptRunner::Pointer kind, Vec2 p) {
    SDL_Event e{};
    e.type = kind == ScriptRunner::Pointer::Down ? SDL_FINGERDOWN
             : kind == ScriptRunner::Pointer::Move ? SDL_FINGERMOTION
                                                   : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = p.x / static_cast<float>(screen().width);
    e.tfinger.y = 1 - p.y / static_cast<float>(screen().height);
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
  };
  int rc = runner.run(*config_.script);
  if (rc != 0) std::fprintf(stderr, "%s\n", runner.failure().c_str());
  return rc != 0 ? rc : status_;
}

bool WindowApp::step() {
  SDL_Event e;
  // In the background: sleep until something happens (a browser stops calling instead).
  if (!focused_ && !kBrowser && SDL_WaitEventTimeout(&e, 250)) handle(e);
  while (SDL_PollEvent(&e)) handle(e);
  if (!running_) return false;
  if (!focused_) {
    double now = seconds();
    if (backgroundSince_ >= 0) background_ += now - backgroundSince_;
    backgroundSince_ = now;
    if (config_.quitAfter && gameTime_ + background_ >= *config_.quitAfter) {
      if (config_.screenshotAt && !shotTaken_) {
        std::fprintf(stderr, "tiny-chefs: screenshot: not taken: the window was in the background until --quit-after\n");
        status_ = 1;
      }
      return false;
    }
    return true;
  }
  backgroundSince_ = -1;
  frameAndPace(std::min(pacer_->beginFrame(), kMaxStep));
  return true;
}

void WindowApp::frameAndPace(double dt) {
  double start = seconds();
  bool presented = frame(dt);
  if (frameLog_.is_open()) {
    double end = seconds();
    char line[160];
    std::snprintf(line, sizeof line, "%.6f %.3f %.3f %d ", start - opened_,
                  lastStart_ < 0 ? 0.0 : (start - lastStart_) * 1000, (end - start) * 1000, presented ? 1 : 0);
    char tail[160];
    double monotonic = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::snprintf(tail, sizeof tail, " %.3f %.3f %.3f %.3f %d %.6f %d %d", parts_.tick * 1000, parts_.prepare * 1000,
                  parts_.draw * 1000, parts_.present * 1000, parts_.rasterised, monotonic, held_ ? 1 : 0,
                  changed_ ? 1 : 0);
    frameLog_ << line << engine_.sceneName() << tail << '\n';
    lastStart_ = start;
  }
  // The sound device opens on another thread once the first frame is up, so
  // no frame waits for it; what the frames before asked for is carried over. A browser lets
  // a page make sound only once the player has touched it.
  if (!audioInstalled_ && running_ && (pressed_ || !kBrowser) && audioDeviceReady()) {
    audioInstalled_ = true;
    installAudio();
  }
  pacer_->endFrame(presented);
}

}  // namespace

int runWindow(Engine& engine, const WindowConfig& config) {
  // Touch drives the pointer itself; SDL's synthetic copies would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Starting SDL and opening the window take a while: the first scene's
  // pictures are drawn meanwhile, at the window's size when it is known now.
  std::unique_ptr<SvgPrefetch> prefetch;
  if (!config.fullscreen) {
    prefetch = std::make_unique<SvgPrefetch>();
    prefetch->startFirstScene(engine, config.width, config.height);
  }
  // Sound is opened apart, so a machine without a sound device still plays.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tiny-chefs: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int status = 1;
  {
    // On the heap: in a browser the frames run after this call's stack is
    // given back (only main's stays), and they need the app.
    auto app = std::make_unique<WindowApp>(engine, config);
    std::string error;
    if (app->open(std::move(prefetch), error))
      status = app->run();
    else
      std::fprintf(stderr, "tiny-chefs: %s\n", error.c_str());
    // The mixer closes with SDL still up.
    engine.setAudio(std::make_unique<NullAudio>(engine.trace()));
  }
  SDL_Quit();
  return status;
}

}  // namespace tc
