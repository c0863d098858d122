#pragma once
// The headless runner's script language: one command per line, "#" comments,
// object names in double quotes.
//
//   wait S                      wait-until PRED [within S]     expect PRED
//   click T                     drag T to U [in S]             rub T for S
//   press T                     move-to T [in S]               release
//   focus lost | focus gained   screenshot FILE (plain, or quoted: "my shot.png")
//   set-pref "Key" V            stores V as the game would: a whole number as an
//                               int, a number with a point or exponent as a float,
//                               a quoted text as a text
//   close-ad                    presses the close button of the full-screen ad on screen
//   consent-form consent | consent-form no-consent | consent-form dismiss
//                               answers the consent form, or closes it, as a
//                               grown-up would: where the screen that asks for a
//                               grown-up shows instead (the first start), first
//                               presses its grown-ups' button and passes the
//                               parental gate (as parent-gate pass), so it fails
//                               wherever the gate cannot be passed (it rests)
//   parent-gate pass | parent-gate fail | parent-gate close
//                               answers the parental gate on screen rightly or
//                               wrongly, or closes it, by pressing its own
//                               buttons (a click each) as a grown-up would
//   clock forward S             the device is away for S seconds: its wall clock
//                               moves on while no frame runs
//   check-layout                the screen as it stands: no two things a child
//                               presses or looks for cover one another unless the
//                               scene means them to, and none lies under a banner's
//                               area (platform/layout_check.h), every hit area is
//                               big enough and clear of the banners; prints each
//                               hit and drop area (canvas units and mm) to standard
//                               output and fails listing each problem. Call it
//                               where a phase rests, not mid-slide.
//   tap T                       a press and release on T without moving (the same
//                               as click; read as a finger's tap in the tap tests)
//   swipe T by DX [in S]        a press on T, a straight move DX canvas units to
//                               the side (negative: to the left) and a release
//   double-tap T [apart S]      a tap on T and, S seconds (0.15 unless given, at
//                               least two frames) after its press, a second tap at
//                               the same point, whatever is there by then
//   tap-ad                      a tap on the full-screen ad on screen, in its
//                               middle (away from its close button); fails when
//                               none is drawn (also while it stands aside for the
//                               gate a tap on it asked)
//   tap-banner "unit"           a tap in the middle of the banner of that ad unit;
//                               fails when none shows
//   tap T every S until PRED [within S2]
//                               taps T, then again every S seconds, until PRED
//                               holds (looked at before each tap); fails when it
//                               does not within S2 (30 unless given), as wait-until
//   follow-hand until PRED [within S] | follow-hand for S
//                               a child doing what the game shows, through the
//                               real input path, until PRED holds (fails when it
//                               does not within S seconds, 600 unless given) or
//                               for S seconds: again and again, it asks the game
//                               what the step on screen asks (platform/hand_probe.h:
//                               the hand shown, else the press a step without a
//                               hand waits for, else what the frame's screens ask)
//                               and does it: a tap where the hand's finger tip
//                               points; a drag from there to where the tip goes
//                               at the other end of the hand's bobbing; a rub
//                               there until the hand goes (its bar is full then).
//                               A full-screen ad is closed once its close button
//                               shows, the consent form by its close button (a
//                               child cannot answer it). It fails, naming the
//                               scene, the last thing done and what a finger
//                               could press on the screen, when nothing is
//                               asked for kHandPatience seconds (the game
//                               standing still with no hand), and when the same
//                               state (the same ask over the same objects shown,
//                               switched on and filled, with no cheer since)
//                               comes back kHandRepeats times. The game's hands
//                               never lead to a home button, so a kitchen is
//                               played to its own end.
// Every press goes first to what the ad services draw, as in the window: a
// press on a banner or a full-screen ad is theirs, and while a full-screen ad
// or the consent form covers the game, presses do not reach the game (as on a
// phone).
//
// A press lands where a finger would: click, tap, press, double-tap, and the
// start of drag, rub and swipe press the middle of T, which must be on the
// screen (what the ad services draw is not looked at here), and the
// engine's own pointer hit-test at that point (Input::hitTest, the one a real
// press goes through) must reach T, one of its children or the control T is
// part of. Otherwise the command fails, naming T, where its middle is (canvas
// units) and what the press reaches instead: a test must not pass by pressing
// what no child could. A hidden T is pressed where it would be (its place must
// still be on the screen), and what a press there reaches is the test's point.
//   force click T | force tap T | force press T | force drag T to U [in S] |
//   force rub T for S | force swipe T by DX [in S] | force double-tap T [apart S]
//                               the same without those checks, for the few
//                               tests about what lies off screen or under
//                               something; each use says why in a comment.
//
// Numbers are plain decimals (no "inf", "nan" or hex). A time S is from 0 to
// kMaxSeconds, a swipe at most kMaxSwipe canvas units; indices, counts and
// int values fit a 32-bit int; float values
// fit a float. A script is UTF-8 text. Anything else is a SyntaxError naming
// FILE:LINE (the runner then exits with 2).
//
// Targets T: "name" | @Type.field | @Type.field[i], then any number of #k
// (child k) and /name or /"name" (a descendant by name); or a point of the
// screen, (x, y) in canvas units (1920 x 1080, centre origin, y up), pressed
// where it is: only that it is on the screen is checked. Predicates look at
// objects, never at a point.
// Predicates: active T | inactive T | interactable T | scene "Name" |
//   pref "Key" == V | timescale == X | fill T OP X | alpha T OP X (the image's
//   colour alpha) | cheer K == N (cheer sound K played N times so far) |
//   event "name" | log "text" |
//   ad-calls "op" == N (facade calls of that operation so far) |
//   ad-calls "layer" "op" == N (the same for the controller or network layer) |
//   ad-clicks == N (clicks the ad network was told of so far, on banners and
//     full-screen ads) |
//   ad-shown "format" (the full-screen ad on screen: interstitial, rewarded,
//     rewarded_interstitial or app_open; also while it stands aside for the gate) | banner-shown "unit" (a banner of that
//     ad unit shows an ad) | consent-form-shown | parent-gate-shown (the
//     parental gate asks its question) | ask-grown-up-shown (the screen that
//     sends a child for a grown-up shows) |
//   photos OP N (the photos the album keeps in the data dir, one per
//     finished dish) | not PRED | PRED or PRED (either holds; "not" binds to
//     the one predicate after it)
//   OP is == (within 0.001), < or >.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tc::script {

