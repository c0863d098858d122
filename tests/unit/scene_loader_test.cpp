// Building objects from scene data: fields, references, templates and errors.
#include "platform/scene_loader.h"

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/binding.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;

// Turns scene JSON into live objects and checks what comes out: field values, resolved references,
// merged templates, and the errors for bad data. A probe component registers fields of many kinds
// and two callable methods, so a scene can fill it and a test can read back what arrived. Tests
// either hand JSON to load, which throws DataError on bad data, or ask the engine for a scene by
// name, where a failure is logged and kept in sceneLoadError. The count of woken probes is shared
// by all instances, so the fixture resets it before each test.
enum class Pace { Slow = 0, Fast = 3 };

class LoaderProbe : public Behaviour {
 public:
  // Static so that a test can notice the waking of probes it holds no pointer to, such as those of
  // a failed load or a template.
  static inline int awakes = 0;
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string label;
  Vec2 offset;
  Vec3 where;
  Color tint;
  Pace pace = Pace::Slow;
  Ref<SceneObject> target;
  Ref<LoaderProbe> probe;
  std::vector<Ref<SceneObject>> items;
  std::vector<Binding> onTap;
  int pokes = 0;
  void awake() override { ++awakes; }
  void poke() { ++pokes; }
  void pokeWith(int n) { pokes += n; }
  // Ties the keys used in scene data to the members. The same names turn up in error messages, and
  // the enum names are listed there in the order given here, as "Slow, Fast". The gap between 0
  // and 3 keeps an enum's value distinct from its place in the list.
  static void bind(ClassBuilder<LoaderProbe>& c) {
    c.field("speed", &LoaderProbe::speed)
        .field("count", &LoaderProbe::count)
        .field("flag", &LoaderProbe::flag)
        .field("label", &LoaderProbe::label)
        .field("offset", &LoaderProbe::offset)
        .field("where", &LoaderProbe::where)
        .field("tint", &LoaderProbe::tint)
        .enumField("pace", &LoaderProbe::pace, {{"Slow", 0}, {"Fast", 3}})
        .field("target", &LoaderProbe::target)
        .field("probe", &LoaderProbe::probe)
        .field("items", &LoaderProbe::items)
        .field("onTap", &LoaderProbe::onTap);
    // Only methods registered here can be named by a binding. pokeWith takes its number from the
    // binding's "arg", and one of a wrong type is refused when the scene loads.
    c.method("poke", &LoaderProbe::poke).method("pokeWith", &LoaderProbe::pokeWith);
  }
};

class SceneLoaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Scenes know the component by this name, which differs from the C++ class name.
    tctest::registerOnce<LoaderProbe>("TLoaderProbe");
    // The count would otherwise carry over from earlier tests in the same process.
    LoaderProbe::awakes = 0;
  }
  // Gives null when no object of that name is found.
  LoaderProbe* probeOn(const std::string& name) {
    SceneObject* o = eng().find(name, true);
    return o ? o->get<LoaderProbe>() : nullptr;
  }
};

