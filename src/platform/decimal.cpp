#include "platform/decimal.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tc {

bool parsePlainDecimal(std::string_view t, double& v) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    return i - from;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t whole = digits();
  size_t fraction = 0;
  if (i < t.size() && t[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != t.size()) return false;
  // strtod, not from_chars: the browser build's C++ library cannot read
  // floating-point numbers with it. The game never changes the C locale, so
  // the point is '.'; an underflow reads as the nearest small number.
  std::string body(t);
  char* end = nullptr;
  double out = std::strtod(body.c_str(), &end);
  if (end != body.c_str() + body.size() || !std::isfinite(out)) return false;
  v = out;
  return true;
}

}  // namespace tc
