#include "platform/decimal.h"

#include <cctype>
#include <charconv>
#include <cmath>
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
  // from_chars takes no leading "+".
  std::string_view body = t[0] == '+' ? t.substr(1) : t;
  double out = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out);
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(out)) return false;
  v = out;
  return true;
}

}  // namespace tc