TEST_F(SceneLoaderTest, BuildsObjectsWithTheirPropertiesAndFields) {
  auto roots = load(json::parse(R"({ "comment": "all the object keys", "objects": [
    { "name": "Table", "pos": [1, 2], "rot": 30, "scale": [2, 3], "size": [40, 20],
      "TLoaderProbe": { "speed": 1.5, "count": 4, "flag": true, "label": "oak", "offset": [1, -1],
                        "where": [1, 2, 3], "tint": "#ff000080", "pace": "Fast" },
      "children": [ { "name": "Leg", "active": false, "pos": [0, -1, 5] },
                    { "name": "Cloth", "TLoaderProbe": [ { "count": 1 }, { "count": 2, "enabled": false } ] } ] },
    { "name": "Chair", "TLoaderProbe": { "pace": 3, "tint": [0, 0.5, 1] } } ] })"));
  ASSERT_EQ(roots.size(), 2u);
  SceneObject* table = roots[0];
  // Two numbers are enough for a position or a scale: the missing z becomes 0 for the position and
  // 1 for the scale, so a flat object is not squashed.
  EXPECT_EQ(table->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(table->localEuler().z, 30);
  EXPECT_EQ(table->localScale(), (Vec3{2, 3, 1}));
  EXPECT_EQ(table->size(), (Vec2{40, 20}));
  auto* p = table->get<LoaderProbe>();
  EXPECT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->count, 4);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "oak");
  EXPECT_EQ(p->offset, (Vec2{1, -1}));
  EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
  EXPECT_NEAR(p->tint.r, 1, 1e-6);
  // The last two digits of the colour are its alpha: hex 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->pace, Pace::Fast);
  ASSERT_EQ(table->childCount(), 2);
  EXPECT_EQ(table->child(0)->name, "Leg");
  EXPECT_FALSE(table->child(0)->activeSelf());
  EXPECT_EQ(table->child(0)->localPosition().z, 5);
  std::vector<LoaderProbe*> cloth;
  table->child(1)->getAll(cloth);
  // An array under a component's name adds one component per entry, in order. "enabled" sits among
  // the fields but sets the component's own state; left out, it means enabled.
  ASSERT_EQ(cloth.size(), 2u);
  EXPECT_EQ(cloth[0]->count, 1);
  EXPECT_TRUE(cloth[0]->enabled());
  EXPECT_FALSE(cloth[1]->enabled());
  // The enum was given as the number 3 here and by name on the table; both reach the same value.
  EXPECT_EQ(roots[1]->get<LoaderProbe>()->pace, Pace::Fast);
  // A colour of three numbers is opaque.
  EXPECT_EQ(roots[1]->get<LoaderProbe>()->tint.a, 1);
}

TEST_F(SceneLoaderTest, ResolvesReferencePathsIncludingForwardOnes) {
  // Chef comes first and points at Kitchen, which comes later, while Kitchen points back at Chef's
  // child. Neither order of building would do, so references can be resolved only once all the
  // objects exist.
  load(json::parse(R"({ "objects": [
    { "name": "Chef", "TLoaderProbe": { "target": "Kitchen/Oven/Door", "probe": "Kitchen",
                                        "items": [ "Kitchen/#0", "Kitchen/Oven/..", "./Hat", "" ],
                                        "onTap": [ "TLoaderProbe.poke",
                                                   { "target": "Kitchen", "call": "TLoaderProbe.pokeWith", "arg": 5 } ] },
      "children": [ { "name": "Hat" } ] },
    { "name": "Kitchen", "TLoaderProbe": { "target": "Chef/Hat" },
      "children": [ { "name": "Oven", "TLoaderProbe": { "target": "../Shelf" }, "children": [ { "name": "Door" } ] },
                    { "name": "Shelf" } ] } ] })"));
  LoaderProbe* chef = probeOn("Chef");
  LoaderProbe* kitchen = probeOn("Kitchen");
  EXPECT_EQ(chef->target.get(), eng().find("Door"));
  // The path names an object, but the field holds a component, so the probe on that object is what
  // gets stored.
  EXPECT_EQ(chef->probe.get(), kitchen);
  // An entry that yields null still takes its slot; dropping it would shift the indexes of those
  // after it.
  ASSERT_EQ(chef->items.size(), 4u);
  // "#0" picks a child by its index, here Kitchen's first one.
  EXPECT_EQ(chef->items[0].get(), eng().find("Oven"));
  // Down to Oven and up again by "..", which ends at Kitchen.
  EXPECT_EQ(chef->items[1].get(), eng().find("Kitchen"));
  // A leading "./" starts at the object that holds the component, so Chef's own child is found.
  EXPECT_EQ(chef->items[2].get(), eng().find("Hat"));
  EXPECT_EQ(chef->items[3].get(), nullptr);
  EXPECT_EQ(kitchen->target.get(), eng().find("Hat"));
  // "../Shelf" also starts from the holder: up from Oven to Kitchen, then down to Shelf.
  EXPECT_EQ(probeOn("Oven")->target.get(), eng().find("Shelf"));
  // A plain string binds to a component on the same object and an object with "target" to one
  // elsewhere. One firing thus adds 1 to Chef's count and the argument 5 to Kitchen's.
  fireAll(chef->onTap);
  EXPECT_EQ(chef->pokes, 1);
  EXPECT_EQ(kitchen->pokes, 5);
}

