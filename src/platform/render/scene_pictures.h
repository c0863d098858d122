#pragma once
// The SVG pictures a scene shows when it starts, each with the longest side in
// pixels it is drawn at (as the texture cache sizes a picture at rest): what to
// rasterise ahead of the frame that shows them.
#include <string>
#include <vector>

namespace tc {

class Engine;
struct Sprite;

struct ScenePicture {
  const Sprite* sprite;
  int side;
};

// The engine's current scene, in a width x height frame.
std::vector<ScenePicture> picturesOfScene(Engine& engine, int width, int height);

// The pictures the engine's current scene may show later, each at rest: the
// images and sprites of objects not shown now (switched off, a phase still to
// come) and the sprites its animators' clips swap in, at the size their object
// has (a scale of 0, from which a picture pops in, counts as 1). Those shown
// now are left out.
std::vector<ScenePicture> picturesOfSceneLater(Engine& engine, int width, int height);

// The scene of that name, worked out from its data (nothing of it is built):
// for the scene likely next. Empty when its data cannot be read (its load says why).
std::vector<ScenePicture> picturesOfSceneFile(Engine& engine, const std::string& scene, int width, int height);

}  // namespace tc
