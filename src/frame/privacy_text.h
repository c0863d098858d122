#pragma once
// What the game collects, told once: assets/text/privacy.txt, the text the
// parents' corner shows (docs/PRIVACY.md says the same words, and the README
// and the metainfo quote its first paragraph). Paragraphs are separated by a
// blank line; the line breaks inside one do not count.
#include <string>
#include <vector>

namespace tc {

inline constexpr const char* kPrivacyTextFile = "text/privacy.txt";  // under the assets

// The paragraphs, each on one line with single spaces. DataError naming the
// file when it cannot be read or holds no text.
std::vector<std::string> privacyParagraphs(const std::string& assetsDir);

}  // namespace tc
