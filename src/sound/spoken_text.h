#pragma once
// An instruction said aloud: beside a text a child needs in order to play, it
// speaks the voice line of what the text shows, once when the text comes on
// screen and again only when the text changes to another line; a text that
// stays is not repeated. The lines are scene data, one per text the object
// can show ({ "Select all the Cups": "voice/select_all_cups" }); a text
// without one is an error of the data, logged once.
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"

namespace tc {

class SpokenText : public Behaviour {
 public:
  std::vector<std::pair<std::string, const AudioClip*>> lines;

  bool hasUpdate() const override { return true; }
  void onDisable() override { said_.clear(); }
  void update() override;

  // The voice line of a text, null when there is none.
  const AudioClip* lineFor(const std::string& text) const;
  static void bind(ClassBuilder<SpokenText>& c);

 private:
  std::string said_;  // the text on screen that was last spoken
  std::vector<std::string> missing_;
};

}  // namespace tc
