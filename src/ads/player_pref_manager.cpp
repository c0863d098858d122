/*
 * Stores the ad-removal choice as an integer preference, where anything but 0 makes GetAdsStatus
 * return false.
 */
#include "ads/player_pref_manager.h"

#include "platform/engine.h"
#include "platform/prefs.h"

namespace tc {

void playerPref_Manager::SetAdsStatus(int32_t value) { engine().prefs().setInt(RemoveAds, value); }
bool playerPref_Manager::GetAdsStatus() { return engine().prefs().getInt(RemoveAds, 0) == 0; }

}  // namespace tc
