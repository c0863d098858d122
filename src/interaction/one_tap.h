#pragma once
// One-tap play (frame/one_tap.h): while it is on, a tap anywhere in a kitchen
// does what the step on screen asks (interaction/hand_guide.h), through the
// engine's input as a finger would: the piece flies to where its hand goes, a
// tool is rubbed until its bar is full, a button is pressed. A tap on a
// choice of an open grid takes that choice; elsewhere the hand's one (and,
// once chosen, the grid's next button). The settings and home buttons, and
// the frame's panels over the game, keep their own presses; so does every
// screen outside the kitchens. A tap while the game plays on by itself does
// nothing. The same choice tapped again means go on: it does what the hand
// shows then (its grid's next button), so taps at one place finish a kitchen.
#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;

namespace kit {

class HandGuide;

// Lets the engine's input ask at each press whether one-tap play takes it.
void installOneTap(Engine& engine, const HandGuide& guide);

// What one-tap play does with a press at a screen point now: true when it
// takes it (and has planned what the step asks, if it asks anything).
// lastChoice is the grid choice it last let through: tapped again, it goes on.
bool oneTapPress(Engine& engine, const HandGuide& guide, Vec2 at, Ref<SceneObject>& lastChoice);

}  // namespace kit
}  // namespace tc
