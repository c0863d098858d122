#include "frame/ask_grown_up.h"

#include "frame/made_once.h"
#include "frame/parent_gate.h"
#include "platform/assets.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {
// The screen also shows in scenes started on their own, with or without a sound service.
void play(const AudioClip* clip) {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(clip);
}
}  // namespace

// Without the screen the question is not asked.
AskGrownUp& AskGrownUp::get() { return madeOnce<AskGrownUp>("ask_grown_up", "AskGrownUp"); }

void AskGrownUp::ask(Component& owner, std::function<void()> onGrownUp) {
  AskGrownUp& a = get();
  if (a.shown_) return;
  a.open(owner, std::move(onGrownUp));
}

void AskGrownUp::awake() {
  panel->setActive(false);
  engine().dontDestroyOnLoad(&object());
}

void AskGrownUp::open(Component& owner, std::function<void()> onGrownUp) {
  owner_ = &owner;
  onGrownUp_ = std::move(onGrownUp);
  shown_ = true;
  pause_.pause();
  panel->setActive(true);
  wake();
  // The title's SpokenText says the line as it comes on screen.
  lastSaid_ = engine().time().unscaledTime;
  engine().log().debug("ask a grown-up: shown");
}

void AskGrownUp::update() {
  if (shown_ && !resting_ && engine().time().unscaledTime - lastPress_ >= restAfter) {
    resting_ = true;
    for (auto& p : pulses)
      if (p) p->DOPause();
  }
}

void AskGrownUp::wake() {
  lastPress_ = engine().time().unscaledTime;
  if (!resting_) return;
  resting_ = false;
  for (auto& p : pulses)
    if (p) p->DOPlay();
}

void AskGrownUp::say() {
  double now = engine().time().unscaledTime;
  if (now - lastSaid_ < kSayAgainAfter) return;
  lastSaid_ = now;
  play(line);
}

void AskGrownUp::Padlock() {
  if (!shown_) return;
  wake();
  // The gate clicks as it opens. Closing it or three wrong answers leave the
  // screen up, and it asks again.
  ParentGate::ask(
      *this, [this] { grownUpCame(); },
      [this] {
        wake();
        lastSaid_ = -1e9;
        say();
      });
}

void AskGrownUp::SayAgain() {
  if (!shown_) return;
  wake();
  say();
}

void AskGrownUp::grownUpCame() {
  Ref<Component> owner = owner_;
  std::function<void()> then = std::move(onGrownUp_);
  shown_ = false;
  owner_ = nullptr;
  onGrownUp_ = nullptr;
  panel->setActive(false);
  pause_.resume();
  engine().log().debug("ask a grown-up: a grown-up came");
  if (owner && then) then();
}

void AskGrownUp::bind(ClassBuilder<AskGrownUp>& c) {
  c.field("panel", &AskGrownUp::panel)
      .field("padlock", &AskGrownUp::padlock)
      .field("picture", &AskGrownUp::picture)
      .field("line", &AskGrownUp::line)
      .field("pulses", &AskGrownUp::pulses)
      .field("restAfter", &AskGrownUp::restAfter);
  c.method("Padlock", &AskGrownUp::Padlock).method("SayAgain", &AskGrownUp::SayAgain);
}

}  // namespace tc
