// Libraries opened while the game runs rather than at start-up: errors that
// name what is missing, and the game going on without libcurl or SDL_mixer
// (no web, or no sound) where the loader used to refuse to start it at all.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <SDL.h>

#include <cstdio>
#include <sstream>

#include "own_mounts.h"
#include "platform/audio_mixer.h"
#include "platform/shared_library.h"
#include "web_test_support.h"

namespace {

using tc::SharedLibrary;

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndBindsTypedFunctions) {
  std::string error;
  auto sdl = SharedLibrary::open({"libtc-no-such-library.so.1", "libSDL2-2.0.so.0"}, error);
  ASSERT_TRUE(sdl) << error;
  EXPECT_EQ(sdl->name(), "libSDL2-2.0.so.0");
  // Taking the type from the SDL header keeps the pointer in step with the real declaration.
  decltype(&::SDL_GetRevision) revision = nullptr;
  ASSERT_TRUE(sdl->bind(revision, "SDL_GetRevision", error)) << error;
  // The test also calls SDL directly, so equal revision strings show that the bound pointer
  // reaches a working function.
  EXPECT_STREQ(revision(), SDL_GetRevision());
}

TEST(SharedLibrary, ErrorsNameEveryFileTriedAndAMissingFunction) {
  std::string error;
  EXPECT_FALSE(SharedLibrary::open({"libtc-gone.so.1", "libtc-gone-too.so.2"}, error));
  EXPECT_NE(error.find("libtc-gone.so.1"), std::string::npos) << error;
  EXPECT_NE(error.find("libtc-gone-too.so.2"), std::string::npos) << error;
  auto sdl = SharedLibrary::open({"libSDL2-2.0.so.0"}, error);
  ASSERT_TRUE(sdl) << error;
  // Starts as null so that the check after the failed bind shows nothing was written to it.
  void (*fn)() = nullptr;
  EXPECT_FALSE(sdl->bind(fn, "tc_no_such_function", error));
  EXPECT_EQ(fn, nullptr);
  EXPECT_EQ(error, "libSDL2-2.0.so.0 has no tc_no_such_function");
}

// The files the dynamic loader finds under that soname.
std::vector<std::string> filesOf(const std::string& soname) {
  // /sbin is often not in an ordinary user's PATH, so the full path is tried before the bare name.
  const char* ldconfig = access("/sbin/ldconfig", X_OK) == 0 ? "/sbin/ldconfig -p" : "ldconfig -p";
  std::vector<std::string> files;
  if (FILE* p = popen(ldconfig, "r")) {
    char line[1024];
    while (fgets(line, sizeof line, p)) {
      std::string l = line;
      size_t arrow = l.find(" => ");
      // A line reads like "libcurl.so.4 (libc6,x86-64) => /lib/libcurl.so.4". The space after the
      // soname keeps libcurl.so.4 from matching a longer name such as libcurl.so.4.8.
      if (l.find(soname + " ") == std::string::npos || arrow == std::string::npos) continue;
      // The path starts 4 past the arrow and ends before the line break. With the arrow at 30 and
      // the last path character at 38, the length is 38 - 30 - 3 = 5, for characters 34 to 38.
      files.push_back(l.substr(arrow + 4, l.find_last_not_of("\r\n") - arrow - 3));
    }
    pclose(p);
  }
  return files;
}

// Runs fn in a child in which none of those libraries can be opened: each of
// their files is covered by an empty one.
tctest::ChildRun withoutLibraries(const std::vector<std::string>& sonames, const std::function<std::string()>& fn) {
  return tctest::inOwnMountNamespace([&]() -> std::string {
    for (const std::string& so : sonames) {
      // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the
      // process. Covering its file would then change nothing, as dlopen would hand back the loaded
      // copy.
      if (dlopen(so.c_str(), RTLD_NOW | RTLD_NOLOAD)) return "SKIP " + so + " is loaded in this process already";
      // One soname can have several files, for instance one per architecture, and the loader could
      // fall back to any left uncovered. The bind mount hides a file's content without changing
      // the file itself.
      for (const std::string& file : filesOf(so))
        if (::mount("/dev/null", file.c_str(), nullptr, MS_BIND, nullptr) != 0)
          return "SKIP cannot cover " + file + ": " + std::strerror(errno);
    }
    return fn();
  });
}

class WithoutALibrary : public webtest::WebTest {
 protected:
  // The child's errors do not reach the parent's copy of this fixture, so they travel back as text
  // inside the report.
  std::string errorLines() const {
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    return all;
  }
};

TEST_F(WithoutALibrary, WithoutLibcurlEveryRequestFailsAndOneErrorLineSaysWhy) {
  // Either soname could supply libcurl, so both have to be covered.
  auto run = withoutLibraries({"libcurl.so.4", "libcurl-gnutls.so.4"}, [&] {
    // The engine starts inside the child, after the files are covered, so nothing it does can open
    // the real library first.
    startEngine();
    tc::WebRequest first = tc::WebRequest::getText("http://127.0.0.1:9/first");
    (void)first.send();
    bool done = pumpUntil([&] { return first.isDone(); }, 10);
    // Sent once the first has failed, this one shows that later requests also fail, with the
    // reason in their own error, and add no further line to the log.
    tc::WebRequest later = tc::WebRequest::getText("http://127.0.0.1:9/later");
    (void)later.send();
    tick(3);
    std::ostringstream out;
    out << "done " << done << " " << later.isDone() << "\n"
        << "network errors " << first.isNetworkError() << " " << later.isNetworkError() << "\n"
        << "first: " << first.error() << "\nlater: " << later.error() << "\n"
        << errorLines();
    return out.str();
  });
  // Where the mounts cannot be made, the test is skipped with the reason rather than failed.
  if (!run.ran) GTEST_SKIP() << run.why;
  const std::string& r = run.report;
  EXPECT_NE(r.find("done 1 1\n"), std::string::npos) << r;
  EXPECT_NE(r.find("network errors 1 1\n"), std::string::npos) << r;
  EXPECT_NE(r.find("first: libcurl cannot be loaded: "), std::string::npos) << r;
  EXPECT_NE(r.find("later: libcurl cannot be loaded: "), std::string::npos) << r;
  EXPECT_NE(r.find("libcurl.so.4"), std::string::npos) << "names the file: " << r;
  size_t line = r.find("web requests: libcurl cannot be loaded: ");
  ASSERT_NE(line, std::string::npos) << r;
  // Searching from one past the first match finds only a second line of the same kind.
  EXPECT_EQ(r.find("web requests:", line + 1), std::string::npos) << "one line, not one per request: " << r;
  EXPECT_NE(r.find("; every request will fail\n", line), std::string::npos) << r;
}

TEST_F(WithoutALibrary, WithoutSdlMixerThereIsNoSoundAndOneErrorLineSaysWhy) {
  auto run = withoutLibraries({"libSDL2_mixer-2.0.so.0"}, [&] {
    startEngine();
    // The dummy driver needs no sound hardware, so a machine without any cannot be the cause of
    // the missing mixer.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = tc::MixerAudio::open(engine->trace(), engine->log());
    return std::string(mixer ? "a mixer\n" : "no mixer\n") + errorLines();
  });
  if (!run.ran) GTEST_SKIP() << run.why;
  // rfind from position 0 can match only at the very start, so the mixer's line must also be the
  // first error logged.
  EXPECT_EQ(run.report.rfind("no mixer\nno sound: SDL_mixer cannot be loaded: ", 0), 0u) << run.report;
  EXPECT_NE(run.report.find("libSDL2_mixer-2.0.so.0"), std::string::npos) << run.report;
}

}  // namespace