TEST_F(SceneLoaderTest, ReferencesMayNameObjectsAlreadyInTheEngine) {
  load(json::parse(R"({ "objects": [ { "name": "Persistent Sound" } ] })"));
  // load adds to what the engine already holds instead of replacing it, so the object from the
  // first call is there to be found.
  load(json::parse(R"({ "objects": [ { "name": "Menu", "TLoaderProbe": { "target": "Persistent Sound" } } ] })"),
       "menu.json");
  EXPECT_EQ(probeOn("Menu")->target.get(), eng().find("Persistent Sound"));
}

struct BadScene {
  const char* name;
  const char* scene;
  std::vector<std::string> mentions;  // parts the message must hold
};
// Failure output shows the case's name instead of its whole scene text.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

class SceneError : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

// Whatever is wrong, the message points at the place, and the engine is left as
// it was: no half-built objects or components.
TEST_P(SceneError, IsADataErrorNamingThePlaceAndLeavesNothingBehind) {
  // Starting from one healthy object lets the counts below catch both faults: something left over
  // from the bad scene, or something lost that was there before.
  load(json::parse(R"({ "objects": [ { "name": "Existing", "TLoaderProbe": {} } ] })"), "base.json");
  size_t objects = eng().objectCount();
  size_t probes = eng().findObjectsOfType<LoaderProbe>(true).size();
  int awakes = LoaderProbe::awakes;
  try {
    load(json::parse(GetParam().scene), "scene_err.json");
    // FAIL returns from the test instead of throwing, so the handler below does not swallow it. An
    // exception of another type is not caught here and fails the test as well.
    FAIL() << "loaded without an error";
  } catch (const DataError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("scene_err.json"), std::string::npos) << msg;
    for (auto& part : GetParam().mentions)
      EXPECT_NE(msg.find(part), std::string::npos) << "no \"" << part << "\" in: " << msg;
  }
  EXPECT_EQ(eng().objectCount(), objects);
  EXPECT_EQ(eng().findObjectsOfType<LoaderProbe>(true).size(), probes);
  // Waking has to wait until the whole scene is built and its references are resolved, since an
  // awake hook that has run cannot be undone.
  EXPECT_EQ(LoaderProbe::awakes, awakes) << "nothing of a failed load is woken";
  EXPECT_EQ(eng().roots().size(), 1u);
  // Two frames give any leftover the chance to run and complain. The empty list also shows that
  // load reports by throwing alone and logs nothing.
  tick(2);
  EXPECT_TRUE(errors.empty());
}

