/*
 * Adds the interaction components to the shared Registry, each under a string equal to its class
 * name. Drag and burgerDrag also name DragPiece as their base, which is added before them.
 */
#include "interaction/register.h"

#include "interaction/drag.h"
#include "interaction/kit.h"
#include "interaction/kit_demo.h"
#include "interaction/pointer_controls.h"

namespace tc {

void registerInteractionTypes() {
  Registry& r = Registry::get();
  r.add<DragPiece>("DragPiece");
  r.add<Drag, DragPiece>("Drag");
  r.add<burgerDrag, DragPiece>("burgerDrag");
  r.add<genaric>("genaric");
  r.add<newDrag>("newDrag");
  r.add<PuzzleDrag>("PuzzleDrag");
  r.add<fake>("fake");
  r.add<fakeLoading>("fakeLoading");
  r.add<KitDemo>("KitDemo");
  r.add<KitDemoReceiver>("KitDemoReceiver");
}

}  // namespace tc
