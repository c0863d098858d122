// "Save a copy" on a desktop: the Pictures folder the XDG user dirs name,
// read from user-dirs.dirs as text and never run (it is a shell fragment),
// ~/Pictures without one; a copy never replaces a file already there.
#include "platform/user_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "test_engine.h"

namespace {

namespace fs = std::filesystem;

// The accepted cases also fix the details: leading and trailing blanks and a carriage return are
// tolerated, escaped quotes are unescaped, a trailing slash is dropped, "a/../b" becomes "b", and
// the last of two assignments wins. A value naming the home folder itself counts as switched off.
TEST(UserPictures, TheXdgPicturesDirIsReadInItsPlainFormOnly) {
  const std::string home = "/home/ana";
  struct Case {
    const char* text;
    const char* want;  // "" for none
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/My Pictures\"  \n", "/home/ana/My Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/Fotos \\\"2024\\\"\"\n", "/home/ana/Fotos \"2024\""},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ana/b"},
      {"XDG_PICTURES_DIR=\"$HOME/a/../b\"\r\n", "/home/ana/b"},
      // Switched off, or anything a shell would do more with than read: none.
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"XDG_PICTURES_DIR=\"$(touch /tmp/tc-pwned)\"\n", ""},
      {"XDG_PICTURES_DIR=\"`touch /tmp/tc-pwned`\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/$USER\"\n", ""},
      {"XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMER/Pictures\"\n", ""},
      {"export XDG_PICTURES_DIR=\"$HOME/x\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/x\" ; rm -rf /\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tc::xdgPicturesDir(c.text, home), c.want) << c.text;
  EXPECT_EQ(tc::xdgPicturesDir("XDG_PICTURES_DIR=\"$HOME/x\"\n", ""), "") << "no home to start from";
}

// HOME and XDG_CONFIG_HOME set for one test, put back after.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* v = std::getenv(name)) old_ = v;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was unset is removed again rather than left empty, since the two are different
  // to a reader of the environment.
  ~Env() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

std::string readFile(const fs::path& p) { return tctest::readFile(p.string()); }

class SaveACopyTest : public ::testing::Test {
 protected:
  void SetUp() override { home = tctest::makeTempDir("home"); }
  void TearDown() override { fs::remove_all(home); }
  // Opening the stream truncates the file, so a test can call this again with other text. The
  // temporary stream closes at the end of the statement, so the text is written out before
  // giveToUser reads it.
  void userDirs(const std::string& text) {
    fs::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << text;
  }
  std::string home;
};

TEST_F(SaveACopyTest, ACopyGoesIntoThePicturesFolderAndNeverOverAnother) {
  // Both are set so that the developer's own folders and settings stay out of the test. They are
  // restored when the body ends, before TearDown deletes the directory.
  Env h("HOME", home), c("XDG_CONFIG_HOME", home + "/.config");
  userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  tc::Handover first = tc::giveToUser("one", "Tiny Chefs cake.png");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.file, home + "/Bilder/Tiny Chefs/Tiny Chefs cake.png");
  EXPECT_EQ(first.place, "~/Bilder/Tiny Chefs");
  // The same name again: the number goes before the extension, giving "cake 2.png".
  tc::Handover second = tc::giveToUser("two", "Tiny Chefs cake.png");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.file, home + "/Bilder/Tiny Chefs/Tiny Chefs cake 2.png");
  // Read only after the second copy, so this would notice the first file being overwritten.
  EXPECT_EQ(readFile(first.file), "one");
  EXPECT_EQ(readFile(second.file), "two");
  // A name that climbs out of the folder and an empty name are both refused.
  EXPECT_FALSE(tc::giveToUser("x", "../x.png").ok);
  EXPECT_FALSE(tc::giveToUser("x", "").ok);
}

TEST_F(SaveACopyTest, WithoutAUsableUserDirsFileTheCopyGoesToPicturesInTheHomeFolder) {
  Env h("HOME", home), c("XDG_CONFIG_HOME", home + "/.config");
  // The command in the second text would create this file if anything expanded it. It lies inside
  // the temporary home, so TearDown removes it too.
  std::string marker = home + "/pwned";
  // Two ways to have no usable entry: an empty file, and a value the parser rejects. Both must end
  // in the same fallback folder.
  for (const std::string& text : {std::string(), "XDG_PICTURES_DIR=\"$(touch " + marker + ")\"\n"}) {
    userDirs(text);
    tc::Handover h2 = tc::giveToUser("pic", "a.png");
    ASSERT_TRUE(h2.ok) << h2.error;
    EXPECT_EQ(fs::path(h2.file).parent_path(), fs::path(home) / "Pictures" / "Tiny Chefs");
    // Frees the name, so the next round starts from the same state.
    fs::remove(h2.file);
  }
  EXPECT_FALSE(fs::exists(marker)) << "the file is read, never run";
}

}  // namespace
