#pragma once
// The stations two or three kitchens share, each written once: the batter
// table (the cake's batter, the ice cream's, the pizza's dough), the chopping
// station (the burger's vegetables, the pizza's toppings) and the choice grid
// (every grid of the cake's decorating, the ice cream's machines, the burger's
// patty and cheese). A kitchen makes a station from its own fields when a step
// needs it and keeps its own method names as thin calls:
//
//   kit::BatterTable CakeManager::batter() { return {*this, {.bowl = Main_Bowl, ...}}; }
//   void CakeManager::sugarDone() { batter().arrive(5, flour_bag); }
//
// Stations show every hand through the kit (kit::show, kit::aimHand), so what
// a hand asks is read the same way as any other step's. Times are seconds of
// scaled game time, positions canvas units (local x unless said).
#include <functional>
#include <optional>
#include <vector>

#include "interaction/kit.h"

namespace tc::kit {

// ---- the batter table -------------------------------------------------------------

// The next ingredient brought to the batter table.
inline constexpr float kIngredientAt = -550;  // where each ingredient stops beside the bowl
struct NextIngredient {
  float x = kIngredientAt;        // where it stops
  Ref<SceneObject> hand;          // its hand, when not the table's
  std::function<void()> arrived;  // after its click, before its hand shows
};
// The grinder sent away.
struct GrinderAway {
  float delay = 0;   // before it slides away
  int keepFrom = 0;  // the bar's pictures before this one are hidden: the last ones stay (0: all stay)
};

// A bowl that takes the ingredients one after another (each poured by the
// bowl's receiver, " Mainbowl"), then a grinder the player turns while a bar
// fills and the batter changes picture by picture.
class BatterTable {
 public:
  static constexpr float kBarFrameAt = 750;     // the bar's frame, in
  static constexpr float kGrinderAt = -200;     // the grinder, in
  static constexpr float kGrinderAway = -2000;  // and out
  static constexpr float kCapOpening = 2.2f;    // a cap's opening, before its bottle is armed

  struct Parts {
    Ref<SceneObject> bowl;                       // the receiver " Mainbowl"
    SceneObject* starsAt = nullptr;              // where an ingredient's stars burst (a child of the bowl)
    Ref<SceneObject> stars;                      // their template
    Ref<SceneObject> hand;                       // the hand on each new ingredient
    Ref<SceneObject> grinder, barFrame, arrows;  // the grinder, its bar's frame, the arrows to turn it
    std::vector<Ref<SceneObject>> loose;         // pictures of ingredients lying in the bowl: gone once batter
  };
  BatterTable(Behaviour& owner, FillBar bar, Parts parts) : owner_(owner), bar_(bar), p_(std::move(parts)) {}

  // A cap pressed: its opening (its animator) plays, its hand's action is
  // done, and its method comes when it has opened. closes: its button goes
  // off at once (a second press must not open it twice).
  void openCap(SceneObject& cap, SceneObject* hand, MethodName opened, bool buttonOff = true) const;
  // An ingredient has poured: cheer k, stars in the bowl, the bowl armed again.
  void arrived(int cheer) const;
  // The next ingredient slides in; after a click its hand shows. A chain
  // given runs first (something else leaves).
  Steps bringNext(const Ref<SceneObject>& next, NextIngredient opt = {}) const;
  Steps bringNext(Steps before, const Ref<SceneObject>& next, NextIngredient opt = {}) const;
  // Both: an ingredient in, and the next one brought.
  Steps arrive(int cheer, const Ref<SceneObject>& next, NextIngredient opt = {}) const;
  // After before: the grinder shows, its bar's frame slides in, the grinder
  // after delay; a click and its arrows.
  Steps bringGrinder(Steps before, float delay) const;
  // The grinder's begin-drag and end-drag: each step of the bar shows the
  // next picture and clears the loose ingredients; done when the bar is full.
  void grind(const FillSpec& spec, std::function<void()> done) const;
  void stopGrinding() const;
  // The bar full: the arrows and the bar's frame go, the grinder takes no
  // more turning and slides away; continue on the chain.
  Steps grinderAway(GrinderAway opt = {}) const;

