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

// Every picture the engine's current scene may show, now or later, each at
// rest: the images and sprites of its objects, shown or not (switched off, a
// phase still to come, templates the scene makes copies of), its particles'
// sprites, the sprites its animators' clips swap in and those its behaviours
// swap in from their lists of pictures (any of a list on an object showing
// one of it), at the size their object has (a scale of
// 0, from which a picture pops in, counts as 1).
std::vector<ScenePicture> picturesOfSceneLater(Engine& engine, int width, int height);

// The scene of that name, worked out from its data (nothing of it is built):
// for the scene likely next. Empty when its data cannot be read (its load says why).
std::vector<ScenePicture> picturesOfSceneFile(Engine& engine, const std::string& scene, int width, int height);

}  // namespace tc
