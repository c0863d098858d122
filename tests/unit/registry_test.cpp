// Registration by name: types, fields, methods, calls by name and their arguments.
#include "platform/registry.h"

#include <string>
#include <vector>

#include "platform/binding.h"
#include "platform/ui.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;

// Tests that classes registered by name can be looked up, loaded from scene data, called by name
// and bound to button clicks. Appliance and Mixer are the sample types: their static bind
// functions list the members the registry may reach, and Mixer is registered with Appliance as its
// base. The fixture registers both before a test body runs. Most sample methods append to calls,
// so a test can check which ones ran, in what order and with what argument. A separate
// parameterised suite feeds JSON values to parseArg on its own, without an engine.
class Appliance : public Behaviour {
 public:
  int power = 0;
  std::vector<std::string> calls;
  void on() { calls.push_back("on"); }
  void setPower(int p) { power = p; }
  // std::to_string prints a float with six decimals, so an argument of 2 is recorded as "level
  // 2.000000".
  void setLevel(float f) { calls.push_back("level " + std::to_string(f)); }
  void label(const std::string& s) { calls.push_back("label " + s); }
  void lock(bool b) { calls.push_back(b ? "locked" : "unlocked"); }
  // Throws on purpose, to show that an exception from a bound method ends as an error line.
  void fail() { throw std::runtime_error("fuse blown"); }
  static void bind(ClassBuilder<Appliance>& c) {
    c.field("power", &Appliance::power);
    c.method("on", &Appliance::on)
        .method("setPower", &Appliance::setPower)
        .method("setLevel", &Appliance::setLevel)
        .method("label", &Appliance::label)
        .method("lock", &Appliance::lock)
        .method("fail", &Appliance::fail);
  }
};

// A derived type sees its base's fields and methods under its own name.
class Mixer : public Appliance {
 public:
  float speed = 1;
  void whisk() { calls.push_back("whisk"); }
  static void bind(ClassBuilder<Mixer>& c) {
    c.field("speed", &Mixer::speed);
    c.method("whisk", &Mixer::whisk);
  }
};

class Unregistered : public Behaviour {};

class RegistryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tctest::registerOnce<Appliance>("TAppliance");
    // SetUp runs for each test but the registry is shared, so the has check keeps Mixer from being
    // added twice. Appliance goes in first because this call names it as the base.
    if (!Registry::get().has<Mixer>()) Registry::get().add<Mixer, Appliance>("TMixer");
  }
};

TEST_F(RegistryTest, FindsTypesByNameAndByClass) {
  const TypeInfo* t = Registry::get().find("TMixer");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(&Registry::get().typeOf<Mixer>(), t);
  // An unknown name gives null, while asking typeOf for an unregistered class throws. Callers by
  // name must therefore test the result.
  EXPECT_EQ(Registry::get().find("TBlender"), nullptr);
  EXPECT_FALSE(Registry::get().has<Unregistered>());
  EXPECT_THROW(Registry::get().typeOf<Unregistered>(), std::logic_error);
  EXPECT_NE(Registry::get().find("Image"), nullptr) << "engine types are registered";
}

TEST_F(RegistryTest, DerivedTypeInheritsFieldsAndMethods) {
  const TypeInfo& mixer = Registry::get().typeOf<Mixer>();
  const TypeInfo& appliance = Registry::get().typeOf<Appliance>();
  EXPECT_NE(mixer.findField("speed"), nullptr);
  EXPECT_NE(mixer.findField("power"), nullptr);
  // Inheritance runs one way: the base does not gain the members of its derived type.
  EXPECT_EQ(appliance.findField("speed"), nullptr);
  EXPECT_NE(mixer.findMethod("on"), nullptr);
  EXPECT_EQ(mixer.findMethod("nope"), nullptr);
  EXPECT_TRUE(mixer.isA(appliance));
  EXPECT_FALSE(appliance.isA(mixer));
  // The object's JSON key is the registered type name. "power" is bound only by Appliance, so
  // loading it under "TMixer" goes through the inherited field.
  auto roots = load(json::parse(R"({ "objects": [ { "name": "M", "TMixer": { "power": 3, "speed": 2 } } ] })"));
  auto* m = roots[0]->get<Mixer>();
  EXPECT_EQ(m->power, 3);
  EXPECT_EQ(m->speed, 2);
  EXPECT_EQ(roots[0]->get<Appliance>(), m);
  EXPECT_EQ(eng().findComponent(appliance), m) << "found as its base type";
}

