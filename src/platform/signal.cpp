#include "platform/signal.h"

namespace tc {

int Signal::subscribe(std::function<void()> fn) {
  handlers_.push_back({next_, std::move(fn)});
  return next_++;
}

void Signal::unsubscribe(int token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void Signal::raise() {
  // Over a copy: a handler may subscribe or unsubscribe.
  auto copy = handlers_;
  for (auto& [token, fn] : copy) fn();
}

}  // namespace tc
