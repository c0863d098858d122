#pragma once
// Cross-promotion: the promoted games and two remote status texts. The first
// manager persists across scenes and, when it starts, downloads each game's
// tile picture and link, one request at a time per list; tiles (LoadCp) read
// them by index. The status texts are fetched, logged and stored only: nothing
// in the game reads them, so they switch nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/registry.h"

namespace tc {

struct Sprite;

// One promoted game.
struct Links {
  std::string name;                   // label only
  std::string TextUrl;                // a text resource whose body is the link to open
  std::string ImageUrl;               // the tile picture
  std::string Link;                   // as downloaded from TextUrl; "" until then
  const Sprite* CpTexture = nullptr;  // as downloaded from ImageUrl; null until then
};

class cpManager : public Behaviour {
 public:
  static cpManager* instance;
  std::vector<Links> _links;
  bool isAdBackendCall = false;
  std::string AdsStatusLink;
  std::string getAdsStatus;
  std::string bannerAdLink;
  std::string getBannerStatus;
  float AdsVersionID = 0;
  float versionID = 0;
  // A file of assets/config whose games, addresses and switch replace the ones
  // set on the object when it is created; "" keeps those.
  std::string config;

  void awake() override;
  void onDestroy() override;
  void start() override;
  Routine GetTexture();
  Routine GetText();
  Routine checkAdsStatus();
  Routine checkBannerAds();

  // The whole text (blanks around it allowed) as a decimal number; on false
  // out is left as it was.
  static bool parseDecimal(const std::string& text, float& out);
  // A downloaded text as it is used: without the blanks and line ends around
  // it (text files end in a newline, which would spoil a link).
  static std::string downloadedText(const std::string& body);
  // Reads a list of games ({ "name", "TextUrl", "ImageUrl" } objects); false
  // with the reason when the data is not such a list.
  static bool parseLinks(const json& data, std::vector<Links>& out, std::string& error);
  static void bind(ClassBuilder<cpManager>& c);

 private:
  void applyConfig();
};

}  // namespace tc