// Each case's name becomes part of its test's name through the lambda at the end, so it must be
// unique and made of letters, digits and underscores only. The strings after the scene must all
// occur in the message: usually the object's path, then component and field, then the bad value.
// An error inside a template is placed at the object that uses it, Root/Kid, not at the template.
// ErrorAfterAWholeObject fails only after a complete object with a child, so the clean-up has to
// cover finished objects too.
INSTANTIATE_TEST_SUITE_P(
    SceneLoader, SceneError,
    ::testing::Values(
        BadScene{"UnknownComponentType",
                 R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "Wobbler": {} } ] } ] })",
                 {"Root/Kid", "Wobbler"}},
        BadScene{
            "UnknownField",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": { "speeed": 1 } } ] } ] })",
            {"Root/Kid", "TLoaderProbe.speeed", "unknown field"}},
        BadScene{
            "WrongFieldType",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": { "speed": "fast" } } ] } ] })",
            {"Root/Kid", "TLoaderProbe.speed", "expected a number"}},
        BadScene{"FractionForAnInteger",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "count": 1.5 } } ] })",
                 {"Root", "TLoaderProbe.count", "integer"}},
        BadScene{
            "BadReferencePath",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": { "target": "Root/Nobody" } } ] } ] })",
            {"Root/Kid", "TLoaderProbe.target", "Root/Nobody"}},
        BadScene{"ReferenceAboveTheRoot",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "target": "../.." } } ] })",
                 {"Root", "TLoaderProbe.target", "above the root"}},
        BadScene{
            "ReferenceToAMissingComponent",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": { "probe": "Root" } } ] } ] })",
            {"Root/Kid", "TLoaderProbe.probe", "has no TLoaderProbe"}},
        BadScene{"BadReferenceInAnArray",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "items": [ "Root", "Ghost" ] } } ] })",
                 {"Root", "TLoaderProbe.items", "Ghost"}},
        BadScene{"UnknownTemplate",
                 R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "use": "nope" } ] } ] })",
                 {"Root/Kid", "use", "nope"}},
        BadScene{
            "UnknownTemplateReference",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": { "target": "@nope" } } ] } ] })",
            {"Root/Kid", "TLoaderProbe.target", "@nope"}},
        BadScene{"ErrorInsideATemplate",
                 R"({ "templates": { "bun": { "TLoaderProbe": { "speed": "x" } } },
                      "objects": [ { "name": "Root", "children": [ { "use": "bun", "name": "Kid" } ] } ] })",
                 {"Root/Kid", "TLoaderProbe.speed"}},
        BadScene{"TemplatesInACycle",
                 R"({ "templates": { "a": { "use": "b" }, "b": { "use": "a" } },
                      "objects": [ { "name": "Root", "use": "a" } ] })",
                 {"Root", "cycle"}},
        BadScene{"UnknownEnumValue",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "pace": "Sideways" } } ] })",
                 {"Root", "TLoaderProbe.pace", "Sideways", "Slow, Fast"}},
        BadScene{"BindingToAnUnknownMethod",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "onTap": [ "TLoaderProbe.nothing" ] } } ] })",
                 {"Root", "TLoaderProbe.onTap", "nothing"}},
        BadScene{
            "BindingWithTheWrongArgument",
            R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "onTap": [ { "call": "TLoaderProbe.pokeWith", "arg": "two" } ] } } ] })",
            {"Root", "TLoaderProbe.onTap", "\"two\""}},
        BadScene{"BadColour",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "tint": "#12" } } ] })",
                 {"Root", "TLoaderProbe.tint", "colour"}},
        BadScene{
            "UnknownSprite",
            R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "Image": { "sprite": "no/such" } } ] } ] })",
            {"Root/Kid", "Image.sprite", "no/such"}},
        BadScene{"PositionNotNumbers",
                 R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "pos": [ "a", 1 ] } ] } ] })",
                 {"Root/Kid", "pos"}},
        BadScene{"ActiveNotABool",
                 R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "active": 1 } ] } ] })",
                 {"Root/Kid", "active"}},
        BadScene{"FieldsNotAnObject",
                 R"({ "objects": [ { "name": "Root", "children": [ { "name": "Kid", "TLoaderProbe": 5 } ] } ] })",
                 {"Root/Kid", "TLoaderProbe"}},
        BadScene{"EnabledNotABool",
                 R"({ "objects": [ { "name": "Root", "TLoaderProbe": { "enabled": "yes" } } ] })",
                 {"Root", "TLoaderProbe.enabled"}},
        BadScene{"ErrorAfterAWholeObject",
                 R"({ "objects": [ { "name": "Fine", "TLoaderProbe": {}, "children": [ { "name": "Also" } ] },
                                   { "name": "Broken", "Nope": {} } ] })",
                 {"Broken", "Nope"}},
        BadScene{"UnknownTopLevelKey", R"({ "objects": [], "extra": 1 })", {"extra"}},
        BadScene{"NoObjects", R"({ "templates": {} })", {"objects"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, BadJsonIsADataErrorNamingTheFile) {
  std::string path = tctest::assetsDir() + "/scenes/broken.json";
  try {
    Assets::readJson(path);
    FAIL() << "parsed broken JSON";
  } catch (const DataError& e) {
    // The whole path must be in the message, not just the file's name.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST_F(SceneLoaderTest, SceneThatDoesNotLoadIsLoggedAndLeavesAnEmptyScene) {
  // A good scene goes first, so that the failed load has objects to clear away.
  eng().loadSceneNow("kitchen");
  ASSERT_NE(eng().find("Counter"), nullptr);
  eng().loadSceneNow("broken");
  // The old scene is not kept when the new one fails: Counter is gone as well.
  EXPECT_EQ(eng().objectCount(), 0u);
  // Loading by name does not throw. The failure goes to the log once and stays readable in
  // sceneLoadError.
  EXPECT_EQ(errorsContaining("broken.json"), 1);
  EXPECT_NE(eng().sceneLoadError().find("broken.json"), std::string::npos);
  eng().loadSceneNow("no_such_scene");
  EXPECT_EQ(errorsContaining("no_such_scene"), 1);
  eng().loadSceneNow("kitchen");
  // A load that succeeds clears the error of the one before.
  EXPECT_TRUE(eng().sceneLoadError().empty());
  EXPECT_EQ(eng().find("Counter")->localPosition(), (Vec3{1, 2, 0}));
}

// A name longer than the file system allows is an error like any unknown
// name: it names the place and the file, and the game goes on.
TEST_F(SceneLoaderTest, NamesTooLongForTheFileSystemAreClearErrors) {
  // 300 bytes is beyond the 255 that common file systems allow for one name, so opening the file
  // fails with the system's own "File name too long".
  std::string longName(300, 'n');
  // The JSON library reads a brace list of pairs that start with a string as an object and other
  // lists as arrays. The additional braces round the Root object therefore make "objects" an array
  // of one.
  json sprite = {{"objects", {{{"name", "Root"}, {"Image", {{"sprite", longName}}}}}}};
  json use = {{"objects", {{{"name", "Root"}, {"use", longName}}}}};
  for (const json& scene : {sprite, use}) {
    // Cut short so that the 300-letter name does not flood the failure output.
    SCOPED_TRACE(scene.dump().substr(0, 60));
    try {
      load(scene, "long_names.json");
      FAIL() << "loaded";
    } catch (const DataError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("long_names.json: Root"), std::string::npos) << msg;
      EXPECT_NE(msg.find("File name too long"), std::string::npos) << msg;
    }
  }
  eng().loadSceneNow(longName);
  EXPECT_NE(eng().sceneLoadError().find("File name too long"), std::string::npos) << eng().sceneLoadError();
  // Exactly one line, from the load by name: the two loads above threw their errors and logged
  // nothing.
  EXPECT_EQ(errorsContaining("File name too long"), 1);
  eng().loadSceneNow("kitchen");
  EXPECT_TRUE(eng().sceneLoadError().empty());
}

TEST_F(SceneLoaderTest, LoadingASceneReplacesAllButPersistentObjects) {
  SceneObject* keep = eng().createObject("Music");
  eng().dontDestroyOnLoad(keep);
  SceneObject* drop = eng().createObject("Leftover");
  // "persistent" in the data has the same effect as dontDestroyOnLoad in code. Jingle carries no
  // such key and survives because its parent does.
  auto fromData = load(json::parse(R"({ "objects": [ { "name": "Sound", "persistent": true,
                                                        "children": [ { "name": "Jingle" } ] } ] })"));
  // Refs and not plain pointers, since one of the objects is about to be destroyed: a Ref then
  // tests false, while a pointer would dangle.
  Ref<SceneObject> rk = keep, rd = drop, rs = fromData[0];
  eng().loadScene("kitchen");
  EXPECT_TRUE(rd) << "a requested load waits for the end of the frame";
  // The end of this frame carries out the load and removes Leftover.
  tick();
  EXPECT_EQ(eng().sceneName(), "kitchen");
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rs);
  EXPECT_NE(eng().find("Jingle"), nullptr);
  EXPECT_FALSE(rd);
  EXPECT_NE(eng().find("Counter"), nullptr);
  EXPECT_EQ(eng().find("Counter")->get<LoaderProbe>()->speed, 3);
}

