#include "sound/spoken_text.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "sound/sound_manager.h"

namespace tc {

// Looked at once a frame, after the code that shows a text has run: a text
// shown and written in the same frame is spoken once, as what it says.
void SpokenText::update() {
  Text* t = object().get<Text>();
  if (!t) throw MissingReference("SpokenText on \"" + object().name + "\" has no Text beside it");
  if (t->text.empty() || t->text == said_) return;
  said_ = t->text;
  const AudioClip* clip = lineFor(said_);
  if (!clip) {
    if (std::find(missing_.begin(), missing_.end(), said_) == missing_.end()) {
      missing_.push_back(said_);
      engine().log().error("\"" + object().name + "\" shows \"" + said_ + "\", which has no voice line");
    }
    return;
  }
  engine().trace().emit("spoken", {{"object", object().name}, {"text", said_}});
  sounds().PlayEffect(clip);
}

const AudioClip* SpokenText::lineFor(const std::string& text) const {
  for (auto& [line, clip] : lines)
    if (line == text) return clip;
  return nullptr;
}

void SpokenText::bind(ClassBuilder<SpokenText>& c) {
  c.custom("lines", [](SpokenText& s, const json& j, FieldContext& ctx) {
    if (!j.is_object()) ctx.fail("expected { \"text\": \"voice clip\", ... }, found " + j.dump());
    s.lines.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key().empty()) ctx.fail("a voice line for an empty text");
      if (!it.value().is_string()) ctx.fail("\"" + it.key() + "\": expected a voice clip name, found " + it.value().dump());
      s.lines.emplace_back(it.key(), ctx.audio(it.value().get<std::string>()));
    }
  }, [](const SpokenText& src, SpokenText& dst) { dst.lines = src.lines; });
}

}  // namespace tc
