/*
 * Holds a caller's callback back until a spelled-out number has been typed correctly. ask opens
 * the single gate with the caller's callbacks, Key collects digits, and check compares them once
 * the typed text is as long as the answer. finish is the one way out, whether after a right
 * answer, too many wrong ones or Close. shown_ and showingRest_ decide which presses count, while
 * restUntil_ outlives a closing, so the next opening may show the rest notice instead of a
 * question.
 */
#include "frame/parent_gate.h"

#include "frame/made_once.h"
#include "platform/assets.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {

const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The gate also shows in scenes started on their own, with or without a sound service.
void play(const AudioClip* SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->*clip);
}

}  // namespace

// With no gate nothing may open.
ParentGate& ParentGate::get() { return madeOnce<ParentGate>("parent_gate", "ParentGate"); }

// A request made while the gate is up is dropped whole: neither of its callbacks is kept or run.
void ParentGate::ask(Component& owner, std::function<void()> onPassed, std::function<void()> onDeclined) {
  ParentGate& g = get();
  if (g.shown_) return;
  g.open(owner, std::move(onPassed), std::move(onDeclined));
}

void ParentGate::awake() {
  // On a device the numbers differ from one launch to the next, so none can
  // be learnt by heart; a headless run follows the run's seed, so it repeats.
  numbers_.seed(engine().config().headless ? engine().random()() : std::random_device{}());
  panel->setActive(false);
  engine().dontDestroyOnLoad(&object());
}

// restUntil_ starts at -1, so a fresh gate is not resting.
bool ParentGate::resting() const { return engine().time().unscaledTime < restUntil_; }

void ParentGate::open(Component& owner, std::function<void()> onPassed, std::function<void()> onDeclined) {
  owner_ = &owner;
  onPassed_ = std::move(onPassed);
  onDeclined_ = std::move(onDeclined);
  shown_ = true;
  pause_.pause();
  panel->setActive(true);
  play(&SoundManager::buttonClick);
  if (resting())
    showRest();
  else
    newQuestion("For grown-ups: please tap");
  engine().log().debug("parental gate: asked");
}

// Everything needed later is moved into locals and the state is cleared first, so a callback may
// call ask again and find the gate free. The owner is tested last, just before its callback would
// run.
void ParentGate::finish(bool passed) {
  Ref<Component> owner = owner_;
  std::function<void()> then = passed ? std::move(onPassed_) : std::move(onDeclined_);
  shown_ = false;
  owner_ = nullptr;
  onPassed_ = onDeclined_ = nullptr;
  typed_.clear();
  panel->setActive(false);
  // The game runs again before the way out is taken.
  pause_.resume();
  if (owner && then) then();
}

// Draws digits again while they equal the previous answer, so two questions in a row differ. The
// answer is text, which keeps leading zeros: "0725" is read out as "zero, seven, two, five".
void ParentGate::newQuestion(const char* lead) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string next;
  do {
    next.clear();
    for (int i = 0; i < kDigits; ++i) next += static_cast<char>('0' + digit(numbers_));
  } while (next == answer_);
  answer_ = next;
  typed_.clear();
  showingRest_ = false;
  keypad->interactable = true;
  question->text = std::string(lead) + "\n" + inWords(answer_);
  showTyped();
}

void ParentGate::showRest() {
  showingRest_ = true;
  typed_.clear();
  keypad->interactable = false;
  question->text = "Three wrong answers.\nPlease try again in a little while.";
  showTyped();
}

void ParentGate::update() {
  // The rest ends while the gate shows: ask again.
  if (shown_ && showingRest_ && !resting()) newQuestion("For grown-ups: please tap");
}

void ParentGate::showTyped() {
  for (size_t i = 0; i < slots.size(); ++i) slots[i]->text = i < typed_.size() ? std::string(1, typed_[i]) : "";
}

void ParentGate::Key(int digit) {
  // The length test also ignores presses before any question exists, when both strings are empty.
  if (!shown_ || showingRest_ || digit < 0 || digit > 9 || typed_.size() >= answer_.size()) return;
  play(&SoundManager::buttonClick);
  typed_ += static_cast<char>('0' + digit);
  showTyped();
  if (typed_.size() == answer_.size()) check();
}

void ParentGate::Erase() {
  if (!shown_ || typed_.empty()) return;
  play(&SoundManager::buttonClick);
  typed_.pop_back();
  showTyped();
}

void ParentGate::Close() {
  if (!shown_) return;
  play(&SoundManager::buttonClick);
  engine().log().debug("parental gate: closed");
  finish(false);
}

void ParentGate::check() {
  if (typed_ == answer_) {
    wrongInARow_ = 0;
    engine().log().debug("parental gate: passed");
    finish(true);
    return;
  }
  play(&SoundManager::wrong);
  // Only a right answer or the third wrong one resets the count; Close does not. Two wrong
  // answers, a close and one more wrong answer therefore start the rest.
  if (++wrongInARow_ >= kWrongAnswersToClose) {
    wrongInARow_ = 0;
    // Set before finish, so a declined callback that asks again meets the rest notice. With the
    // default of 30, a third wrong answer at 100 s rests the gate until 130 s.
    restUntil_ = engine().time().unscaledTime + restAfterWrongAnswers;
    engine().log().debug("parental gate: three wrong answers, closed");
    finish(false);
    return;
  }
  engine().log().debug("parental gate: wrong answer");
  newQuestion("Not quite. Please tap");
}

// Lists the buttons to press, in order, for the wanted outcome. With "72" typed and "7251" asked,
// Right or Wrong begins with two erasures; Wrong then types 8251, as only the first digit moves up
// by one and 9 wraps to 0.
std::vector<SceneObject*> ParentGate::gatePresses(GateAnswer a) const {
  std::vector<SceneObject*> out;
  if (!shown_) return out;
  if (a == GateAnswer::Close) {
    out.push_back(&closeButton->object());
    return out;
  }
  if (showingRest_) return out;  // no question to answer
  for (size_t i = 0; i < typed_.size(); ++i) out.push_back(&eraseKey->object());
  std::string digits = answer_;
  if (a == GateAnswer::Wrong) digits[0] = static_cast<char>('0' + (digits[0] - '0' + 1) % 10);
  for (char d : digits) out.push_back(&keys.at(d - '0')->object());
  return out;
}

// Characters other than digits are skipped, so the index into kWords stays within 0 to 9.
std::string ParentGate::inWords(const std::string& digits) {
  std::string out;
  for (char d : digits) {
    if (d < '0' || d > '9') continue;
    out += (out.empty() ? "" : ", ") + std::string(kWords[d - '0']);
  }
  return out;
}

void ParentGate::bind(ClassBuilder<ParentGate>& c) {
  c.field("panel", &ParentGate::panel)
      .field("question", &ParentGate::question)
      .field("slots", &ParentGate::slots)
      .field("keys", &ParentGate::keys)
      .field("eraseKey", &ParentGate::eraseKey)
      .field("closeButton", &ParentGate::closeButton)
      .field("keypad", &ParentGate::keypad)
      .field("restAfterWrongAnswers", &ParentGate::restAfterWrongAnswers);
  c.method("Key", &ParentGate::Key).method("Erase", &ParentGate::Erase).method("Close", &ParentGate::Close);
}

}  // namespace tc
