#pragma once
// Where the game's banners sit now, whether or not an ad has filled them, for
// the layout check: the two small banners at the ad controller's anchors (shown
// from the main menu on, never hidden), and the big banner at the bottom left
// while the game has asked for it (the loading screen, the settings panel).
#include <vector>

#include "platform/layout_check.h"

namespace tc::ads {
std::vector<BannerArea> bannerAreas();
}  // namespace tc::ads
