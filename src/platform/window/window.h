#pragma once
// The window: SDL2 video, input and audio around the engine's frame loop, and
// an off-screen view for screenshots in headless runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/layout_check.h"

#include "platform/photo_camera.h"

namespace tc {

class Engine;

struct WindowConfig {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::optional<double> screenshotAt;
  std::string screenshotFile;
  std::optional<double> quitAfter;
  // One line per frame: start (s since the window opened), interval since the
  // previous frame's start, work (events, tick, draw, present) in ms, whether it
  // presented, the scene, then the work's parts in ms (engine tick, working
  // out the picture, drawing it, presenting it), the pictures the frame
  // rasterised itself, the time its work ended on the system's monotonic
  // clock (s), 1 when a finger was on the screen, and 1 when the frame differed
  // from the one shown (presented or not). For bench/scene-change,
  // bench/cold-start and bench/kitchen-window.
  std::string frameLog;
  // Every frame's draw calls and their textures, for bench/idle-cpu's floor
  // (render/draw_record.h).
  std::string drawRecord;
  // A script played in the window, a frame a step, its pointer as touch events
  // (null: the player plays). The game then ends with the script.
  const std::vector<script::Command>* script = nullptr;
  std::string scriptFile;
  std::function<std::vector<BannerArea>()> bannerAreas;  // for its check-layout
};

// Opens the window and runs the game until it is closed; returns the exit status.
int runWindow(Engine& engine, const WindowConfig& config);

// Draws frames off-screen at the reference size (1920 x 1080), for screenshots
// of headless runs.
class OffscreenView {
 public:
  virtual ~OffscreenView() = default;
  static std::unique_ptr<OffscreenView> create(Engine& engine, std::string& error);
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
  // A photo of the request's objects as a frame of the reference size shows them.
  virtual PhotoPicture photo(const PhotoRequest& request) = 0;
};

}  // namespace tc