TEST_F(RegistryTest, CallsMethodsByNameWithTheirArguments) {
  auto* a = eng().createObject("oven")->add<Appliance>();
  EXPECT_TRUE(eng().call(*a, "on"));
  EXPECT_TRUE(eng().call(*a, "setPower", 4));
  EXPECT_TRUE(eng().call(*a, "setLevel", 2));  // an int is taken for a float
  EXPECT_TRUE(eng().call(*a, "label", std::string("hot")));
  EXPECT_TRUE(eng().call(*a, "lock", true));
  EXPECT_EQ(a->power, 4);
  // Five calls leave four entries, because setPower writes only power and logs nothing.
  EXPECT_EQ(a->calls, (std::vector<std::string>{"on", "level 2.000000", "label hot", "locked"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(RegistryTest, BadCallsAreErrorLinesNotCrashes) {
  auto* a = eng().createObject("oven")->add<Appliance>();
  EXPECT_FALSE(eng().call(*a, "explode"));
  EXPECT_EQ(errorsContaining("TAppliance on \"oven\" has no method \"explode\""), 1);
  EXPECT_FALSE(eng().call(*a, "setPower", std::string("high")));
  EXPECT_EQ(errorsContaining("expected an int"), 1);
  // A missing argument gives the same message as one of the wrong kind, so the running count goes
  // from 1 to 2.
  EXPECT_FALSE(eng().call(*a, "setPower"));
  EXPECT_EQ(errorsContaining("expected an int"), 2);
  // The exception must be caught inside call, since one that escaped would end the test here.
  eng().call(*a, "fail");
  EXPECT_EQ(errorsContaining("fuse blown"), 1);
  // Neither rejected setPower call reached the method, so power keeps its initial 0.
  EXPECT_EQ(a->power, 0);
}

struct ArgCase {
  const char* name;
  ArgKind kind;
  // JSON source text, so a string value carries its own quotes: "\"3\"" parses to a string and "3"
  // to a number.
  const char* value;
  bool ok;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class ParseArg : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ParseArg, AcceptsOnlyItsOwnKind) {
  const ArgCase& c = GetParam();
  json v = json::parse(c.value);
  if (c.ok) {
    EXPECT_NO_THROW(parseArg(c.kind, v, "here"));
  } else {
    try {
      parseArg(c.kind, v, "file: Obj: Type.field");
      // Reached only if parseArg returned without throwing. A thrown type other than DataError
      // also fails the test, as nothing here catches it.
      FAIL() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("file: Obj: Type.field"), std::string::npos);
    }
  }
}

// The rows fix how far conversion goes: a whole number passes as Float, but 3.5 is refused as Int
// and 0 as Bool. Each name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Registry, ParseArg,
    ::testing::Values(ArgCase{"NoneNull", ArgKind::None, "null", true}, ArgCase{"NoneGiven", ArgKind::None, "1", false},
                      ArgCase{"Int", ArgKind::Int, "3", true}, ArgCase{"IntFraction", ArgKind::Int, "3.5", false},
                      ArgCase{"IntString", ArgKind::Int, "\"3\"", false},
                      ArgCase{"FloatInt", ArgKind::Float, "3", true},
                      ArgCase{"FloatBool", ArgKind::Float, "true", false},
                      ArgCase{"String", ArgKind::String, "\"x\"", true},
                      ArgCase{"StringNumber", ArgKind::String, "1", false},
                      ArgCase{"Bool", ArgKind::Bool, "false", true}, ArgCase{"BoolNumber", ArgKind::Bool, "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, BindingsFireOnTheirTargetAndEmptyTargetsDoNothing) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Panel", "Button": { "onClick": [ { "target": "Oven", "call": "TAppliance.setPower", "arg": 7 },
                                               { "target": "Oven", "call": "TAppliance.on" } ] } },
    { "name": "Oven", "TAppliance": {} } ] })"));
  auto* button = roots[0]->get<Button>();
  auto* oven = roots[1]->get<Appliance>();
  // One click runs both entries of onClick, the first with its stored argument 7.
  button->click();
  EXPECT_EQ(oven->power, 7);
  EXPECT_EQ(oven->calls, (std::vector<std::string>{"on"}));
  eng().destroy(roots[1]);
  // The second click waits for a tick after destroy. From here on the test no longer reads oven,
  // whose object was destroyed.
  tick();
  button->click();  // the oven is gone: nothing to call, nothing to report
  EXPECT_TRUE(errors.empty());
}

TEST_F(RegistryTest, BindingToABaseTypeFindsTheDerivedComponent) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Mixer", "TMixer": {}, "Button": { "onClick": [ "TAppliance.on", "TMixer.whisk" ] } } ] })"));
  // These bindings are plain strings with no target, so they act on the button's own object. Its
  // only appliance is the Mixer, which answers to "TAppliance.on" as well, and the calls run in
  // list order.
  roots[0]->get<Button>()->click();
  EXPECT_EQ(roots[0]->get<Mixer>()->calls, (std::vector<std::string>{"on", "whisk"}));
}

}  // namespace