 private:
  Behaviour& owner_;
  FillBar bar_;
  Parts p_;
};

// The batter table of a manager whose fields are named as the three kitchens'
// descriptions name them: Main_Bowl, itemHand, Grinder, loadingback,
// rotateArrows, and the bar's loadingBar, fill, val, Counter and Framing.
template <class M>
BatterTable batterTableOf(M& m, const Ref<SceneObject>& stars, SceneObject& starsAt,
                          std::vector<Ref<SceneObject>> loose) {
  return {m,
          {m.fill, m.val, m.Counter, m.loadingBar.get(), m.Framing},
          {.bowl = m.Main_Bowl,
           .starsAt = &starsAt,
           .stars = stars,
           .hand = m.itemHand,
           .grinder = m.Grinder,
           .barFrame = m.loadingback,
           .arrows = m.rotateArrows,
           .loose = std::move(loose)}};
}

// ---- the chopping station -------------------------------------------------------------

// One piece of the chopping station, as it goes.
struct ChopPiece {
  Ref<SceneObject> onPlate;  // the piece the player carries to the tray
  Ref<SceneObject> onTray;   // the same on the tray, hidden until it arrives
  SceneObject* cut;          // its child the knife cuts (a receiver); null once chopped (renamed)
  const char* chopped;       // the cut piece's new name, which its bowl's receiver takes
  Ref<SceneObject> bowl;
};
struct OnTray {
  int cheer = 0;
  Ref<SceneObject> stars;  // the arrival's burst
};
struct LastCut {
  std::optional<int> cheer;
  SceneObject* burstAt = nullptr;  // where its stars burst (the piece on the tray when null)
  bool keepReceiver = false;       // the chopped pieces keep the cut receiver (whose name no longer matches)
  // The bowl's hand shows at once, as the scene placed it (it points from
  // where the tray stops); else it is aimed and shown once the tray has stopped.
  bool handAtOnce = false;
};
struct NextPiece {
  bool trayBack = true;             // the tray comes back in beside the plate
  bool click = true;                // a click once the plate is in
  std::function<void()> afterBowl;  // once the full bowl has gone
};

// A plate (or basket) of pieces beside a tray: each piece is carried onto the
// tray, cut with the knife a few times, and its chopped pieces carried into
// their bowl; then the next piece's bowl comes in.
class ChoppingStation {
 public:
  // Where the station's things stand.
  static constexpr float kPlateIn = -670, kPlateOut = -1800;
  static constexpr float kTrayIn = 118, kTrayAside = 0;  // aside: the bowl's way is clear
  static constexpr float kBowlIn = 722, kBowlOut = 1400;
  static constexpr float kKnifeIn = -624, kKnifeOut = -1400;

  struct Parts {
    Ref<SceneObject> plate, tray, knife;
    Ref<SceneObject> plateHand;  // from the piece whose turn it is to the tray
    Ref<SceneObject> knifeHand;  // from the knife to the piece on the tray
    Ref<SceneObject> bowlHand;   // from the chopped pieces to their bowl
    Ref<SceneObject> cutStars;   // the cuts' star burst
  };
  ChoppingStation(Behaviour& owner, Parts parts) : owner_(owner), p_(std::move(parts)) {}

  // The station comes in: the plate, the tray and the first piece's bowl,
  // each with a click; the plate's hand points at the first piece, which is
  // armed. The pieces on the plate keep still until their turn.
  void setOut(const std::vector<Ref<SceneObject>>& onPlate, const ChopPiece& first) const;
  // A piece reached the tray: it shows there, the plate leaves and the knife
  // comes in, pointed at (and armed) once it has stopped.
  void onTray(const ChopPiece& p, OnTray a) const;
  // A cut that is not the last: its cheer, the knife and its hand back, the piece armed again.
  void cut(const ChopPiece& p, std::optional<int> cheer = std::nullopt) const;
  // The last cut: the knife leaves, the cut piece becomes the chopped pieces
  // for the bowl, and once the tray has moved aside the bowl's hand points.
  void lastCut(const ChopPiece& p, LastCut opt = {}) const;
  // A bowl filled: the plate comes back, the bowl leaves, the next piece's
  // bowl comes in and the plate's hand points at the next piece, armed with the tray.
  void nextPiece(const Ref<SceneObject>& fullBowl, const ChopPiece& next, NextPiece opt = {}) const;

 private:
  Behaviour& owner_;
  Parts p_;
};

// ---- choice grids ---------------------------------------------------------------------

// A choice made in a grid, as the grid's description gives it.
struct Choice {
  bool click = true;         // the select click
  std::optional<int> cheer;  // and a cheer after it
  bool cheerFirst = false;   // the cheer before the click
  // Pictures that take sprites[i]: each shown and its preset tweens replayed.
  std::vector<Ref<Image>> pictures;
  const std::vector<const Sprite*>* sprites = nullptr;
  bool nativeSize = false;                               // each picture sized to its sprite
  const std::vector<Ref<SceneObject>>* rings = nullptr;  // buttons whose ring (child "ring") marks the choice
  SceneObject* group = nullptr;                          // shown with the pictures
  SceneObject* next = nullptr;                           // the grid's next button, shown last
};
// Choice i of a grid: its hand goes (choiceMade), the sounds, the pictures,
// the ring, the next button. A choice may be made again and again.
void choose(SceneObject* grid, int i, const Choice& c);

}  // namespace tc::kit
