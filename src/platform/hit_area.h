#pragma once
// Where a press lands. A small finger misses small pictures, so everything a
// child presses takes presses over an area of at least kMinHitArea canvas units
// each way, centred on its picture and larger than the picture where that is
// small; a HitArea component asks for more (a main action, 240 units), for its
// object and every pressable below it (on a kitchen's table: all its pieces and
// buttons), the nearest one counting. Its offset moves its own object's area.
//
// The pointer hit test (what Input uses for every press):
// - a press inside a picture that takes presses, or inside a box trigger, goes
//   where it always went: the topmost UI graphic and the topmost box, a box
//   hidden by a UI graphic drawn above it;
// - a press that lands there on nothing that answers (a background, a table,
//   a drop receiver's box) goes to the pressable whose enlarged area holds it
//   and whose picture is nearest to it, the topmost on a tie. A graphic that
//   takes presses hides the enlarged areas drawn below it (a panel's dim), as
//   it hides the pictures.
// Pressable: an object with an enabled component that answers UI pointer events
// (a button, an event trigger, a dragged tool) on a graphic that takes presses,
// or one with an enabled box trigger and a component that answers box presses
// (a piece). Drop receivers' boxes are not enlarged: the piece's box finds them.
#include <map>
#include <vector>

#include "platform/component.h"
#include "platform/draw_order.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;
class BoxTrigger;
template <class T>
class ClassBuilder;

inline constexpr float kMinHitArea = 150;  // canvas units each way: 9.5 mm on the reference phone

class HitArea : public Component {
 public:
  Vec2 size;    // canvas units: the least width and height of the press area
  Vec2 offset;  // canvas units along the object's axes: where its own object's area centre sits from the picture's
  static void bind(ClassBuilder<HitArea>& c);
};

struct PointerHit {
  SceneObject* ui = nullptr;  // the UI graphic's object the press goes to
  BoxTrigger* box = nullptr;  // the box it goes to
};

// An oriented rectangle in world space: a picture (or a box) and the press area
// grown round it.
struct PressArea {
  Affine local;       // world to the object's local units
  Affine world;       // local units to world
  Vec2 centre, half;  // the picture (or box), local units
  Vec2 areaCentre, areaHalf;
  bool valid = false;
  bool inPicture(Vec2 w) const;
  bool inArea(Vec2 w) const;
  float distance(Vec2 w) const;  // canvas units from the picture, 0 inside
  // The area's bounding rectangle in canvas units (x0, y0, x1, y1).
  void canvasBounds(float out[4], bool picture = false) const;
};

// True for an object that answers presses on its own graphic or box.
bool answersUiHere(const SceneObject& o);
bool answersBoxPress(const SceneObject& o);
// The object's press area on its UI picture, and on its box trigger.
PressArea uiPressArea(const SceneObject& o);
PressArea boxPressArea(const BoxTrigger& b);

// A snapshot of what can take a press now, for one press or for many points
// (the layout check samples a whole screen).
class HitTester {
 public:
  explicit HitTester(Engine& engine);
  // `nearest` false: only the pictures and boxes themselves, as if nothing were enlarged.
  PointerHit at(Vec2 world, bool nearest = true) const;

 private:
  struct Graphic {
    SceneObject* object;
    SortKey key;
    PressArea area;
    bool enlarged;
  };
  struct Box {
    BoxTrigger* box;
    SortKey key;
    PressArea area;
    bool enlarged;
  };
  std::vector<Graphic> graphics_;  // topmost first
  std::vector<Box> boxes_;
};

}  // namespace tc
