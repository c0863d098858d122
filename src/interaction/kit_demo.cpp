/*
 * Plays a short kitchen recipe as a chain of steps, where each handler hides the finished prompt
 * or shows the next one. KitDemoReceiver takes the dropped piece and passes control back through
 * pieceDone(). beginDrag() and EndDrag() share the fill tween, and start() must run before
 * CashMachineWOrkDone(), which uses the trail points it computes.
 */
#include "interaction/kit_demo.h"

#include "interaction/pointer_controls.h"

namespace tc {

void KitDemo::start() {
  star_of_trail = kit::trailPoints(trail);
  kit::steps(this).slide(piece, -500).click().show(pieceHand);
}

void KitDemo::pieceDone() {
  kit::cheer(5);
  kit::starBurst(starParticles.get(), receiver.get());
  kit::steps(this).slide(tool, 450).click().show(toolHand);
}

void KitDemo::beginDrag() {
  kit::hide(toolHand.get());
  kit::beginFill(*this, {fill, val, Counter, loadingBar.get(), Framing}, kit::kCakeGrinder, {.done = [this] {
    kit::showNext(nextButton.get(), confetti.get());
    kit::slide(tool.get(), 2000);
  }});
}

void KitDemo::EndDrag() { kit::endFill(fill); }

void KitDemo::nextPressed() {
  kit::selectClick();
  kit::hide(nextButton.get());
  // The tables are swapped inside the callback handed to the wipe, not at the press itself.
  kit::curtainWipe(this, blackImage, [this] {
    kit::hide(tableA.get());
    kit::show(tableB.get());
    kit::interstitial();
  }).show(panel);
}

void KitDemo::fake() {
  kit::hide(panel.get());
  kit::show(coinHand.get());
}

void KitDemo::CashMachineWOrkDone() {
  kit::cheer(0);
  kit::hide(coinHand.get());
  kit::show(finished.get());
  kit::starTrail(starTrailStar.get(), star_of_trail).onComplete(this, [] { kit::cheer(11); });
}

void KitDemoReceiver::onTriggerStay(BoxTrigger& other) {
  take(other, {.dragged = "cake",
               .receiver = "plate",
               .hand = hand.get(),
               .clip = 0,
               .method = &KitDemoReceiver::piece,
               .delay = 1.0f});
}

void KitDemoReceiver::piece() {
  // A piece without a BoxTrigger skips this, but the recipe still moves on.
  if (auto* b = object().get<BoxTrigger>()) b->setEnabled(true);
  mainController->pieceDone();
}

}  // namespace tc
