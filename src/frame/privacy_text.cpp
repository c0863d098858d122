/*
 * Reads the privacy text and joins each run of non-blank lines into one paragraph, throwing rather
 * than returning nothing.
 */
#include "frame/privacy_text.h"

#include <fstream>
#include <sstream>

#include "platform/registry.h"

namespace tc {

std::vector<std::string> privacyParagraphs(const std::string& assetsDir) {
  std::string path = assetsDir + "/" + kPrivacyTextFile;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": cannot be read");
  std::vector<std::string> out;
  std::string line, paragraph;
  auto end = [&] {
    if (!paragraph.empty()) out.push_back(paragraph);
    paragraph.clear();
  };
  while (std::getline(in, line)) {
    // Reading by words drops repeated spaces and the carriage returns that binary mode keeps.
    std::istringstream words(line);
    std::string w;
    bool any = false;
    while (words >> w) {
      paragraph += (paragraph.empty() ? "" : " ") + w;
      any = true;
    }
    if (!any) end();
  }
  // The last paragraph may have no blank line after it.
  end();
  if (out.empty()) throw DataError(path + ": holds no text");
  return out;
}

}  // namespace tc
