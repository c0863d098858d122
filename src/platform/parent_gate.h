#pragma once
// The grown-ups' question that stands in front of every way out of the game,
// as the headless runner sees it. The game's gate implements this on its
// component; the runner finds it among the live components and answers it by
// pressing the gate's own buttons through the real input path.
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

}  // namespace tc
