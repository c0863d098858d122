#pragma once
// The grown-ups' question that stands in front of every way out of the game,
// and the screen that asks for a grown-up, as the headless runner sees them.
// The game implements these on its components; the runner finds them among
// the live components and answers them by pressing their own buttons through
// the real input path.
#include <vector>

namespace tc {

class SceneObject;

enum class GateAnswer { Right, Wrong, Close };

class ParentGateProbe {
 public:
  virtual ~ParentGateProbe() = default;
  // The question is on screen and takes presses.
  virtual bool gateShown() const = 0;
  // The objects to press, in order, to give the right answer, a wrong one, or
  // to close the gate; empty while it is not shown, and for an answer while
  // it asks no question.
  virtual std::vector<SceneObject*> gatePresses(GateAnswer answer) const = 0;
};

// The screen that sends a child to fetch a grown-up before a grown-up's
// question (the consent form at the first start). Its one button for the
// grown-up asks the gate above; only the gate's right answer lets the
// question through.
class GrownUpScreenProbe {
 public:
  virtual ~GrownUpScreenProbe() = default;
  virtual bool grownUpScreenShown() const = 0;
  // What a grown-up presses on it (null while it is not shown).
  virtual SceneObject* grownUpButton() const = 0;
};

}  // namespace tc