TEST_F(SceneLoaderTest, UseMergesTemplateFieldsAndChildren) {
  // Choc overrides part of the template and adds a child, the second object uses it unchanged, and
  // Ladle uses a template that this data does not define.
  load(json::parse(R"({
    "templates": { "cookie": { "name": "Cookie", "size": [10, 10],
                               "TLoaderProbe": { "speed": 1, "label": "plain" },
                               "children": [ { "name": "Chip" } ] } },
    "objects": [ { "use": "cookie", "name": "Choc", "TLoaderProbe": { "label": "choc" },
                   "children": [ { "name": "Nut" } ] },
                 { "use": "cookie" },
                 { "use": "spoon", "name": "Ladle", "TLoaderProbe": { "label": "soup" } } ] })"));
  SceneObject* choc = eng().find("Choc");
  ASSERT_NE(choc, nullptr);
  EXPECT_EQ(choc->size(), (Vec2{10, 10}));
  auto* p = choc->get<LoaderProbe>();
  EXPECT_EQ(p->speed, 1);  // kept from the template
  // Merging goes key by key inside a component: the object's label wins, while speed stays because
  // the object does not mention it.
  EXPECT_EQ(p->label, "choc");
  ASSERT_EQ(choc->childCount(), 2);
  // The template's children come first and the object's own are added after them, not put in their
  // place.
  EXPECT_EQ(choc->child(0)->name, "Chip");
  EXPECT_EQ(choc->child(1)->name, "Nut");
  // The object without a name takes the template's. Its label is still "plain", so merging into
  // Choc did not change the template itself.
  EXPECT_EQ(probeOn("Cookie")->label, "plain");
  // "spoon" is not in the file: it comes from the shared prefabs.
  SceneObject* ladle = eng().find("Ladle");
  ASSERT_NE(ladle, nullptr);
  // Speed comes from the shared prefab and the label from this scene, so both kinds of template
  // merge alike.
  EXPECT_EQ(ladle->get<LoaderProbe>()->speed, 2);
  EXPECT_EQ(ladle->get<LoaderProbe>()->label, "soup");
  EXPECT_NE(ladle->findChild("Bowl"), nullptr);
}

