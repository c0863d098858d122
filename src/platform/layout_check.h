#pragma once
// The layout check: on the screen as it stands, no two things a child presses
// or looks for cover one another unless the scene means them to, and none lies
// under the area of a banner.
//
// What it looks at, in canvas units (1920 x 1080, centre origin, y up), each
// object by the rectangle of its picture:
// - interactive objects: active, drawn (an enabled image that shows), on the
//   reference screen, with a button, an event trigger or any other component
//   that answers pointer events, or an enabled box trigger (pieces and drop
//   receivers). A button that cannot be pressed now still counts: it is drawn.
// - key objects: those carrying a LayoutKey (an oven, a cake stand, the way
//   points of a star trail), and decor: LayoutKeys marked decor, rectangles of
//   props painted in the background (a shelf, a jar) that nothing may cover.
// An object is left out while an image drawn above it that takes pointer hits
// covers it whole (the settings panel's dim, a loading panel): the child cannot
// reach it then. Two objects may overlap when one contains the other in the
// hierarchy (a cap on its bottle, a door on its oven), when either names the
// other in its LayoutKey's overlaps (a piece resting in its receiver), or when
// both are decor. Decor may lie under a banner; nothing else may.
//
// Made for a small finger, measured where it lands (platform/hit_area.h):
// - every pressable (a button, a switch, a piece, a tool) takes the presses on
//   a square of at least kMinHitArea canvas units round the centre of its hit
//   area: the real pointer hit test, sampled over it, lands on it there;
// - every drop area (a receiver's box, the square a coin snaps in) is at least
//   kMinDropArea across each way;
// - no hit area and no drop area comes within kBannerKeepClear of a banner's area.
// The size rules skip screens for grown-ups (a LayoutKey marked grownUps at or
// above the pressable); the banners' keep-clear zone holds for every screen.
// The report gives each one's size in canvas units and in mm on the reference
// phone, and how far it is from the nearest banner.
#include <string>
#include <vector>

#include "platform/component.h"

namespace tc {

class Engine;
template <class T>
class ClassBuilder;

struct CanvasRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // True when the two share more than a strip `inset` wide on each side (the
  // transparent margin and outline every sprite has).
  bool overlaps(const CanvasRect& o, float inset = 0) const;
  bool contains(const CanvasRect& o) const;
};

struct BannerArea {
  std::string name;  // for messages: "the big banner (BottomLeft)"
  CanvasRect rect;
};

class LayoutKey : public Component {
 public:
  bool decor = false;                 // a prop of the background, not a thing of the game
  bool grownUps = false;              // a screen for grown-ups (behind the parental gate): the
                                      // size rules, made for a child's finger, skip what is below it
  std::vector<std::string> overlaps;  // names of objects this one is meant to lie over
  static void bind(ClassBuilder<LayoutKey>& c);
};

// Canvas units of the sprite margin that may touch without counting as overlap.
inline constexpr float kLayoutInset = 10;
inline constexpr float kMinDropArea = 190;     // canvas units across: 12 mm on the reference phone
inline constexpr float kBannerKeepClear = 160;  // canvas units round a banner's area: 10 mm
// The reference phone: 6 inches, 2400 x 1080 at about 400 ppi, the canvas one unit a pixel.
inline constexpr float kMmPerCanvasUnit = 0.0635f;

struct LayoutTarget {
  std::string label;  // "\"next\" (Canvas/next)"
  bool drop = false;  // a drop area, not a press
  float width = 0, height = 0;  // where a press lands on it (a drop area: its size), canvas units
  float bannerDistance = 1e9f;  // canvas units from the nearest banner's area
  std::string banner;           // that banner, when there is one
  CanvasRect area;              // the hit area (a drop area: the box), canvas units
  bool grownUps = false;        // on a screen for grown-ups: no size rule
};

struct LayoutReport {
  std::vector<std::string> problems;  // empty when the screen is laid out well
  std::vector<LayoutTarget> targets;  // every pressable and drop area within reach, in drawing order
};

// Something a child can press now (an interactive object of the check above,
// on the screen and not covered), by the rectangle of its picture.
struct PressableArea {
  std::string name;
  CanvasRect rect;
};
std::vector<PressableArea> pressableAreas(Engine& engine);

// One line per problem ("\"next\" (Canvas/next) overlaps decor \"plates\""),
// empty when the screen is laid out well.
std::vector<std::string> checkLayout(Engine& engine, const std::vector<BannerArea>& banners);
LayoutReport layoutReport(Engine& engine, const std::vector<BannerArea>& banners);
// "\"next\" (Canvas/next): hit area 240 x 240 (15.2 x 15.2 mm), 420 (26.7 mm) from small banner 2 (TopRight)"
std::string describe(const LayoutTarget& t);

}  // namespace tc
