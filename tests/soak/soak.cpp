// The soak test: whatever a child does, the game goes on. For each kitchen,
// many seeded runs of random presses, taps, drags, holds, rubs and swipes on
// what a finger can reach (and anywhere on the screen), the home and settings
// buttons among them, at random moments (during slides, curtain wipes and
// ads), each round followed by a while of follow-hand, and at the end
// follow-hand to the dish selection. For the frame, random presses in the
// menu, the selection, the settings, the parental gate and (a grown-up
// passing the gate now and then) the parents' corner, then follow-hand to a
// kitchen. With --resting, follow-hand to the dish selection from every
// resting moment of kitchen scripts (before each press they make).
//
//   tc_soak [--seeds N] [--first S] [--only KIND]... [--jobs J] [--out DIR]
//   tc_soak --resting SCRIPT... [--every K] [--jobs J] [--out DIR]
//   (KIND: burger, cake, icecream, pizza, frame; --every K: every Kth resting moment;
//   --keep: the scripts of runs that pass stay in DIR too)
//
// Every run is a process of its own (forked from a clean one), so each starts
// as a launch does and its script plays it again. A run that fails leaves that
// script in DIR (default soak-failures) and prints it; it replays with
//   tests/run-script build/test/tiny-chefs DIR/soak-cake-17.tcs
// A run that crashes or hangs (60 s) leaves the script as far as it got.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_policy.h"
#include "app/game_types.h"
#include "app/headless_game.h"
#include "frame/tap_to_carry.h"
#include "interaction/hand_guide.h"
#include "interaction/kit.h"
#include "interaction/one_tap.h"
#include "interaction/pointer_controls.h"
#include "platform/ads/overlay.h"
#include "platform/ads/profile.h"
#include "platform/ads/services.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/durable_file.h"
#include "platform/engine.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/gate_probe.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProfile = "tests/fixtures/ads/soak.json";  // from the repository's root
constexpr int kRunSeconds = 60;                                   // wall seconds before a run counts as hung

struct Kind {
  const char* name;
  const char* scene;  // the kitchen; none for the frame
  int card;           // its card on the dish selection
};
const Kind kKinds[] = {{"burger", "burgerScene", 0},
                       {"cake", "CakeScene", 1},
                       {"icecream", "IceCream", 2},
                       {"pizza", "PizzaScene", 3},
                       {"frame", nullptr, -1}};
constexpr const char* kAnyKitchen =
    "scene \"burgerScene\" or scene \"CakeScene\" or scene \"IceCream\" or scene \"PizzaScene\"";

struct Options {
  std::string root = TC_SOURCE_DIR;
  int seeds = 3, first = 1, jobs = 1, every = 1;
  std::vector<std::string> only, resting;
  std::string out = "soak-failures";
  bool keep = false;
};

// One run's game, as the command line sets it up for a script.
struct Game {
  Game(const std::string& root, const std::string& dataDir, unsigned seed, const std::string& policy,
       const std::string& scene, const std::string& profile, const std::string& file)
      : engine(tc::EngineConfig{root + "/assets", dataDir, true, seed}),
        ads({tc::AdProfile::load(profile), dataDir, seed, true}),
        guide(engine),
        runner(engine, file),
        game(engine, runner, guide) {
    tc::applyAdPolicy(tc::loadAdPolicy(policy));
    tc::installTapToCarry(engine);
    tc::kit::installOneTap(engine, guide);
    engine.setSceneList(engine.assets().sceneList());
    engine.loadSceneNow(scene.empty() ? engine.sceneList().front() : scene);
  }
  tc::Engine engine;
  tc::AdServices ads;
  tc::kit::HandGuide guide;
  tc::ScriptRunner runner;
  tc::HeadlessGame game;
};

std::string fmt(double v, int places = 0) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", places, v);
  return b;
}

// A run's script as it is played: each line is run as it is written, so the
// file replays exactly what happened.
class Player {
 public:
  Player(Game& g, std::ofstream& file, std::string name) : g_(g), file_(file), name_(std::move(name)) {}
  void comment(const std::string& text) { write("# " + text); }
  // Runs one line; false (with the failure kept) when it fails.
  bool run(const std::string& line) {
    write(line);
    std::vector<tc::script::Command> cmds = tc::script::parse(std::string(lines_ - 1, '\n') + line, name_);
    if (g_.runner.run(cmds, false) == 0) return true;
    failure_ = g_.runner.failure();
    return false;
  }
  const std::string& failure() const { return failure_; }
  int lines() const { return lines_; }