TEST_F(SceneLoaderTest, TemplateReferenceIsAnInertTemplateThatClonesWithRemappedReferences) {
  // The template holds each kind of reference that cloning has to tell apart: to its own child, to
  // itself, and to Baker outside it. Its binding names no target and so means the object it sits
  // on.
  load(json::parse(R"({
    "templates": { "tart": { "name": "Tart",
                             "TLoaderProbe": { "target": "./Cherry", "probe": ".", "items": [ "Baker" ],
                                               "onTap": [ "TLoaderProbe.poke" ] },
                             "children": [ { "name": "Cherry" } ] } },
    "objects": [ { "name": "Baker", "TLoaderProbe": { "target": "@tart", "items": [ "@tart", "@tart" ] } } ] })"));
  LoaderProbe* baker = probeOn("Baker");
  SceneObject* tmpl = baker->target.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_FALSE(tmpl->activeInHierarchy());
  // Three fields name "@tart"; building a template for each mention would give them different
  // objects.
  EXPECT_EQ(baker->items[0].get(), tmpl) << "one template object per name";
  EXPECT_EQ(eng().find("Tart", true), nullptr);
  EXPECT_EQ(eng().find("Cherry", true), nullptr);
  // Only Baker counts: the template and its child are left out of the total and out of find.
  EXPECT_EQ(eng().objectCount(), 1u);
  EXPECT_EQ(LoaderProbe::awakes, 1) << "templates are never woken";
  tick();

  // Both copies are made before either is checked, so anything they shared would show up below.
  SceneObject* a = eng().instantiate(*tmpl);
  SceneObject* b = eng().instantiate(*tmpl);
  // One for Baker and one for each copy. The tick before them woke nothing, so the template stays
  // asleep over time too.
  EXPECT_EQ(LoaderProbe::awakes, 3);
  for (SceneObject* copy : {a, b}) {
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* p = copy->get<LoaderProbe>();
    EXPECT_EQ(p->target.get(), copy->findChild("Cherry")) << "points into its own copy";
    // "." in the template meant its own probe; in a copy it must mean the copy's.
    EXPECT_EQ(p->probe.get(), p);
    EXPECT_EQ(p->items[0].get(), eng().find("Baker")) << "outside references are kept";
    fireAll(p->onTap);
    // Firing a copy's binding reaches that copy alone. A binding still tied to the template would
    // leave this at 0 and raise the template's count, which is checked after the loop.
    EXPECT_EQ(p->pokes, 1);
  }
  EXPECT_NE(a->findChild("Cherry"), b->findChild("Cherry"));
  EXPECT_EQ(tmpl->get<LoaderProbe>()->pokes, 0);
  // Baker, two tarts and two cherries make five; the template still does not count.
  EXPECT_EQ(eng().objectCount(), 5u);
}

