// Every sprite under assets/art follows the rules of the SVG rasteriser the
// game uses (nanosvg): explicit size and viewBox, and gradients whose
// coordinates are plain fractions declared in user space (else drawn flat).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the SVG sources as text, with regular expressions instead of an XML parser or a
// rendering. The tests walk the files that artFiles finds, load each with readFile and pick values
// out of start tags with attribute, naming the file in each failure.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The attribute's value in a start tag, or false when absent.
bool attribute(const std::string& tag, const std::string& name, std::string& value) {
  // The leading whitespace stops a match inside a longer name, so "width" does not match
  // "stroke-width". When nothing matches, value is left as it was.
  std::regex re("\\s" + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
  std::smatch m;
  if (!std::regex_search(tag, m, re)) return false;
  value = m[1].str();
  return true;
}

std::vector<fs::path> artFiles() {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(std::string(TC_BUILD_ASSETS_DIR) + "/art"))
    if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
  return out;
}

// With no files, the loops below would pass without checking anything.
TEST(RenderSvgRules, ThereIsArtToCheck) { EXPECT_GT(artFiles().size(), 10u); }

TEST(RenderSvgRules, EverySpriteHasWidthHeightAndViewBox) {
  for (const fs::path& p : artFiles()) {
    std::string text = readFile(p);
    std::smatch m;
    // An assertion, because the checks below need the matched tag; a missing attribute only marks
    // the file and goes on.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("<svg\\b[^>]*>"))) << p << ": no <svg> element";
    std::string tag = m[0].str(), v;
    EXPECT_TRUE(attribute(tag, "width", v)) << p << ": no width";
    EXPECT_TRUE(attribute(tag, "height", v)) << p << ": no height";
    EXPECT_TRUE(attribute(tag, "viewBox", v)) << p << ": no viewBox";
  }
}

TEST(RenderSvgRules, FractionGradientsAreInUserSpace) {
  static const char* coords[] = {"x1", "x2", "y1", "y2", "cx", "cy", "r", "fx", "fy"};
  std::regex gradient("<(linearGradient|radialGradient)\\b[^>]*>");
  for (const fs::path& p : artFiles()) {
    std::string text = readFile(p);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), gradient); it != std::sregex_iterator(); ++it) {
      std::string tag = it->str(), id = "(no id)", units, v;
      attribute(tag, "id", id);
      // One coordinate without a percent sign is enough: "0.5" counts, "50%" does not. Gradients
      // with no such coordinate are skipped.
      bool plain = false;
      for (const char* c : coords)
        if (attribute(tag, c, v) && v.find('%') == std::string::npos) plain = true;
      if (!plain) continue;
      // units stays empty when the attribute is absent, so leaving it out fails the comparison
      // too.
      attribute(tag, "gradientUnits", units);
      EXPECT_EQ(units, "userSpaceOnUse") << p << ": gradient " << id
                                         << " has coordinates without % and is not in user space (drawn flat)";
    }
  }
}

}  // namespace
