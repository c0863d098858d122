#pragma once
namespace tc {
// Screen anchors where the ad network places a banner.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* adPositionName(AdPosition p);
}  // namespace tc
