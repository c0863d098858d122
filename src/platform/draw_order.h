#pragma once
// Drawing order, shared by the renderer and pointer hit-testing: by sorting
// layer, then sorting order, then hierarchy order (depth first). UI elements
// take their layer and order from their sorting canvas; sprites and particle
// effects carry their own.
#include <tuple>
#include <vector>

namespace tc {

class Component;
class Engine;
class SceneObject;

struct SortKey {
  int layer = -1;
  int order = 0;
  int seq = 0;
  bool operator<(const SortKey& o) const { return std::tie(layer, order, seq) < std::tie(o.layer, o.order, o.seq); }
  bool operator==(const SortKey&) const = default;
};

enum class DrawKind { Sprite, Image, Text, Particles };

struct Drawable {
  Component* component;
  DrawKind kind;
  SortKey key;
};

// Every visible drawable of the active scene, back to front.
std::vector<Drawable> collectDrawables(Engine& engine);

}  // namespace tc
