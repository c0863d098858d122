// The scene contract: every child a kitchen's code names (kit::Named and its
// kin) is in that kitchen's scene, under the field it is named under, with the
// component the code uses there. A scene edit that renames or drops such a
// child, or gives it another component, is found here rather than by a child
// at play; reordering children changes nothing, as nothing is found by place.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "interaction/named.h"
#include "platform/camera.h"
#include "platform/durable_file.h"
#include "platform/engine.h"

namespace {

using json = nlohmann::ordered_json;
constexpr double kFrame = 1.0 / 60.0;
const char* const kKitchens[] = {"burgerScene", "CakeScene", "IceCream", "PizzaScene"};

struct Findings {
  std::vector<std::string> problems;
  std::set<size_t> entriesChecked;  // indices into kit::sceneContract()
};

// Checks the contract against the scene that is loaded: each entry against
// every manager of its kind there.
Findings checkContract(tc::Engine& engine) {
  Findings f;
  const auto& contract = tc::kit::sceneContract();
  for (tc::Component* c : engine.findObjectsOfType<tc::Component>(true))
    for (size_t i = 0; i < contract.size(); ++i) {
      const tc::kit::ContractEntry& e = contract[i];
      if (!e.ofManager(*c)) continue;
      f.entriesChecked.insert(i);
      for (tc::SceneObject* from : e.from(*c)) {
        if (!from) {
          f.problems.push_back(c->typeName() + ": a field the child \"" + e.path + "\" hangs under is empty");
          continue;
        }
        try {
          tc::SceneObject& child = tc::kit::childAt(from, e.path.c_str());
          if (!e.has(child)) f.problems.push_back(child.path() + " has no " + e.component());
        } catch (const tc::MissingReference& err) {
          f.problems.push_back(c->typeName() + ": " + err.what());
        }
      }
    }
  return f;
}

class SceneContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerAllTypes();
    tc::screen() = tc::Screen{};
    engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  }
  void TearDown() override { engine.reset(); }
  void load(const std::string& scene) {
    engine->loadSceneNow(scene);
    ASSERT_EQ(engine->sceneLoadError(), "");
    engine->tick(kFrame);
  }
  std::unique_ptr<tc::Engine> engine;
};

class KitchenContract : public SceneContractTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KitchenContract, EveryChildTheKitchenNamesIsThereWithItsComponent) {
  load(GetParam());
  Findings f = checkContract(*engine);
  EXPECT_FALSE(f.entriesChecked.empty()) << GetParam() << " has no manager that names a child";
  for (const std::string& p : f.problems) ADD_FAILURE() << GetParam() << ": " << p;
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenContract, ::testing::ValuesIn(kKitchens),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// No named child is left out: each is checked in one kitchen or another.
TEST_F(SceneContractTest, EveryNamedChildBelongsToAKitchenThatIsChecked) {
  std::set<size_t> checked;
  for (const char* kitchen : kKitchens) {
    load(kitchen);
    Findings f = checkContract(*engine);
    checked.insert(f.entriesChecked.begin(), f.entriesChecked.end());
  }
  const auto& contract = tc::kit::sceneContract();
  for (size_t i = 0; i < contract.size(); ++i)
    if (!checked.count(i)) ADD_FAILURE() << "\"" << contract[i].path << "\" is named for no kitchen scene";
}

// The contract sees what a scene edit breaks: a mark renamed, a place of the
// ice cream's tray gone, the cake's door without its button.
struct Breakage {
  const char* scene;
  const char* object;  // renamed, dropped or stripped, by its name
  const char* how;     // "rename", "drop" or the component to take off
  const char* named;   // what the finding names
};
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.scene << " " << b.object << " " << b.how; }

class BrokenScene : public SceneContractTest, public ::testing::WithParamInterface<Breakage> {};

bool breakIn(json& objects, const Breakage& b) {
  for (size_t i = 0; i < objects.size(); ++i) {
    json& o = objects[i];
    if (o.value("name", "") == b.object) {
      if (std::string(b.how) == "rename")
        o["name"] = std::string(b.object) + "_old";
      else if (std::string(b.how) == "drop")
        objects.erase(i);
      else
        o.erase(b.how);
      return true;
    }
    if (o.contains("children") && breakIn(o["children"], b)) return true;
  }
  return false;
}

TEST_P(BrokenScene, IsFoundNamingTheChild) {
  const Breakage& b = GetParam();
  json scene = json::parse(tc::readFileText(std::string(TC_BUILD_ASSETS_DIR) + "/scenes/" + b.scene + ".json").text);
  ASSERT_TRUE(breakIn(scene["objects"], b)) << "no " << b.object << " in " << b.scene;
  engine->addSceneData(b.scene, scene);
  engine->tick(kFrame);
  Findings f = checkContract(*engine);
  std::string all;
  for (const std::string& p : f.problems) all += p + "\n";
  ASSERT_EQ(f.problems.size(), 1u) << all;
  EXPECT_NE(all.find(b.named), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Edits, BrokenScene,
                         ::testing::Values(Breakage{"PizzaScene", "markMushroom", "rename",
                                                    "has no child \"markMushroom\""},
                                           Breakage{"IceCream", "fx2", "drop", "has no child \"fx2\""},
                                           Breakage{"CakeScene", "doorOpen", "Button", "doorOpen has no Button"}));

}  // namespace
