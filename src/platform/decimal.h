#pragma once
// Plain decimal numbers as people write them: an optional sign, digits with at
// most one point, an optional exponent ("3", "-0.5", ".5", "2.", "1e-3"). No
// "inf", "nan", hex or blanks, and nothing too big for a double. Checked by
// hand rather than with std::regex, whose matcher recurses once per character
// and overflows the stack on a long enough text.
#include <string_view>

namespace tc {

// False (and v left alone) when text is not such a number.
bool parsePlainDecimal(std::string_view text, double& v);

}  // namespace tc
