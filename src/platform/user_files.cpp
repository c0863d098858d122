/*
 * Finds the user's pictures folder and saves a file there under a name not yet taken. The folder
 * comes from the text of user-dirs.dirs, which is parsed here and not run by a shell, with
 * Pictures under the home folder as the fallback. giveToUser then checks the name, creates the
 * subfolder, picks a free name and writes, and each failure returns early with a message in error
 * and ok not set.
 */
#include "platform/user_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/durable_file.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// The value of a plain `"..."` assignment, unescaped; false for anything a
// shell would do more with than read.
bool quotedValue(const std::string& s, std::string& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  out.clear();
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '\\') {
      // A backslash right before the last quote escapes that quote, so the string never closes and
      // is refused.
      if (i + 2 >= s.size()) return false;
      char e = s[++i];
      if (e != '"' && e != '\\' && e != '$' && e != '`') return false;
      out += e;
      continue;
    }
    if (c == '"' || c == '`') return false;
    if (c == '$') {
      // Only a leading $HOME, as xdg-user-dirs writes it.
      if (i != 1 || s.compare(1, 5, "$HOME") != 0 || (s[6] != '/' && s[6] != '"')) return false;
      out += "$HOME";
      // Together with the loop's own step this moves past all five characters of $HOME, on to the
      // slash or closing quote checked above.
      i += 4;
      continue;
    }
    out += c;
  }
  return true;
}

}  // namespace

// The last usable assignment wins, as each one overwrites found; a malformed later line is skipped
// and leaves the earlier value standing. An empty result means no folder was named.
std::string xdgPicturesDir(const std::string& userDirsText, const std::string& home) {
  std::istringstream lines(userDirsText);
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    size_t start = line.find_first_not_of(" \t");
    // The key must be the first text on the line and include the equals sign, so a line commented
    // out with # does not match.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string rest = line.substr(start + key.size());
    size_t end = rest.find_last_not_of(" \t\r");
    rest = end == std::string::npos ? "" : rest.substr(0, end + 1);
    std::string value;
    if (!quotedValue(rest, value)) continue;
    std::string path;
    if (value.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) continue;
      path = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      path = value;
    } else {
      continue;
    }
    // Resolves "." and ".." by text alone, without touching the disk, so the comparison with home
    // below sees like forms.
    found = fs::path(path).lexically_normal().string();
  }
  if (found.empty()) return "";
  // The home folder itself means the folder is switched off.
  std::string trimmed = found;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::string homeTrimmed = fs::path(home).lexically_normal().string();
  while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
  // For example "$HOME/" becomes "/home/u/", is trimmed to "/home/u" and equals the home folder.
  if (!home.empty() && trimmed == homeTrimmed) return "";
  return trimmed;
}

std::string userPicturesDir() {
  const char* h = std::getenv("HOME");
  std::string home = h && h[0] == '/' ? h : "";
  if (home.empty()) return "";
  const char* c = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored like an unset one, and .config under home is used.
  std::string config = c && c[0] == '/' ? std::string(c) : home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  std::stringstream text;
  // A small file: a larger one is not one xdg-user-dirs wrote.
  if (in) {
    std::string chunk(64 * 1024, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // A short file ends the read early, so the buffer is cut to the bytes that really arrived;
    // otherwise zero bytes would trail the text.
    chunk.resize(static_cast<size_t>(in.gcount()));
    text << chunk;
  }
  std::string dir = xdgPicturesDir(text.str(), home);
  // The fallback covers a missing file, one without a usable entry and a folder switched off
  // alike.
  return dir.empty() ? home + "/Pictures" : dir;
}

#ifndef __EMSCRIPTEN__
Handover giveToUser(const std::string& bytes, const std::string& fileName) {
  Handover h;
  // With no slash and neither "." nor "..", the name cannot lead out of the target folder.
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
    h.error = "\"" + fileName + "\" is not a plain file name";
    return h;
  }
  std::string pictures = userPicturesDir();
  if (pictures.empty()) {
    h.error = "there is no home folder to save into";
    return h;
  }
  fs::path dir = fs::path(pictures) / "Tiny Chefs";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    h.error = "cannot create " + dir.string() + ": " + ec.message();
    return h;
  }
  fs::path name(fileName);
  std::string stem = name.stem().string(), ext = name.extension().string();
  fs::path target = dir / fileName;
  // symlink_status looks at the link itself, so a link that points nowhere still counts as taken.
  // A second "a.png" becomes "a 2.png", and the search gives up once "a 999.png" is taken as well.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
    if (n > 999) {
      h.error = "too many copies named " + fileName + " in " + dir.string();
      return h;
    }
    target = dir / (stem + " " + std::to_string(n) + ext);
  }
  std::string error = writeFileDurably(target.string(), bytes);
  if (!error.empty()) {
    h.error = error;
    return h;
  }
  h.ok = true;
  h.file = target.string();
  // Under the home folder the way people write it.
  const char* home = std::getenv("HOME");
  std::string folder = dir.string(), homeDir = home ? home : "";
  while (homeDir.size() > 1 && homeDir.back() == '/') homeDir.pop_back();
  // The slash is part of the comparison so that home "/home/u" does not match "/home/u2/Pictures".
  // Only place is shortened to "~"; file keeps the full path.
  if (!homeDir.empty() && folder.compare(0, homeDir.size() + 1, homeDir + "/") == 0)
    folder = "~" + folder.substr(homeDir.size());
  h.place = folder;
  return h;
}
#endif

}  // namespace tc