 private:
  void write(const std::string& line) {
    file_ << line << "\n" << std::flush;
    ++lines_;
  }
  Game& g_;
  std::ofstream& file_;
  std::string name_;
  std::string failure_;
  int lines_ = 0;
};

// Random actions of a child on what the screen shows now.
class Child {
 public:
  Child(Game& g, Player& p, std::mt19937& rng, bool inKitchen) : g_(g), p_(p), rng_(rng), kitchen_(inKitchen) {}
  int actions = 0;

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }

  // A burst of n actions with short random waits between them; false when a line failed.
  bool burst(int n) {
    for (int i = 0; i < n; ++i) {
      if (!act()) return false;
      if (!p_.run("wait " + fmt(std::round(uniform(0, 1.2) * 20) / 20, 2))) return false;
    }
    return true;
  }

 private:
  tc::Vec2 canvasOf(tc::Vec2 world) {
    tc::Camera* cam = g_.engine.mainCamera();
    tc::Vec2 s = cam ? cam->worldToScreenPoint({world.x, world.y, 0}).xy() : tc::Vec2{};
    const tc::Screen& sc = tc::screen();
    float k = sc.canvasScale();
    return {(s.x - sc.width * 0.5f) / k, (s.y - sc.height * 0.5f) / k};
  }
  static std::string point(tc::Vec2 c) {
    return "(" + fmt(std::round(c.x)) + ", " + fmt(std::round(c.y)) + ")";
  }
  tc::Vec2 anywhere() { return {static_cast<float>(uniform(-950, 950)), static_cast<float>(uniform(-530, 530))}; }
  // Mostly something a finger could press, sometimes anywhere.
  tc::Vec2 somewhere() {
    std::vector<tc::SceneObject*> can = g_.guide.pressables();
    // In a kitchen the home and settings buttons come now and then only (frameControl):
    // pressed as often as the rest, few runs would reach the end of a recipe.
    if (kitchen_) std::erase_if(can, [](tc::SceneObject* o) { return o->name == "home" || o->name == "open"; });
    if (can.empty() || chance(0.3)) return anywhere();
    return canvasOf(tc::kit::hitMiddle(*can[pick(static_cast<int>(can.size()))]));
  }
  // Where pieces go: the armed receivers and the money's outlines; else anywhere.
  tc::Vec2 dropPlace() {
    std::vector<tc::Vec2> places;
    for (auto* r : g_.engine.findObjectsOfType<tc::kit::DropReceiver>())
      if (auto* box = r->object().get<tc::BoxTrigger>(); box && box->enabled())
        places.push_back(canvasOf(tc::kit::hitMiddle(r->object())));
    for (auto* piece : g_.engine.findObjectsOfType<tc::PuzzleDrag>())
      if (piece->shadow && !piece->drag) places.push_back(canvasOf(piece->shadow->position().xy()));
    if (places.empty() || chance(0.35)) return anywhere();
    return places[pick(static_cast<int>(places.size()))];
  }
  bool frameControl() {
    // The settings button, or the home button a kitchen shows.
    const char* names[] = {"open", "open", "home"};
    const char* n = names[pick(3)];
    tc::SceneObject* o = g_.engine.find(n);
    if (!o || !o->activeInHierarchy()) return p_.run("tap " + point(anywhere()));
    return p_.run("tap " + point(canvasOf(tc::kit::hitMiddle(*o))));
  }
  bool act() {
    ++actions;
    // A grown-up's moments: the gate passed now and then outside the kitchens,
    // and the consent form (shown again from the corner) answered.
    if (tc::adOverlayConsentFormShown()) return p_.run("consent-form consent");
    auto* gate = g_.engine.findObjectOfType<tc::ParentGateProbe>();
    if (!kitchen_ && gate && gate->gateShown() && !gate->gatePresses(tc::GateAnswer::Right).empty() && chance(0.3))
      return p_.run("parent-gate pass");
    double r = uniform(0, 100);
    if (r < 30) return p_.run("tap " + point(somewhere()));
    if (r < 35) return p_.run("double-tap " + point(somewhere()) + " apart " + fmt(uniform(0.05, 0.4), 2));
    if (r < 57)
      return p_.run("drag " + point(somewhere()) + " to " + point(dropPlace()) + " in " + fmt(uniform(0.1, 0.9), 2));
    if (r < 67) {
      return p_.run("press " + point(somewhere())) && p_.run("wait " + fmt(uniform(0.1, 2.5), 2)) &&
             p_.run("release");
    }
    if (r < 77) return p_.run("rub " + point(somewhere()) + " for " + fmt(uniform(0.2, 3), 2));
    if (r < 82) return p_.run("swipe " + point(somewhere()) + " by " + fmt(uniform(-600, 600)) + " in 0.25");
    if (r < 85) return frameControl();
    if (r < 92) return p_.run("wait " + fmt(uniform(1, 5), 1));
    return p_.run("tap " + point(anywhere()));
  }

  Game& g_;
  Player& p_;
  std::mt19937& rng_;
  bool kitchen_;
};