inline constexpr double kMaxSeconds = 1e6;  // about eleven days
inline constexpr int kMaxSwipe = 100000;    // canvas units, far past any screen
inline constexpr double kFollowHandWithin = 600;  // follow-hand's time unless given

struct Target {
  enum class Base { Name, Field, Point } base = Base::Name;
  std::string name;   // object name, or the type for a field target
  std::string field;  // field name
  int index = -1;     // array index of a field target, -1 for none
  Vec2 point;         // a point target: canvas units (centre origin, y up)
  struct Step {
    bool child;  // true: child by index; false: descendant by name
    int index;
    std::string name;
  };
  std::vector<Step> steps;
  std::string text;  // as written, for messages
};

struct Predicate {
  enum class Kind {
    Active,
    Inactive,
    Interactable,
    Scene,
    Pref,
    TimeScale,
    Fill,
    Alpha,
    Cheer,
    Event,
    Log,
    AdCalls,
    AdClicks,
    AdShown,
    BannerShown,
    ConsentFormShown,
    ParentGateShown,
    AskGrownUpShown,
    Photos,
    Not,
    Or
  } kind;
  Target target;
  std::string text;   // scene name, pref key, event or log text, ad call, format or unit
  std::string value;  // pref value as written; the layer of an ad call
  bool valueIsString = false;
  bool valueIsFloat = false;                        // a numeric pref value written as a float
  enum class Op { Eq, Less, Greater } op = Op::Eq;  // fill, alpha and photos
  double number = 0;  // timescale / fill / alpha / numeric pref value / cheer count / photos
  int index = 0;                                    // cheer index
  std::unique_ptr<Predicate> inner;                 // for not; the first of or
  std::unique_ptr<Predicate> other;                 // the second of or
  std::string source;                               // as written
};

struct Command {
  enum class Kind {
    Wait,
    WaitUntil,
    Expect,
    Click,
    Drag,
    Rub,
    Press,
    MoveTo,
    Release,
    Focus,
    Screenshot,
    SetPref,
    CloseAd,
    ConsentForm,
    ParentGate,
    Clock,
    CheckLayout,
    Swipe,
    DoubleTap,
    TapAd,
    TapBanner,
    FollowHand,
    TapEvery
  } kind;
  int line = 0;
  double seconds = 0;   // wait, within, in, for
  double every = 0;     // tap ... every S: seconds from one tap to the next
  double distance = 0;  // swipe: canvas units to the side
  bool hasSeconds = false;
  bool force = false;  // a press that skips the finger's checks (see above)
  Target a, b;
  std::shared_ptr<Predicate> pred;
  bool focused = false;
  std::string file;   // screenshot file; the consent-form or parent-gate answer; the banner's unit
  std::string key;    // set-pref key
  std::string value;  // set-pref value as written
  bool valueIsString = false;
  bool valueIsFloat = false;  // a set-pref number written as a float
  double number = 0;          // a set-pref number, checked to fit its type
};

class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a whole script; SyntaxError "FILE:LINE: message" on the first bad line.
std::vector<Command> parse(const std::string& text, const std::string& file);

}  // namespace tc::script
