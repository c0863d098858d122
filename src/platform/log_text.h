#pragma once
// Text from outside (a downloaded body, a script line, a file name) may hold
// any bytes. The log files and the trace are UTF-8 lines, so the log writes
// every line escaped (and the trace every text that is not UTF-8): each byte that is not part of valid UTF-8 becomes
// \xNN, control characters become \n, \r, \t or \xNN, and a backslash becomes \\ (so an escaped line reads back
// unambiguously). Valid UTF-8 text without control characters or backslashes comes out unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace tc {

bool isValidUtf8(std::string_view text);

// The whole text, escaped as above.
std::string escapeForLog(std::string_view text);

// At most maxBytes of the text (never cutting a character) with "... (N
// bytes)" after it when something was left out; the log escapes it.
std::string logExcerpt(std::string_view text, size_t maxBytes = 120);

}  // namespace tc