struct Outcome {
  bool ok = false;
  long actions = 0;
  double gameSeconds = 0;
  std::string message;
};

// The result line a run sends its parent: "ok ACTIONS SECONDS" or "fail MESSAGE".
void report(int fd, const Outcome& o) {
  std::string line = o.ok ? "ok " + std::to_string(o.actions) + " " + fmt(o.gameSeconds, 1)
                          : "fail " + std::to_string(o.actions) + " " + fmt(o.gameSeconds, 1) + " " + o.message;
  for (char& c : line)
    if (c == '\n') c = ' ';
  line += "\n";
  ssize_t n = write(fd, line.data(), line.size());
  (void)n;
}

std::string tempDataDir() {
  std::string t = (fs::temp_directory_path() / "tc-soak.XXXXXX").string();
  if (!mkdtemp(t.data())) {
    std::perror("tc_soak: mkdtemp");
    std::exit(3);
  }
  return t;
}

// One seed of a kind, in this (child) process.
Outcome soakRun(const Options& opt, const Kind& kind, unsigned seed, const std::string& file) {
  std::mt19937 rng(seed * 7919u + static_cast<unsigned>(kind.card + 2));
  std::string policy = seed % 2 ? "family" : "standard";
  std::string data = tempDataDir();
  Outcome o;
  {
    std::ofstream out(file);
    Game g(opt.root, data, seed, policy, "", opt.root + "/" + kProfile, file);
    Player p(g, out, file);
    p.comment(std::string("The soak's run ") + kind.name + " " + std::to_string(seed) + ": random play, then follow-hand.");
    p.comment("flags: --ads-profile " + std::string(kProfile) + " --seed " + std::to_string(seed) + " --ad-policy " +
              policy);
    Child child(g, p, rng, kind.scene != nullptr);
    bool ok = true;
    auto run = [&](const std::string& line) { return ok = ok && p.run(line); };
    if (child.chance(0.25)) run("set-pref \"TapToCarry\" 0");
    if (kind.scene) {
      if (child.chance(0.25)) run("set-pref \"OneTap\" 1");
      run("follow-hand until scene \"Selection\" within 120");
      for (int k = 0; k < kind.card; ++k) run("click \"next\""), run("wait 0.6");
      run("click \"card" + std::to_string(kind.card) + "\"");
      run("wait-until scene \"" + std::string(kind.scene) + "\" within 2");
      int rounds = 2 + child.pick(5);
      for (int r = 0; ok && r < rounds && g.engine.sceneName() == kind.scene; ++r) {
        run("follow-hand for " + fmt(child.uniform(0, 40), 1));
        if (ok) ok = child.burst(1 + child.pick(10));
      }
      run("follow-hand until scene \"Selection\" within 900");
    } else {
      int rounds = 2 + child.pick(6);
      auto inKitchen = [&] {
        for (const Kind& k : kKinds)
          if (k.scene && g.engine.sceneName() == k.scene) return true;
        return false;
      };
      for (int r = 0; ok && r < rounds && !inKitchen(); ++r) {
        if (ok) ok = child.burst(1 + child.pick(12));
        run("follow-hand for " + fmt(child.uniform(0, 6), 1));
      }
      if (tc::adOverlayConsentFormShown()) run("consent-form consent");
      run(std::string("follow-hand until ") + kAnyKitchen + " within 300");
    }
    o.ok = ok;
    o.actions = child.actions + g.runner.handActions();
    o.gameSeconds = g.engine.time().unscaledTime;
    if (!ok) o.message = p.failure();
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return o;
}

// The script's own flags ("# flags: ...") that a resting run needs.
struct Flags {
  std::string scene, profile, policy = "standard";
  unsigned seed = 1;
};

Flags scriptFlags(const std::string& root, const std::string& text, const std::string& file) {
  Flags f;
  f.profile = root + "/assets/config/ads_profiles/quiet.json";
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# flags: ", 0) != 0) continue;
    std::istringstream words(line.substr(9));
    for (std::string w; words >> w;) {
      std::string v;
      if (!(words >> v)) throw std::runtime_error(file + ": the flag " + w + " has no value");
      if (w == "--scene")
        f.scene = v;
      else if (w == "--ads-profile")
        f.profile = v[0] == '/' ? v : root + "/" + v;
      else if (w == "--ad-policy")
        f.policy = v;
      else if (w == "--seed")
        f.seed = static_cast<unsigned>(std::stoul(v));
      else
        throw std::runtime_error(file + ": the flag " + w + " is not one a resting run knows");
    }
    break;
  }
  return f;
}

