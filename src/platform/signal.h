#pragma once
// A list of handlers without arguments that can be subscribed and unsubscribed,
// as an event that several listeners share. Raising calls the handlers of the
// moment, in the order subscribed.
#include <functional>
#include <utility>
#include <vector>

namespace tc {

class Signal {
 public:
  int subscribe(std::function<void()> fn);  // a token for unsubscribe
  void unsubscribe(int token);
  void raise();
  size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  int next_ = 1;
};

}  // namespace tc
