// Compiled by tests/run-compile-checks: a member named from code must be bound
// by its class. With MUST_COMPILE it is, and the file compiles; with
// UNBOUND the member is not bound; with RUNTIME_BIND its class binds at run
// time only. Each of those two must stop the compiler.
#include "platform/behaviour.h"

namespace {

class Kettle : public tc::Behaviour {
 public:
#ifdef RUNTIME_BIND
  static void bind(tc::ClassBuilder<Kettle>& c) { c.method("boil", &Kettle::boil); }
#else
  template <class C>
  static constexpr void bind(C& c) {
    c.method("boil", &Kettle::boil);
#ifndef UNBOUND
    c.method("whistle", &Kettle::whistle);
#endif
  }
#endif
  void boil();
  void whistle() {}
};

void Kettle::boil() { Invoke(&Kettle::whistle, 1); }

}  // namespace