bool presses(tc::script::Command::Kind k) {
  using K = tc::script::Command::Kind;
  return k == K::Click || k == K::Press || k == K::Drag || k == K::Rub || k == K::Swipe || k == K::DoubleTap ||
         k == K::TapEvery || k == K::FollowHand || k == K::TapAd || k == K::TapBanner;
}

// The resting moments of a script: before each press it makes with no finger held.
std::vector<size_t> restingMoments(const std::vector<tc::script::Command>& cmds) {
  using K = tc::script::Command::Kind;
  std::vector<size_t> out;
  bool held = false;
  for (size_t i = 0; i < cmds.size(); ++i) {
    if (!held && presses(cmds[i].kind)) out.push_back(i);
    if (cmds[i].kind == K::Press) held = true;
    if (cmds[i].kind == K::Release) held = false;
  }
  return out;
}

// The script up to (not with) command `cut`, then follow-hand to the dish selection.
Outcome restingRun(const Options& opt, const std::string& script, size_t cut, const std::string& file) {
  tc::FileText in = tc::readFileText(script);
  std::vector<tc::script::Command> cmds = tc::script::parse(in.text, script);
  Flags f = scriptFlags(opt.root, in.text, script);
  std::string data = tempDataDir();
  Outcome o;
  {
    // The replay: the script's lines before the cut, then follow-hand.
    std::ofstream out(file);
    std::istringstream lines(in.text);
    std::string line;
    for (int n = 1; n < cmds[cut].line && std::getline(lines, line); ++n) out << line << "\n";
    std::string follow = "follow-hand until scene \"Selection\" within 900";
    out << "# Resting here, a child follows the hand to the dish selection.\n" << follow << "\n";
    out.flush();
    Game g(opt.root, data, f.seed, f.policy, f.scene, f.profile, file);
    std::vector<tc::script::Command> prefix(cmds.begin(), cmds.begin() + static_cast<long>(cut));
    auto rest = tc::script::parse(std::string(static_cast<size_t>(cmds[cut].line), '\n') + follow, file);
    o.ok = g.runner.run(prefix, false) == 0 && g.runner.run(rest) == 0;
    o.actions = g.runner.handActions();
    o.gameSeconds = g.engine.time().unscaledTime;
    if (!o.ok) o.message = g.runner.failure();
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return o;
}

struct Job {
  std::string label;  // "cake 17", "cake_kitchen.tcs at line 40"
  std::string group;  // what its figures add to
  std::string file;   // its replay script
  std::function<Outcome()> run;
};

struct Totals {
  int runs = 0, failed = 0;
  long actions = 0;
  double gameSeconds = 0;
};

// Runs the jobs, at most `jobs` processes at once; prints each failure with its script.
int runAll(std::vector<Job>& all, int jobs, bool keep) {
  struct Child {
    pid_t pid;
    int fd;
    size_t job;
  };
  std::vector<Child> running;
  std::map<std::string, Totals> totals;
  std::vector<std::string> groups;
  size_t next = 0;
  auto t0 = std::chrono::steady_clock::now();
  int failed = 0;
  std::fflush(stdout);
  while (next < all.size() || !running.empty()) {
    while (next < all.size() && static_cast<int>(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("tc_soak: pipe");
        return 3;
      }
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        alarm(kRunSeconds);
        Outcome o;
        try {
          o = all[next].run();
        } catch (const std::exception& e) {
          o.message = e.what();
        }
        report(fds[1], o);
        std::fflush(nullptr);
        _exit(0);
      }
      close(fds[1]);
      running.push_back({pid, fds[0], next++});
    }
    int status = 0;
    pid_t done = wait(&status);
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != done) continue;
      Child c = running[i];
      running.erase(running.begin() + static_cast<long>(i));
      std::string answer;
      char buf[4096];
      for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
      close(c.fd);
      Job& job = all[c.job];
      if (!totals.count(job.group)) groups.push_back(job.group);
      Totals& t = totals[job.group];
      t.runs += 1;
      std::istringstream words(answer);
      std::string verdict, rest;
      long actions = 0;
      double seconds = 0;
      words >> verdict >> actions >> seconds;
      std::getline(words, rest);
      t.actions += actions;
      t.gameSeconds += seconds;
      if (verdict == "ok" && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::error_code ec;
        if (!keep) fs::remove(job.file, ec);
        break;
      }
      t.failed += 1;
      ++failed;
      std::string why = verdict == "fail" ? rest
                        : WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                            ? " no answer in " + std::to_string(kRunSeconds) + " s (hung)"
                        : WIFSIGNALED(status) ? " ended by signal " + std::to_string(WTERMSIG(status))
                                              : " ended without an answer";
      std::printf("FAILED %s:%s\n--- its script, %s:\n", job.label.c_str(), why.c_str(), job.file.c_str());
      if (tc::FileText f = tc::readFileText(job.file); f.status == tc::FileText::Read) std::fputs(f.text.c_str(), stdout);
      std::printf("---\n");
      std::fflush(stdout);
      break;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (const std::string& g : groups) {
    const Totals& t = totals[g];
    std::printf("%-28s %5d runs, %4d failed, %8ld actions, %9.0f s of game time\n", g.c_str(), t.runs, t.failed,
                t.actions, t.gameSeconds);
  }
  std::printf("%zu runs in %.1f s (%d at once)%s\n", all.size(), wall, jobs, failed ? "" : ": none stuck");
  return failed ? 1 : 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: tc_soak [--seeds N] [--first S] [--only KIND]... [--jobs J] [--out DIR] [--keep] [--root DIR]\n"
               "       tc_soak --resting SCRIPT... [--every K] [--jobs J] [--out DIR] [--keep] [--root DIR]\n"
               "KIND: burger, cake, icecream, pizza, frame\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--seeds")
        opt.seeds = std::stoi(value());
      else if (a == "--first")
        opt.first = std::stoi(value());
      else if (a == "--jobs")
        opt.jobs = std::max(1, std::stoi(value()));
      else if (a == "--every")
        opt.every = std::max(1, std::stoi(value()));
      else if (a == "--only")
        opt.only.push_back(value());
      else if (a == "--out")
        opt.out = value();
      else if (a == "--keep")
        opt.keep = true;
      else if (a == "--root")
        opt.root = value();
      else if (a == "--resting")
        while (i + 1 < argc && argv[i + 1][0] != '-') opt.resting.push_back(argv[++i]);
      else
        return usage();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tc_soak: %s\n", e.what());
      return usage();
    }
  }
  for (const std::string& k : opt.only) {
    bool known = false;
    for (const Kind& kind : kKinds) known = known || k == kind.name;
    if (!known) {
      std::fprintf(stderr, "tc_soak: no kind \"%s\"\n", k.c_str());
      return usage();
    }
  }
  tc::registerAllTypes();
  std::error_code ec;
  fs::create_directories(opt.out, ec);
  std::vector<Job> jobs;
  if (!opt.resting.empty()) {
    for (const std::string& script : opt.resting) {
      tc::FileText in = tc::readFileText(script);
      if (in.status != tc::FileText::Read) {
        std::fprintf(stderr, "tc_soak: cannot read %s (%s)\n", script.c_str(), in.why.c_str());
        return 2;
      }
      std::vector<tc::script::Command> cmds;
      try {
        cmds = tc::script::parse(in.text, script);
        scriptFlags(opt.root, in.text, script);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tc_soak: %s\n", e.what());
        return 2;
      }
      std::string base = fs::path(script).stem().string();
      std::vector<size_t> cuts = restingMoments(cmds);
      for (size_t k = 0; k < cuts.size(); k += static_cast<size_t>(opt.every)) {
        size_t cut = cuts[k];
        std::string file = opt.out + "/resting-" + base + "-" + std::to_string(cmds[cut].line) + ".tcs";
        jobs.push_back({base + ".tcs before its line " + std::to_string(cmds[cut].line), "resting " + base, file,
                        [&opt, script, cut, file] { return restingRun(opt, script, cut, file); }});
      }
    }
  } else {
    for (const Kind& kind : kKinds) {
      if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), kind.name) == opt.only.end()) continue;
      for (int s = opt.first; s < opt.first + opt.seeds; ++s) {
        std::string file = opt.out + "/soak-" + kind.name + "-" + std::to_string(s) + ".tcs";
        const Kind* k = &kind;
        unsigned seed = static_cast<unsigned>(s);
        jobs.push_back({std::string(kind.name) + " " + std::to_string(s), kind.name, file,
                        [&opt, k, seed, file] { return soakRun(opt, *k, seed, file); }});
      }
    }
  }
  return runAll(jobs, opt.jobs, opt.keep);
}