TEST_F(SceneLoaderTest, TemplateReferenceMayNameASharedPrefab) {
  load(json::parse(R"({ "objects": [ { "name": "Drawer", "TLoaderProbe": { "target": "@spoon" } } ] })"));
  SceneObject* tmpl = probeOn("Drawer")->target.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  SceneObject* copy = eng().instantiate(*tmpl);
  // The copy takes its name from the prefab, not from the "@spoon" used to refer to it.
  EXPECT_EQ(copy->name, "Spoon");
  EXPECT_EQ(copy->get<LoaderProbe>()->speed, 2);
  EXPECT_NE(copy->findChild("Bowl"), nullptr);
}

// Scenes list components in the order they run: the file's order is kept.
TEST_F(SceneLoaderTest, ComponentsAreAddedInTheOrderTheFileLists) {
  // The two objects list the same components in opposite order. Sorting by name, as a JSON object
  // with ordered keys would do, gives B's order but not A's, so A is the one that catches it.
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "A", "TLoaderProbe": {}, "Image": {}, "Button": {} },
    { "name": "B", "Button": {}, "Image": {}, "TLoaderProbe": {} } ] })"));
  auto names = [](SceneObject* o) {
    std::vector<std::string> out;
    for (auto& c : o->components()) out.push_back(c->typeName());
    return out;
  };
  EXPECT_EQ(names(roots[0]), (std::vector<std::string>{"TLoaderProbe", "Image", "Button"}));
  EXPECT_EQ(names(roots[1]), (std::vector<std::string>{"Button", "Image", "TLoaderProbe"}));
}

TEST_F(SceneLoaderTest, InstantiateCopiesALiveObjectWithItsState) {
  auto roots = load(json::parse(R"({ "objects": [
    { "name": "Pan", "pos": [1, 1], "TLoaderProbe": { "target": "./Handle", "speed": 2 },
      "children": [ { "name": "Handle", "active": false } ] } ] })"));
  // The file says 2, so a 9 in the copy shows that the live component was copied and the scene
  // data was not read again.
  roots[0]->get<LoaderProbe>()->speed = 9;  // changed at run time
  SceneObject* parent = eng().createObject("Stove");
  SceneObject* copy = eng().instantiate(*roots[0], parent);
  EXPECT_EQ(copy->parent(), parent);
  // The local position is carried over unchanged under the new parent.
  EXPECT_EQ(copy->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(copy->get<LoaderProbe>()->speed, 9);
  // References are remapped for an ordinary object just as for a template: the copy points at its
  // own Handle.
  EXPECT_EQ(copy->get<LoaderProbe>()->target.get(), copy->findChild("Handle"));
  EXPECT_FALSE(copy->findChild("Handle")->activeSelf());
}

}  // namespace

namespace {

// Inherits the fixture for its set-up, since the scenes loaded by name may hold the probe
// component.
class SceneAliasTest : public SceneLoaderTest {};

TEST_F(SceneAliasTest, ASceneMayBeAnotherUnderASecondName) {
  eng().loadSceneNow("kitchen_again");
  EXPECT_EQ(eng().sceneLoadError(), "");
  // The scene keeps the name it was asked for, not that of the scene it stands for.
  EXPECT_EQ(eng().sceneName(), "kitchen_again");
  EXPECT_GT(eng().objectCount(), 0u);
}

// Following the aliases has to notice a name it has already visited, or the load would never end.
// As with other failed loads, the engine is left empty and the reason is kept.
TEST_F(SceneAliasTest, AliasesThatGoRoundInACircleAreAnError) {
  eng().loadSceneNow("loop_a");
  EXPECT_NE(eng().sceneLoadError().find("goes round in a circle"), std::string::npos) << eng().sceneLoadError();
  EXPECT_EQ(eng().objectCount(), 0u);
}

}  // namespace
