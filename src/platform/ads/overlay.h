#pragma once
// What the ad services draw over the game, and the presses they take: the
// banners at their anchors (marked as test ads), a full-screen ad with its close
// button, the consent form. Main thread.
//
// For the renderer: draw adOverlay() after the scene, back to front. Each box
// is a rectangle in canvas units (the 1920 x 1080 reference area, origin at
// its centre, y up; boxes may reach past it to cover the border): fill it with
// `fill`, stroke it inside with `outline` at `outlineWidth` (0: none), then
// draw `text` centred in it (lines split at '\n', `textSize` canvas units
// high, in `textColor`).
//
// For the window: give every press to adOverlayPress first (in canvas units);
// when it returns true the press belongs to the ads and the game must not get
// it. While adOverlayCoversGame() is true no pointer input goes to the game.
// A press on an ad is a tap on it at once (a press that began before the ad
// appeared is the game's and stays so); a full-screen ad does nothing with the
// presses of its first second on screen (adnet::kFullScreenPressGuard), and
// with the app's tap gate set a tap on an ad asks it first (adnet::setTapGate).
#include <string>
#include <vector>

#include "platform/ad_position.h"
#include "platform/math.h"

namespace tc {

struct AdOverlayBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas units, y up
  Color fill = Color::clear();
  Color outline = Color::clear();
  float outlineWidth = 0;
  std::string text;
  float textSize = 0;
  Color textColor;
  std::string button;  // what a press inside does; "" for none
};

// Canvas units per density-independent pixel of an ad: the reference area
// (1080 units high) taken as a landscape device about 540 dp high.
inline constexpr float kCanvasUnitsPerDp = 2.0f;

// Where a banner of size (in dp) sits at an anchor.
AdOverlayBox anchoredRect(AdPosition pos, Vec2 sizeDp);

std::vector<AdOverlayBox> adOverlay();
bool adOverlayPress(Vec2 canvasPoint);
bool adOverlayCoversGame();

// For scripts and tests.
std::string adOverlayFullScreenFormat();  // "interstitial", ... or "" when none is shown
bool adOverlayBannerShown(const std::string& unit);
bool adOverlayConsentFormShown();

}  // namespace tc
