#pragma once
// The headless runner's script language: one command per line, "#" comments,
// object names in double quotes.
//
//   wait S                      wait-until PRED [within S]     expect PRED
//   click T                     drag T to U [in S]             rub T for S
//   press T                     move-to T [in S]               release
//   focus lost | focus gained   screenshot FILE
//
// Targets T: "name" | @Type.field | @Type.field[i], then any number of #k
// (child k) and /name or /"name" (a descendant by name).
// Predicates: active T | inactive T | interactable T | scene "Name" |
//   pref "Key" == V | timescale == X | fill T == X | event "name" | log "text" |
//   ad-calls "op" == N (facade calls of that operation so far) | not PRED
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tc::script {

struct Target {
  enum class Base { Name, Field } base = Base::Name;
  std::string name;   // object name, or the type for a field target
  std::string field;  // field name
  int index = -1;     // array index of a field target, -1 for none
  struct Step {
    bool child;  // true: child by index; false: descendant by name
    int index;
    std::string name;
  };
  std::vector<Step> steps;
  std::string text;  // as written, for messages
};

struct Predicate {
  enum class Kind { Active, Inactive, Interactable, Scene, Pref, TimeScale, Fill, Event, Log, AdCalls, Not } kind;
  Target target;
  std::string text;    // scene name, pref key, event or log text
  std::string value;   // pref value as written
  bool valueIsString = false;
  double number = 0;   // timescale / fill / numeric pref value
  std::unique_ptr<Predicate> inner;  // for not
  std::string source;  // as written
};

struct Command {
  enum class Kind { Wait, WaitUntil, Expect, Click, Drag, Rub, Press, MoveTo, Release, Focus, Screenshot } kind;
  int line = 0;
  double seconds = 0;  // wait, within, in, for
  bool hasSeconds = false;
  Target a, b;
  std::shared_ptr<Predicate> pred;
  bool focused = false;
  std::string file;
};

class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a whole script; SyntaxError "FILE:LINE: message" on the first bad line.
std::vector<Command> parse(const std::string& text, const std::string& file);

}  // namespace tc::script
