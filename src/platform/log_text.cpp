/*
 * Turns arbitrary bytes into text that fits on one UTF-8 log line. One decoder steps through the
 * input a character at a time and decides what counts as valid; the escaper, the validity check
 * and the excerpt cutter all advance by the length it returns, so they agree on character
 * boundaries.
 */
#include "platform/log_text.h"

#include <cstdio>

namespace tc {

namespace {

// The length of the valid UTF-8 sequence starting at i, or 0 when the byte
// there does not start one (overlong forms, surrogates and code points past
// U+10FFFF are invalid too).
size_t sequenceAt(std::string_view s, size_t i) {
  // Plain char may be signed, so bytes are compared as unsigned. The caller must pass i <
  // s.size().
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(i);
  if (c < 0x80) return 1;
  // Continuation bytes, C0, C1 and everything above F4 fall through to 0.
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  // A sequence cut off by the end of the text is invalid, which also keeps the reads below in
  // range.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  unsigned c1 = b(i + 1);
  if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
  if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
  if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
  if (c == 0xF4 && c1 > 0x8F) return 0;  // past U+10FFFF
  return n;
}

void appendHex(std::string& out, unsigned char c) {
  // Exactly backslash, x, two digits and the terminator: 0x1B gives \x1B.
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

}  // namespace

std::string escapeForLog(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = sequenceAt(s, i);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 0) {
      appendHex(out, c);
      // Only one byte is skipped, so a valid character right after a bad byte still survives.
      ++i;
      continue;
    }
    if (n == 1) {
      if (c == '\\')
        out += "\\\\";
      else if (c == '\n')
        out += "\\n";
      else if (c == '\r')
        out += "\\r";
      else if (c == '\t')
        out += "\\t";
      else if (c < 0x20 || c == 0x7F)
        appendHex(out, c);
      else
        out += static_cast<char>(c);
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string logExcerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = 0;
  while (end < text.size()) {
    size_t n = sequenceAt(text, end);
    // An invalid byte counts as one, so the loop always advances.
    if (n == 0) n = 1;
    // With maxBytes 4, "ab" plus a three-byte character stops at 2, as 2 + 3 > 4, and yields
    // "ab... (5 bytes)".
    if (end + n > maxBytes) break;
    end += n;
  }
  return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace tc
