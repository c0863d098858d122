#pragma once
// Handing a file to the person at the device, where they can find it: on a
// desktop it is written into their Pictures folder (the XDG user dirs' one),
// in a browser the page offers it as a download.
#include <string>

namespace tc {

// The Pictures folder named by XDG_PICTURES_DIR in the text of a
// user-dirs.dirs file. That file is a shell fragment, but it is only read,
// never run: a line counts only in its plain form, XDG_PICTURES_DIR="$HOME/..."
// or XDG_PICTURES_DIR="/...", with backslash escapes and no other "$" or "`".
// The last such line wins. "" when the text names none (or names the home
// folder itself, which the XDG rules read as "no such folder").
std::string xdgPicturesDir(const std::string& userDirsText, const std::string& home);

// Where this user's pictures go: XDG_PICTURES_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config without it), else ~/Pictures.
// "" when there is no home folder.
std::string userPicturesDir();

struct Handover {
  bool ok = false;
  std::string file;   // the file written (its full path), or the download's name
  std::string place;  // where to look, for people: "~/Pictures/Tiny Chefs", "your downloads"
  std::string error;  // when not ok
};

// Gives the bytes to the user as a file of that name (a plain name, no
// folder). On a desktop it goes into "<Pictures>/Tiny Chefs/", made when
// missing, never over a file already there (" 2", " 3" ... before the
// extension), written durably.
Handover giveToUser(const std::string& bytes, const std::string& fileName);

}  // namespace tc
