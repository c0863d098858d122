/*
 * Turns the text of a script into a list of commands, one for each line that holds more than
 * blanks and a comment. parse cuts the text into lines, picks a branch by the first word and lets
 * target, single and predicate read the arguments. They all read through one Lexer per line and
 * share its cursor, so calls must follow the order of the words in the text. Targets and
 * predicates are only described here; no game object is looked up. The first mistake throws a
 * SyntaxError naming file and line, so a caller gets the whole list or none of it.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/decimal.h"
#include "platform/log_text.h"

namespace tc::script {

namespace {

// A cursor over one line of a script. It keeps a reference to the line, not a copy, so the string
// must outlive the Lexer. The reading methods skip leading blanks first, so blanks between words
// carry no meaning to them.
class Lexer {
 public:
  Lexer(const std::string& s, const std::string& file, int line) : s_(s), file_(file), line_(line) {}
  [[noreturn]] void fail(const std::string& msg) const {
    throw SyntaxError(file_ + ":" + std::to_string(line_) + ": " + msg);
  }
  void skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool atEnd() {
    skip();
    return i_ >= s_.size();
  }
  char peek() {
    skip();
    // The zero byte at the end of the line lets callers compare the result with a quote or a
    // bracket without testing for the end first.
    return i_ < s_.size() ? s_[i_] : '\0';
  }
  // Takes everything up to the next blank and gives an empty string at the end of the line.
  // Operators therefore need blanks around them: "==3" comes back as one word and does not match
  // "==".
  std::string word() {
    skip();
    size_t st = i_;
    while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    return s_.substr(st, i_ - st);
  }
  // Takes the next word only if the whole of it equals w. Otherwise the cursor goes back to the
  // start of that word, so an optional part such as "within" can be tried and the same word read
  // again by someone else.
  bool accept(const std::string& w) {
    skip();
    size_t save = i_;
    if (word() == w) return true;
    i_ = save;
    return false;
  }
  void expectWord(const std::string& w) {
    std::string got = word();
    if (got != w) fail("expected \"" + w + "\", found \"" + got + "\"");
  }
  std::string quoted() {
    skip();
    if (i_ >= s_.size() || s_[i_] != '"') fail("expected a quoted name");
    ++i_;
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
      out += s_[i_++];
    }
    if (i_ >= s_.size()) fail("unterminated quote");
    ++i_;
    return out;
  }
  // A plain decimal number: no "inf", "nan" or hex, and none too big for a double.
  double number() {
    std::string w = word();
    double v = 0;
    if (!decimal(w, v)) fail("expected a number, found \"" + w + "\"");
    return v;
  }
  // A time in seconds: a number from 0 to kMaxSeconds.
  double seconds() {
    double v = number();
    if (v < 0) fail("a time cannot be negative");
    if (v > kMaxSeconds)
      fail("a time of at most " + std::to_string(static_cast<long>(kMaxSeconds)) + " s, found " + fmt(v));
    return v;
  }
  // A whole number that fits an int (an index or a count).
  int whole(const std::string& w, const char* what) {
    double v = 0;
    // Looks at the spelling as well as the value: "3.0" and "1e3" are refused although they are
    // whole.
    if (!decimal(w, v) || v != std::floor(v) || w.find_first_of(".eE") != std::string::npos)
      fail(std::string("expected ") + what + ", found \"" + w + "\"");
    // The range is tested while the value is still a double, since converting one that does not
    // fit an int is undefined behaviour.
    if (v < INT_MIN || v > INT_MAX) fail(std::string(what) + " " + w + " is out of range");
    return static_cast<int>(v);
  }
  static bool decimal(const std::string& w, double& v) { return parsePlainDecimal(w, v); }
  static std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  size_t pos() const { return i_; }
  const std::string& text() const { return s_; }
  // Raw access for targets.
  size_t& cursor() { return i_; }

 private:
  const std::string& s_;
  std::string file_;
  int line_;
  size_t i_ = 0;
};

// A preference number as the store keeps it: an int ("3", "-2") or, written
// with a point or an exponent, a float ("0.5", "1e-3"). True for a float.
bool prefNumber(Lexer& lx, const std::string& w, double& out, const char* expected) {
  // The spelling alone decides the type: "3" is an int and "3.0" a float. A float such as "1e39"
  // is refused because it exceeds the largest float (about 3.4e38), and an int such as
  // "3000000000" is refused by whole.
  double v = 0;
  if (!Lexer::decimal(w, v)) lx.fail(std::string(expected) + ", found \"" + w + "\"");
  bool isFloat = w.find_first_of(".eE") != std::string::npos;
  if (isFloat && std::abs(v) > std::numeric_limits<float>::max()) lx.fail(w + " is too big for a stored float");
  if (!isFloat) v = lx.whole(w, "a whole number");
  out = v;
  return isFloat;
}

// ==, < or >.
Predicate::Op comparison(Lexer& lx) {
  std::string op = lx.word();
  if (op == "==") return Predicate::Op::Eq;
  if (op == "<") return Predicate::Op::Less;
  if (op == ">") return Predicate::Op::Greater;
  lx.fail("expected ==, < or >, found \"" + op + "\"");
}

// Reads a base (a quoted name, a field or a point) and then the steps down from it. For example
// @Foo.bar[2]/"Big Door"#0 gives name "Foo", field "bar", index 2, then a step by name and a step
// to child 0.
Target target(Lexer& lx) {
  Target t;
  lx.skip();
  size_t start = lx.pos();
  char c = lx.peek();
  const std::string& s = lx.text();
  // A reference to the Lexer's own cursor, not a copy: the raw scanning below and calls such as
  // quoted() move the same position and can be mixed freely.
  size_t& i = lx.cursor();
  if (c == '"') {
    t.base = Target::Base::Name;
    t.name = lx.quoted();
  } else if (c == '@') {
    ++i;
    size_t st = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    t.name = s.substr(st, i - st);
    // The dot must follow the type name directly; a blank on either side of it is an error.
    if (t.name.empty() || i >= s.size() || s[i] != '.') lx.fail("expected @Type.field");
    ++i;
    st = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    t.field = s.substr(st, i - st);
    if (t.field.empty()) lx.fail("expected @Type.field");
    t.base = Target::Base::Field;
    if (i < s.size() && s[i] == '[') {
      ++i;
      st = i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      // Only digits are taken, so a negative index stops here with an error; one too large for an
      // int is caught by whole on the next line.
      if (i == st || i >= s.size() || s[i] != ']') lx.fail("expected [index]");
      t.index = lx.whole(s.substr(st, i - st), "an index");
      ++i;
    }
  } else if (c == '(') {
    // A point of the screen in canvas units: (x, y).
    ++i;
    std::string inside;
    while (i < s.size() && s[i] != ')') inside += s[i++];
    if (i >= s.size()) lx.fail("expected (x, y) in canvas units, closed by \")\"");
    ++i;
    size_t comma = inside.find(',');
    double x = 0, y = 0;
    // Removes the blanks around each coordinate, so "(10, -20)" splits at the comma into "10" and
    // "-20". A part of nothing but blanks becomes an empty string.
    auto trim = [](std::string w) {
      size_t a = w.find_first_not_of(" \t"), b = w.find_last_not_of(" \t");
      return a == std::string::npos ? std::string() : w.substr(a, b - a + 1);
    };
    if (comma == std::string::npos || !Lexer::decimal(trim(inside.substr(0, comma)), x) ||
        !Lexer::decimal(trim(inside.substr(comma + 1)), y))
      lx.fail("expected (x, y) in canvas units, found \"(" + inside + ")\"");
    // The sign does not matter, so the limit holds on both sides of the middle, and it is checked
    // before the values are narrowed to float.
    if (std::abs(x) > kMaxSwipe || std::abs(y) > kMaxSwipe)
      lx.fail("a point within " + std::to_string(kMaxSwipe) + " canvas units of the middle");
    t.base = Target::Base::Point;
    t.point = {static_cast<float>(x), static_cast<float>(y)};
    t.text = s.substr(start, i - start);
    // A point takes no child steps, so it returns before the loop below. In "(1, 2)/x" the "/x"
    // stays unread and is reported as unexpected by whoever reads on.
    return t;
  } else {
    lx.fail("expected a target (\"name\", @Type.field or (x, y))");
  }
  // No blanks are skipped between steps: each # or / must touch what comes before it. This fits
  // parse, which treats a # after a blank as the start of a comment.
  while (i < s.size() && (s[i] == '#' || s[i] == '/')) {
    char kind = s[i++];
    if (kind == '#') {
      size_t st = i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i == st) lx.fail("expected a child index after #");
      t.steps.push_back({true, lx.whole(s.substr(st, i - st), "a child index"), ""});
    } else if (i < s.size() && s[i] == '"') {
      t.steps.push_back({false, 0, lx.quoted()});
    } else {
      // An unquoted name ends at a blank, # or /, so a name containing one of these has to be
      // quoted.
      size_t st = i;
      while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '#' && s[i] != '/') ++i;
      if (i == st) lx.fail("expected a name after /");
      t.steps.push_back({false, 0, s.substr(st, i - st)});
    }
  }
  // Keeps the target exactly as written in the script, blanks inside quotes included.
  t.text = s.substr(start, i - start);
  return t;
}

// An object a predicate looks at: a point of the screen is none.
Target objectTarget(Lexer& lx) {
  Target t = target(lx);
  if (t.base == Target::Base::Point) lx.fail("a point " + t.text + " is no object to look at");
  return t;
}

// Reads one predicate without any "or". "not" calls this again rather than predicate, so it binds
// tighter: "not A or B" means (not A) or B, and "not not A" is accepted.
std::unique_ptr<Predicate> single(Lexer& lx) {
  auto p = std::make_unique<Predicate>();
  lx.skip();
  size_t start = lx.pos();
  std::string w = lx.word();
  using K = Predicate::Kind;
  if (w == "not") {
    p->kind = K::Not;
    p->inner = single(lx);
  } else if (w == "active" || w == "inactive" || w == "interactable") {
    p->kind = w == "active" ? K::Active : w == "inactive" ? K::Inactive : K::Interactable;
    p->target = objectTarget(lx);
  } else if (w == "scene") {
    p->kind = K::Scene;
    p->text = lx.quoted();
  } else if (w == "event") {
    p->kind = K::Event;
    p->text = lx.quoted();
  } else if (w == "log") {
    p->kind = K::Log;
    p->text = lx.quoted();
  } else if (w == "ad-calls") {
    p->kind = K::AdCalls;
    // With one quoted name, it is the call and the layer defaults to "facade". With two, the first
    // turns out to be the layer, so it moves to value and the second takes its place in text.
    p->value = "facade";
    p->text = lx.quoted();
    if (lx.peek() == '"') {
      p->value = p->text;
      p->text = lx.quoted();
    }
    lx.expectWord("==");
    p->number = lx.whole(lx.word(), "a number of calls");
  } else if (w == "ad-clicks") {
    p->kind = K::AdClicks;
    lx.expectWord("==");
    p->number = lx.whole(lx.word(), "a number of clicks");
  } else if (w == "ad-shown") {
    p->kind = K::AdShown;
    p->text = lx.quoted();
  } else if (w == "banner-shown") {
    p->kind = K::BannerShown;
    p->text = lx.quoted();
  } else if (w == "consent-form-shown") {
    p->kind = K::ConsentFormShown;
  } else if (w == "parent-gate-shown") {
    p->kind = K::ParentGateShown;
  } else if (w == "ask-grown-up-shown") {
    p->kind = K::AskGrownUpShown;
  } else if (w == "pref") {
    p->kind = K::Pref;
    p->text = lx.quoted();
    lx.expectWord("==");
    // The quote decides the type to compare with: == "3" is a text, == 3 a number. For a number,
    // value keeps the spelling while number holds the parsed value.
    if (lx.peek() == '"') {
      p->value = lx.quoted();
      p->valueIsString = true;
    } else {
      p->value = lx.word();
      p->valueIsFloat = prefNumber(lx, p->value, p->number, "expected a number or a quoted text after ==");
    }
  } else if (w == "timescale") {
    p->kind = K::TimeScale;
    lx.expectWord("==");
    p->number = lx.number();
  } else if (w == "fill" || w == "alpha") {
    p->kind = w == "fill" ? K::Fill : K::Alpha;
    p->target = objectTarget(lx);
    p->op = comparison(lx);
    p->number = lx.number();
  } else if (w == "photos") {
    p->kind = K::Photos;
    p->op = comparison(lx);
    p->number = lx.whole(lx.word(), "a number of photos");
  } else if (w == "cheer") {
    p->kind = K::Cheer;
    std::string k = lx.word();
    // whole would accept "-1", so the first character must be a digit. The test for an empty word
    // comes first because k[0] is looked at next.
    if (k.empty() || !std::isdigit(static_cast<unsigned char>(k[0]))) lx.fail("expected a cheer index (0, 1, 2, ...)");
    p->index = lx.whole(k, "a cheer index (0, 1, 2, ...)");
    lx.expectWord("==");
    p->number = lx.whole(lx.word(), "a number of cheers");
  } else {
    lx.fail("unknown predicate \"" + w + "\"");
  }
  p->source = lx.text().substr(start, lx.pos() - start);
  return p;
}

// PRED or PRED or ...: holds when one of them holds.
std::unique_ptr<Predicate> predicate(Lexer& lx) {
  lx.skip();
  size_t start = lx.pos();
  std::unique_ptr<Predicate> p = single(lx);
  // Builds the chain to the left: "A or B or C" becomes Or(Or(A, B), C). Each Or takes ownership
  // of what was read so far, and its source runs from the first predicate to the latest one.
  while (lx.accept("or")) {
    auto either = std::make_unique<Predicate>();
    either->kind = Predicate::Kind::Or;
    either->inner = std::move(p);
    either->other = single(lx);
    either->source = lx.text().substr(start, lx.pos() - start);
    p = std::move(either);
  }
  return p;
}

// PRED [within S], S defaulting to `within`.
void predicateWithin(Lexer& lx, Command& c, double within) {
  c.pred = predicate(lx);
  // The default stays unless "within" follows; hasSeconds tells a time written in the script from
  // the default, even when the two are equal.
  c.seconds = within;
  if (lx.accept("within")) {
    c.seconds = lx.seconds();
    c.hasSeconds = true;
  }
}

}  // namespace

// The file name is used only in error messages; the text itself is passed in. An empty text gives
// an empty list.
std::vector<Command> parse(const std::string& text, const std::string& file) {
  std::vector<Command> out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // getline removes only the line feed. A carriage return left by Windows line ends counts as a
  // blank for the Lexer, so it does no harm after a command.
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!isValidUtf8(raw)) Lexer(raw, file, lineNo).fail("the line is not UTF-8 text: " + escapeForLog(raw));
    // A "#" starts a comment unless it is inside quotes or follows a target (#k).
    std::string line;
    bool quote = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == '"') quote = !quote;
      // For example, in click "Menu"#2 # note the "#2" touches the target and stays, while "#
      // note" follows a blank and is dropped with the rest of the line.
      if (c == '#' && !quote && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) break;
      line += c;
    }
    Lexer lx(line, file, lineNo);
    if (lx.atEnd()) continue;
    Command c;
    c.line = lineNo;
    std::string w = lx.word();
    using K = Command::Kind;
    // "force" is a prefix: it sets the flag and the next word takes its place, so the branches
    // below need no second form. Commands that do not press on a target are refused here.
    if (w == "force") {
      c.force = true;
      w = lx.word();
      if (w != "click" && w != "tap" && w != "press" && w != "drag" && w != "rub" && w != "swipe" && w != "double-tap")
        lx.fail("expected click, tap, press, drag, rub, swipe or double-tap after \"force\"");
    }
    if (w == "wait") {
      c.kind = K::Wait;
      c.seconds = lx.seconds();
    } else if (w == "wait-until") {
      c.kind = K::WaitUntil;
      predicateWithin(lx, c, 30);
    } else if (w == "expect") {
      c.kind = K::Expect;
      c.pred = predicate(lx);
    } else if (w == "click" || w == "tap") {
      c.kind = K::Click;
      c.a = target(lx);
      // Without "every" this stays a single click. With it, tap "Go" every 0.5 until scene "Map"
      // within 10 becomes a TapEvery with every at 0.5 and seconds at 10, the limit for the
      // predicate.
      if (lx.accept("every")) {
        if (c.force) lx.fail("\"force\" is for a single press");
        c.kind = K::TapEvery;
        c.every = lx.seconds();
        // A press and a release take a frame each, so taps cannot come closer than two frames. The
        // small margin lets a rounded 0.033333333 pass as 1/30, while 0.033 is refused.
        if (c.every < 2.0 / 60 - 1e-9) lx.fail("taps at least two frames (1/30 s) apart");
        lx.expectWord("until");
        predicateWithin(lx, c, 30);
      }
    } else if (w == "follow-hand") {
      c.kind = K::FollowHand;
      // The two forms fill different fields: "for" sets only seconds and leaves pred null, "until"
      // sets pred with its time limit. Code using the command must check pred before reading it.
      if (lx.accept("for")) {
        c.seconds = lx.seconds();
      } else {
        lx.expectWord("until");
        predicateWithin(lx, c, kFollowHandWithin);
      }
    } else if (w == "swipe") {
      c.kind = K::Swipe;
      c.a = target(lx);
      lx.expectWord("by");
      c.distance = lx.number();
      // The distance is signed, a negative one swiping the opposite way, so the limit applies to
      // its size.
      if (std::abs(c.distance) > kMaxSwipe)
        lx.fail("a swipe of at most " + std::to_string(kMaxSwipe) + " canvas units");
      c.seconds = 0.25;
      if (lx.accept("in")) c.seconds = lx.seconds();
    } else if (w == "double-tap") {
      c.kind = K::DoubleTap;
      c.a = target(lx);
      c.seconds = 0.15;
      if (lx.accept("apart")) c.seconds = lx.seconds();
      if (c.seconds < 2.0 / 60 - 1e-9) lx.fail("two taps at least two frames (1/30 s) apart");
    } else if (w == "tap-ad") {
      c.kind = K::TapAd;
    } else if (w == "tap-banner") {
      c.kind = K::TapBanner;
      // file holds a command's one plain word or name, not always a file: here the banner's name,
      // for consent-form and parent-gate the chosen answer.
      c.file = lx.quoted();
    } else if (w == "check-layout") {
      c.kind = K::CheckLayout;
    } else if (w == "drag") {
      c.kind = K::Drag;
      c.a = target(lx);
      lx.expectWord("to");
      c.b = target(lx);
      c.seconds = 0.5;
      if (lx.accept("in")) c.seconds = lx.seconds();
    } else if (w == "rub") {
      c.kind = K::Rub;
      c.a = target(lx);
      lx.expectWord("for");
      c.seconds = lx.seconds();
    } else if (w == "press") {
      c.kind = K::Press;
      // Has no duration: move-to and release are commands of their own, and nothing here checks
      // that a press is later released.
      c.a = target(lx);
    } else if (w == "move-to") {
      c.kind = K::MoveTo;
      c.a = target(lx);
      c.seconds = 0.5;
      if (lx.accept("in")) c.seconds = lx.seconds();
    } else if (w == "release") {
      c.kind = K::Release;
    } else if (w == "focus") {
      c.kind = K::Focus;
      std::string f = lx.word();
      if (f != "lost" && f != "gained") lx.fail("expected \"focus lost\" or \"focus gained\"");
      c.focused = f == "gained";
    } else if (w == "screenshot") {
      c.kind = K::Screenshot;
      // Quotes are needed only for a name with blanks in it. An empty name is refused in either
      // form.
      c.file = lx.peek() == '"' ? lx.quoted() : lx.word();
      if (c.file.empty()) lx.fail("expected a file name");
    } else if (w == "set-pref") {
      c.kind = K::SetPref;
      c.key = lx.quoted();
      if (lx.peek() == '"') {
        c.value = lx.quoted();
        c.valueIsString = true;
      } else {
        // As with the pref predicate, the spelling picks the stored type: 1 is an int, 1.0 a float
        // and "1" in quotes a text.
        c.value = lx.word();
        c.valueIsFloat = prefNumber(lx, c.value, c.number, "expected a number or a quoted text to store");
      }
    } else if (w == "close-ad") {
      c.kind = K::CloseAd;
    } else if (w == "consent-form") {
      c.kind = K::ConsentForm;
      c.file = lx.word();
      if (c.file != "consent" && c.file != "no-consent" && c.file != "dismiss")
        lx.fail("expected \"consent-form consent\", \"consent-form no-consent\" or \"consent-form dismiss\"");
    } else if (w == "parent-gate") {
      c.kind = K::ParentGate;
      c.file = lx.word();
      if (c.file != "pass" && c.file != "fail" && c.file != "close")
        lx.fail("expected \"parent-gate pass\", \"parent-gate fail\" or \"parent-gate close\"");
    } else if (w == "clock") {
      c.kind = K::Clock;
      lx.expectWord("forward");
      c.seconds = lx.seconds();
    } else {
      lx.fail("unknown command \"" + w + "\"");
    }
    // Every branch leaves the cursor after its last argument, so this one check catches surplus
    // words for all commands: "wait 2 seconds" fails with unexpected "seconds". atEnd has already
    // skipped the blanks, so the message starts at the surplus word.
    if (!lx.atEnd()) lx.fail("unexpected \"" + line.substr(lx.pos()) + "\"");
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace tc::script
