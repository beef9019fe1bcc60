// The content loader: every field kind, and clear messages for bad data that never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/content_check.h"
#include "engine/data/data_asset.h"
#include "tests/engine/data/object_dump.h"

namespace tc::test {

// Drives the content loader through real files: a test writes JSON into a temporary folder, points
// Content at it, and checks the objects, fields and log messages that come out. Probe carries the
// field kinds under test, Drop and Loot are the record and the data asset it uses, and Witness
// records lifecycle calls in a shared static list. A file has to be written before the load or
// check that reads it, and a LogCapture has to exist before the load whose messages it inspects.
// Later tests build one template by several routes and compare the results, partly as text from
// DumpTree.
enum class Side { Player = 0, Enemy = 1, Neutral = 2 };
TC_ENUM(Side, Player, Enemy, Neutral)

struct Drop {
  TC_RECORD(Drop)
  std::string item;
  // The gem in loot.json gives no weight, so this initializer is the one value the test supplies
  // for it.
  int weight = 1;
  template <class D>
  static void Describe(D& d) {
    d.Field("item", &Drop::item);
    d.Field("weight", &Drop::weight);
  }
};

class Loot : public DataAsset {
  TC_DATA_ASSET(Loot, DataAsset)
  std::vector<Drop> drops;
  template <class D>
  static void Describe(D& d) {
    d.Field("drops", &Loot::drops);
  }
};
// The file data/loot.json names its class by this registered name in its "type" key.
TC_REGISTER_DATA_ASSET(Loot);

class Probe : public Component {
  TC_COMPONENT(Probe, Component)
  int hp = 10;
  // The defaults differ from what the full scene gives, such as hp 10 against 7 and speed 1
  // against 2.5, so a field the loader skipped would fail its check instead of matching by luck.
  float speed = 1;
  bool armed = false;
  std::string title;
  Side side = Side::Neutral;
  Vec2 offset;
  Color tint;
  std::vector<Drop> drops;
  Ref<SceneObject> target;
  Ref<Probe> partner;
  AssetRef<ObjectTemplate> spawn;
  AssetRef<Loot> loot;
  // Left out of Describe on purpose of the check: it is a result written by Created, not content,
  // so it appears neither in the JSON nor among the described fields.
  bool createdSawPartner = false;

  // The strings are the JSON keys, and they also end the places in messages, as in
  // /objects/0/components/0/hp. Renaming one here breaks both the JSON in these tests and the
  // expected texts.
  template <class D>
  static void Describe(D& d) {
    d.Field("hp", &Probe::hp);
    d.Field("speed", &Probe::speed);
    d.Field("armed", &Probe::armed);
    d.Field("title", &Probe::title);
    d.Field("side", &Probe::side);
    d.Field("offset", &Probe::offset);
    d.Field("tint", &Probe::tint);
    d.Field("drops", &Probe::drops);
    d.Field("target", &Probe::target);
    d.Field("partner", &Probe::partner);
    d.Field("spawn", &Probe::spawn);
    d.Field("loot", &Probe::loot);
  }
  // Takes a snapshot at the moment Created runs, because a check after the load could not tell
  // whether partner was bound before or after it. A handle that is not null counts too, even if
  // the reference itself tests false.
  void Created() override { createdSawPartner = static_cast<bool>(partner) || !partner.handle().IsNull(); }
};
TC_REGISTER_COMPONENT(Probe);

// Notes when its component is created and when its first frame comes, by object path.
class Witness : public Component {
  TC_COMPONENT(Witness, Component)
  static std::vector<std::string>& Seen() {
    // A local static lives for the whole process, so lines from earlier builds and tests stay in
    // it until someone clears it. Code that compares the list has to clear it just before the
    // build.
    static std::vector<std::string> seen;
    return seen;
  }
  void Created() override { Seen().push_back("created " + object().Path()); }
  void FirstFrame() override { Seen().push_back("first frame " + object().Path()); }
};
TC_REGISTER_COMPONENT(Witness);

namespace {

namespace fs = std::filesystem;

class LoaderTest : public ::testing::Test {
 protected:
  // Runs before each test body and leaves a small valid content folder, so a test writes just the
  // files it is about and calls Use when they are in place.
  void SetUp() override {
    Time::Reset();
    // The process id keeps parallel runs apart and the test name keeps tests of one run apart. For
    // a parameterized test the name includes a slash and the case name, so this is then a nested
    // path.
    dir_ = fs::temp_directory_path() / ("tc-loader-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left under the same name by an earlier run would otherwise be loaded and checked as
    // part of this test's content.
    fs::remove_all(dir_);
    // The folders must exist before Write, since an ofstream does not create missing directories.
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    fs::create_directories(dir_ / "data");
    // The position in this list is the layer number: Enemy is second, hence layer 1 in the test
    // that loads it.
    Write("project.json", R"({"layers": ["Default", "Enemy"]})");
    Write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Probe", "hp": 3}]})");
    Write("data/loot.json", R"({"type": "Loot", "drops": [{"item": "coin", "weight": 5}, {"item": "gem"}]})");
  }
  void TearDown() override {
    Content::ClearReported();
    fs::remove_all(dir_);
  }
  void Write(const std::string& rel, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next one can read the file. Opening it also truncates, which lets tests replace a file by
    // writing it again.
    std::ofstream(dir_ / rel) << text;
  }
  void Use() {
    // The root comes first because the project settings are read from the folder it names, and
    // scenes in turn need the layer names from those settings.
    Content::SetRoot(dir_.string());
    Content::LoadProjectSettings();
  }
  fs::path dir_;
};

TEST_F(LoaderTest, EveryFieldKindLoads) {
  // A's fields name B, its own child, and C, a later object; both stand further down in the file.
  // The references can therefore be bound only once those objects exist. C points back at A, which
  // closes a cycle.
  Write("scenes/Good.json", R"({
    // comments are allowed
    "name": "Good",
    "objects": [
      {"name": "A", "layer": "Enemy", "position": [1, 2], "rotation": 45, "scale": [2, 2],
       "components": [{"type": "Probe", "hp": 7, "speed": 2.5, "armed": true, "title": "boss",
                       "side": "Enemy", "offset": [0.5, -1], "tint": "#ff8000",
                       "drops": [{"item": "coin", "weight": 3}], "target": "B",
                       "partner": "/C:Probe", "spawn": "crate", "loot": "loot"}],
       "children": [{"name": "B"}]},
      {"name": "C", "components": [{"type": "Probe", "partner": "/A"}]},
      {"template": "crate", "name": "Crate2", "position": [5, 0], "set": {"Probe.hp": 9}}
    ]})");
  Use();
  LogCapture log;
  World world;
  // A failed load has to end the test here, because the lines below follow pointers into the
  // loaded scene.
  ASSERT_TRUE(LoadScene(world, "Good"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  SceneObject* a = world.FindPath("/A");
  ASSERT_NE(a, nullptr);
  auto* p = a->GetComponent<Probe>();
  EXPECT_EQ(p->hp, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->armed);
  EXPECT_EQ(p->title, "boss");
  EXPECT_EQ(p->side, Side::Enemy);
  EXPECT_EQ(p->offset, (Vec2{0.5f, -1}));
  // The tint is #ff8000, whose middle pair is hexadecimal 80, or 128 of 255, about 0.502.
  EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255.0f);
  ASSERT_EQ(p->drops.size(), 1u);
  EXPECT_EQ(p->drops[0].weight, 3);
  // A plain name such as B is looked up beneath the object that holds the reference, while a
  // leading slash starts from the top of the scene, as in /C:Probe.
  EXPECT_EQ(p->target.Get(), a->Find("B"));
  EXPECT_EQ(p->partner.Get(), world.FindPath("/C")->GetComponent<Probe>());
  EXPECT_TRUE(p->createdSawPartner) << "references resolve before Created";
  ASSERT_TRUE(p->spawn);
  ASSERT_TRUE(p->loot);
  EXPECT_EQ(p->loot->drops.size(), 2u);
  EXPECT_EQ(a->layer, 1);
  EXPECT_NEAR(a->rotation(), 45, 1e-4);
  EXPECT_EQ(world.FindPath("/C")->GetComponent<Probe>()->partner.Get(), p) << "a component found by object path";
  // The crate template says 3 and the scene's "set" entry says 9, so the override wins for this
  // placement.
  EXPECT_EQ(world.FindPath("/Crate2")->GetComponent<Probe>()->hp, 9);
  // Instantiating the same template afterwards gives hp 3 again, which shows that the 9 went to
  // the placed copy and not into the shared template.
  SceneObject* copy = Instantiate(p->spawn, {3, 4, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(copy->GetComponent<Probe>()->hp, 3);
}

struct BadCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  // A std::string rather than a literal pointer, because some rows are put together at run time
  // with names of 5000 characters.
  std::string object;  // JSON of one object in a scene
  const char* expected;  // fragment of the message after "file: "
};

class BadData : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// The bad object is placed first, so its place starts with /objects/0, and a good object follows
// it. Finding Survivor with its hp of 4 proves that the loader went on past the error.
TEST_P(BadData, IsReportedWithFileAndPlaceAndDoesNotStopTheLoad) {
  const BadCase& c = GetParam();
  Write("scenes/Bad.json", std::string(R"({"name": "Bad", "objects": [)") + c.object +
                               R"(, {"name": "Survivor", "components": [{"type": "Probe", "hp": 4}]}]})");
  Use();
  LogCapture log;
  World world;
  // The return value is left unchecked: what counts here is the message and the survivor.
  LoadScene(world, "Bad");
  std::string file = (dir_ / "scenes/Bad.json").string();
  // The file name and the expected fragment are looked for separately, so a row may leave out the
  // place and give just the telling part of the message, as UnknownEnumValue does.
  ASSERT_TRUE(log.Contains(LogLevel::Error, file + ": ")) << c.name << "\n" << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.name << "\n" << log.Text();
  SceneObject* survivor = world.FindPath("/Survivor");
  ASSERT_NE(survivor, nullptr) << c.name << ": the rest of the scene still loads";
  EXPECT_EQ(survivor->GetComponent<Probe>()->hp, 4);
}

// The number rows hold values that are valid JSON, so it is the field that has to refuse them.
// 4294967297 is 2 to the 32nd plus 1 and would wrap to 1 in a 32-bit int; 18446744073709551615
// does not even fit a signed 64-bit integer; -1e39 is an ordinary double but lies past the largest
// float, about 3.4e38. The rows with long names match just the first three letters of the name.
INSTANTIATE_TEST_SUITE_P(
    Table, BadData,
    ::testing::Values(
        BadCase{"WrongType", R"({"name": "X", "components": [{"type": "Probe", "hp": "ten"}]})",
                "/objects/0/components/0/hp: expected a whole number, got a string"},
        BadCase{"FloatForInt", R"({"name": "X", "components": [{"type": "Probe", "hp": 1.5}]})",
                "/objects/0/components/0/hp: expected a whole number"},
        BadCase{"UnknownField", R"({"name": "X", "components": [{"type": "Probe", "hq": 1}]})",
                "/objects/0/components/0/hq: unknown field 'hq' of Probe"},
        BadCase{"UnknownEnumValue", R"({"name": "X", "components": [{"type": "Probe", "side": "Ally"}]})",
                "unknown Side value 'Ally' (expected one of Player, Enemy, Neutral)"},
        BadCase{"DanglingReference", R"({"name": "X", "components": [{"type": "Probe", "target": "Nope"}]})",
                "/objects/0/components/0/target: dangling reference 'Nope'"},
        BadCase{"ReferenceToWrongComponent",
                R"({"name": "X", "components": [{"type": "Probe", "partner": "/Survivor/Inner:Probe"}]})",
                "dangling reference '/Survivor/Inner:Probe'"},
        BadCase{"MissingTemplate", R"({"template": "nothing-here"})", "/objects/0/template: missing template 'nothing-here'"},
        BadCase{"MissingAsset", R"({"name": "X", "components": [{"type": "Probe", "spawn": "ghost"}]})",
                "/objects/0/components/0/spawn: missing template 'ghost'"},
        BadCase{"UnknownComponent", R"({"name": "X", "components": [{"type": "Teleporter"}]})",
                "/objects/0/components/0/type: unknown component type 'Teleporter'"},
        BadCase{"UnknownLayer", R"({"name": "X", "layer": "Lava"})", "/objects/0/layer: unknown layer 'Lava'"},
        BadCase{"BadVector", R"({"name": "X", "position": [1, "two"]})", "/objects/0/position: expected"},
        BadCase{"BadRecordInList",
                R"({"name": "X", "components": [{"type": "Probe", "drops": [{"item": 3}]}]})",
                "/objects/0/components/0/drops/0/item: expected a string"},
        BadCase{"BadOverride", R"({"template": "crate", "set": {"Probe.nope": 1}})", "/objects/0/set/Probe.nope"},
        // Numbers that do not fit their field are refused, never wrapped or made infinite.
        BadCase{"WholeNumberTooLarge", R"({"name": "X", "components": [{"type": "Probe", "hp": 4294967297}]})",
                "/objects/0/components/0/hp: expected a whole number from -2147483648 to 2147483647, got 4294967297"},
        BadCase{"WholeNumberTooSmall", R"({"name": "X", "components": [{"type": "Probe", "hp": -9223372036854775807}]})",
                "/objects/0/components/0/hp: expected a whole number from"},
        BadCase{"NumberPastAFloat", R"({"name": "X", "components": [{"type": "Probe", "speed": 1e300}]})",
                "/objects/0/components/0/speed: number out of range: 1e+300"},
        BadCase{"VectorPastAFloat", R"({"name": "X", "position": [1, -1e39]})", "/objects/0/position: expected"},
        BadCase{"RecordFieldTooLarge",
                R"({"name": "X", "components": [{"type": "Probe", "drops": [{"item": "a", "weight": 18446744073709551615}]}]})",
                "/objects/0/components/0/drops/0/weight: expected a whole number from"},
        // A name past the system's file-name limit is a missing file, not a filesystem exception.
        BadCase{"TemplateNameTooLong", R"({"template": ")" + std::string(5000, 't') + R"("})",
                "/objects/0/template: missing template 'ttt"},
        BadCase{"AssetNameTooLong",
                R"({"name": "X", "components": [{"type": "Probe", "loot": ")" + std::string(5000, 'l') + R"("}]})",
                "/objects/0/components/0/loot: missing data 'lll"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// The reference sits two templates deep and points out of both, at a scene object that is listed
// after the group. Binding it while the group is being built would find nothing, so it has to wait
// for the whole scene.
TEST_F(LoaderTest, PlacedTemplatesReferToSceneObjectsMadeAfterThem) {
  Write("templates/follower.json", R"({"name": "Follower", "components": [{"type": "Probe", "target": "/Leader"}]})");
  Write("templates/group.json", R"({"name": "Group", "children": [{"template": "follower"}]})");
  Write("scenes/Order.json", R"({"name": "Order", "objects": [{"template": "group"}, {"name": "Leader"}]})");
  Use();
  LogCapture log;
  World world;
  ASSERT_TRUE(LoadScene(world, "Order"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  auto* p = world.FindPath("/Group/Follower")->GetComponent<Probe>();
  EXPECT_EQ(p->target.Get(), world.FindPath("/Leader"));
  // Checked on its own, the template may name scene objects; a bad path inside it still counts.
  Write("templates/selfref.json", R"({"name": "Self", "components": [{"type": "Probe", "target": "/Self/Missing"}]})");
  Use();
  // The check looks at follower.json and selfref.json as files of their own, with no scene around
  // them. /Leader might be supplied by some scene and is let through, whereas /Self/Missing starts
  // at the template's own root, so the template alone shows that it is wrong.
  auto problems = CheckAllContent();
  bool selfReported = false, leaderReported = false;
  for (auto& pr : problems) {
    selfReported |= pr.find("selfref.json") != std::string::npos;
    leaderReported |= pr.find("/Leader") != std::string::npos;
  }
  EXPECT_TRUE(selfReported);
  EXPECT_FALSE(leaderReported);
}

TEST_F(LoaderTest, MalformedJsonNamesLineAndColumnAndLoadsNothing) {
  Write("scenes/Broken.json", "{\"name\": \"Broken\",\n \"objects\": [ {\"name\": \"A\",, } ]}");
  Use();
  LogCapture log;
  World world;
  EXPECT_FALSE(LoadScene(world, "Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json: /: malformed JSON at line 2")) << log.Text();
  // A bad field costs just its own place, but broken syntax leaves no objects at all, not even A,
  // which opens before the error.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// Files the parser cannot take in whole: each is one message with file, line and column, and
// the content check lists it.
struct UnreadableCase {
  const char* name;
  std::string text;
  // Has to match from the text right after "file: /: ", since the test joins the two into one
  // fragment.
  const char* expected;
};

// Nested(2) gives [[]]. The parentheses matter: with braces, std::string would take the count and
// the bracket as two characters.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class UnreadableScene : public LoaderTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A stricter check than the one for bad fields: file, root place and message must stand together
// in one line. The same text must then turn up in the content check, which does not go through
// LoadScene here.
TEST_P(UnreadableScene, IsOneMessageWithFileAndPlace) {
  Write("scenes/U.json", GetParam().text);
  Use();
  LogCapture log;
  World world;
  EXPECT_FALSE(LoadScene(world, "U"));
  std::string file = (dir_ / "scenes/U.json").string();
  EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": /: " + GetParam().expected)) << log.Text();
  EXPECT_EQ(world.ObjectCount(), 0u);
  auto problems = CheckAllContent();
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                          [&](const std::string& p) { return p.find(GetParam().expected) != std::string::npos; }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableScene,
    ::testing::Values(
        UnreadableCase{"NumberPastADouble",
                       "{\"name\": \"U\",\n \"objects\": [{\"name\": \"X\", \"position\": [1e999, 0]}]}",
                       "number out of range at line 2, column 41: number overflow parsing '1e999'"},
        UnreadableCase{"NestedAMillionDeep", "{\"name\": \"U\", \"objects\": " + Nested(1000000) + "}",
                       "nested deeper than 64 levels at line 1, column 89"},
        // Brackets inside strings and comments are not nesting.
        UnreadableCase{"NestedPastTheLimitAfterAComment",
                       "// [[[[\n{\"name\": \"[[[[\", \"objects\": " + Nested(100) + "}",
                       "nested deeper than 64 levels at line 2, column 92"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.name); });

// Holds the accepted side of the limit: one more list would make level 65, which the cases above
// refuse. The lists sit under "comment", a key that an object may carry without an error.
TEST_F(LoaderTest, NestingUpToTheLimitLoads) {
  // The scene, its list of objects, one object and 61 levels of lists in its comment: 64 in all.
  Write("scenes/Deep.json", "{\"name\": \"Deep\", \"objects\": [{\"name\": \"A\", \"comment\": " + Nested(61) + "}]}");
  Use();
  LogCapture log;
  World world;
  EXPECT_TRUE(LoadScene(world, "Deep"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  EXPECT_NE(world.FindPath("/A"), nullptr);
}

TEST_F(LoaderTest, UnknownSceneIsAnErrorNotACrash) {
  Use();
  LogCapture log;
  World world;
  EXPECT_FALSE(LoadScene(world, "Atlantis"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named 'Atlantis'"));
}

TEST_F(LoaderTest, ContentCheckListsEveryProblemOfEveryFile) {
  Write("templates/broken.json", R"({"name": "B", "components": [{"type": "Probe", "hp": false}]})");
  Write("data/badloot.json", R"({"type": "Loot", "drops": 5})");
  Write("data/notype.json", R"({"drops": []})");
  Write("scenes/S.json", R"({"name": "S", "objects": [{"template": "missing"}]})");
  Use();
  auto problems = CheckAllContent();
  // Looks for a fragment in the whole list, because the order of the problems and the folder in
  // front of each file name are not part of what is tested.
  auto has = [&](const std::string& fragment) {
    for (auto& p : problems)
      if (p.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("broken.json: /components/0/hp: expected a whole number"));
  EXPECT_TRUE(has("badloot.json: /drops: expected a list"));
  // The place is the root, since a missing "type" concerns the whole document and no single field.
  EXPECT_TRUE(has("notype.json: /: expected an object with a \"type\""));
  EXPECT_TRUE(has("S.json: /objects/0/template: missing template 'missing'"));
  EXPECT_FALSE(has("crate.json")) << "good files report nothing";
}

// The template can be found although it contains itself; the endless nesting shows up when
// Instantiate starts to expand its children, and a depth limit has to end it there.
TEST_F(LoaderTest, ATemplateThatContainsItselfIsStopped) {
  Write("templates/loop.json", R"({"name": "L", "children": [{"template": "loop"}]})");
  Use();
  LogCapture log;
  World world;
  auto* t = Assets::Find<ObjectTemplate>("loop");
  ASSERT_NE(t, nullptr);
  Instantiate(*t, {0, 0, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "templates nest too deep")) << log.Text();
}

// Every object key and field kind, references up, down and across, a disabled component, an
// inactive child, placed templates renamed, moved, rescaled and overridden.
TEST_F(LoaderTest, ACopyBuiltFromThePreparedTemplateEqualsOneBuiltFromItsJson) {
  // The Probe starts disabled and aims at its parent. The rig places this template twice: Left
  // overrides hp and the enabled flag, while the second keeps the template's name and stays
  // disabled, so a setting that leaked from one placement to the other would show.
  Write("templates/part.json", R"({"name": "Part", "layer": "Enemy", "tag": "Bit", "scale": [2, 3],
    "components": [{"type": "Witness"}, {"type": "Probe", "hp": 4, "target": "..", "enabled": false}]})");
  Write("templates/rig.json", R"({"name": "Rig", "position": [1, 2], "rotation": 30, "scale": [1, 1, 0.5],
    "components": [{"type": "Probe", "hp": 7, "speed": 2.5, "armed": true, "title": "boss", "side": "Enemy",
                    "offset": [0.5, -1], "tint": "#ff8000", "drops": [{"item": "coin", "weight": 3}],
                    "target": "Arm/Hand", "partner": "Arm:Probe", "spawn": "crate", "loot": "loot"},
                   {"type": "Witness"}],
    "children": [
      {"name": "Arm", "position": [0.5, 0], "components": [{"type": "Probe", "partner": "..:Probe"}, {"type": "Witness"}],
       "children": [{"name": "Hand", "active": false, "components": [{"type": "Witness"}]}]},
      {"template": "part", "name": "Left", "position": [-1, 0], "set": {"Probe.hp": 9, "Probe.enabled": true}},
      {"template": "part", "scale": [0.5, 0.5]}]})");
  Use();
  LogCapture log;
  World world;
  auto* rig = Assets::Find<ObjectTemplate>("rig");
  ASSERT_NE(rig, nullptr);
  // Builds one copy under a holder of its own and returns everything worth comparing as text: the
  // dumped tree, then the lifecycle calls in the order they came. The frame is run before the dump
  // so that the first-frame calls are in the list.
  auto build = [&](const char* holderName) {
    SceneObject* holder = world.CreateObject(holderName);
    // The list is shared by all builds, so without this the second text would also hold the calls
    // of the first.
    Witness::Seen().clear();
    SceneObject* copy = Instantiate(*rig, {3, 4, 0}, 0, holder);
    world.RunFrame(1.0f / 60);
    std::string seen;
    // The line is a copy because it is edited. The holder's path is cut so that builds under
    // different holders compare: "created /HolderOne/Rig" becomes "created ~/Rig". The copies sit
    // below the holder, so the path is expected in each line; if it were absent, replace would
    // throw.
    for (std::string line : Witness::Seen()) seen += line.replace(line.find(holder->Path()), holder->Path().size(), "~") + "\n";
    return copy ? DumpTree(*copy, *holder) + seen : std::string("nothing built");
  };
  // With plans off, this build is the reference that the three others are measured against.
  Content::SetBuildPlans(false);
  const std::string fromJson = build("HolderOne");
  Content::SetBuildPlans(true);
  const std::string firstBuild = build("HolderTwo");  // the rig and the first part from JSON
  // Read after the second build, which may already have used a prepared part for the second
  // placement; only the third build should be counted below.
  const size_t plannedBefore = Content::PlannedBuilds();
  const std::string fromPlan = build("HolderThree");  // loads the plain fields and keeps them
  EXPECT_EQ(Content::PlannedBuilds(), plannedBefore + 3) << "the rig and both parts from their prepared forms";
  const std::string fromKept = build("HolderFour");  // copies the kept fields
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
  // Keeps the comparisons meaningful: four builds that had all failed would also give equal texts.
  EXPECT_NE(fromJson.find("created"), std::string::npos);
  EXPECT_NE(fromJson.find("first frame"), std::string::npos);
  EXPECT_EQ(firstBuild, fromJson);
  EXPECT_EQ(fromPlan, fromJson);
  EXPECT_EQ(fromKept, fromJson);
}

// Kept field values hold asset pointers: once the assets they point at may be gone, a copy finds
// its assets again, as a copy built from the JSON does.
TEST_F(LoaderTest, AKeptFieldFindsItsAssetAgainOnceTheAssetsChange) {
  // Mixes two asset references with a plain title and a list, so the test can tell fields that
  // must be looked up again from fields that may simply be copied.
  Write("templates/chest.json", R"({"name": "Chest", "components": [{"type": "Probe", "loot": "loot", "spawn": "crate",
    "drops": [{"item": "key"}], "title": "chest"}]})");
  Use();
  World world;
  auto* chest = Assets::Find<ObjectTemplate>("chest");
  ASSERT_NE(chest, nullptr);
  auto build = [&] {
    SceneObject* copy = Instantiate(*chest, {0, 0, 0});
    return copy ? copy->GetComponent<Probe>() : nullptr;
  };
  for (int i = 0; i < 3; ++i) build();  // from the JSON, from the prepared form, from kept values
  Loot* firstLoot = Assets::Find<Loot>("loot");
  Probe* kept = build();
  ASSERT_NE(kept, nullptr);
  // Nothing has changed yet, so a copy from kept values must point at the very asset that Find
  // returns.
  EXPECT_EQ(kept->loot.Get(), firstLoot);
  EXPECT_EQ(kept->drops.size(), 1u);

  Loot other;
  other.assetName = "loot";
  // Replaces the source of "data" assets alone. It hands out the address of a local object for
  // "loot" and null for any other name, so a pointer kept from before the change is easy to tell
  // from a fresh one.
  Assets::SetProvider("data", [&](std::string_view name, std::string*) -> Asset* { return name == "loot" ? &other : nullptr; });
  Content::SetBuildPlans(false);
  Probe* fromJson = build();
  Content::SetBuildPlans(true);
  // Two builds follow with plans on: the first must drop the outdated pointer, and the second must
  // not bring it back from whatever values were kept.
  Probe* afterChange = build();
  Probe* keptAgain = build();
  ASSERT_NE(fromJson, nullptr);
  ASSERT_NE(afterChange, nullptr);
  ASSERT_NE(keptAgain, nullptr);
  EXPECT_EQ(fromJson->loot.Get(), &other);
  EXPECT_EQ(afterChange->loot.Get(), &other);
  EXPECT_EQ(keptAgain->loot.Get(), &other);
  // Templates come from a provider that was not replaced, so spawn must still resolve to the same
  // crate.
  EXPECT_EQ(keptAgain->spawn.Get(), Assets::Find<ObjectTemplate>("crate"));
  EXPECT_EQ(keptAgain->title, "chest");
  // The provider installed above refers to the local Loot, so it has to be replaced before that
  // object goes out of scope.
  Use();  // the content folder's own providers again
}

// A reference left dangling names the same file and place whichever way its copy was built.
TEST_F(LoaderTest, ADanglingReferenceInAPreparedTemplateNamesItsPlace) {
  Write("templates/stray.json", R"({"name": "Stray", "components": [{"type": "Probe", "hp": 2, "target": "Nope"}]})");
  Write("scenes/Strays.json", R"({"name": "Strays", "objects": [{"template": "stray"}, {"template": "stray"},
                                                                {"template": "stray"}]})");
  Use();
  LogCapture log;
  World world;
  const size_t plannedBefore = Content::PlannedBuilds();
  ASSERT_TRUE(LoadScene(world, "Strays"));
  // Three copies are placed: the first is built from the JSON and the next two from the prepared
  // form, hence 2 more.
  EXPECT_EQ(Content::PlannedBuilds(), plannedBefore + 2);
  int dangling = 0;
  // Adds 1 for each matching line. The place is in stray.json, where the bad reference is written,
  // and not in the scene that placed the template; one line per copy makes 3.
  for (const LogLine& line : log.lines())
    dangling += line.text.find("stray.json: /components/0/target: dangling reference 'Nope'") != std::string::npos;
  EXPECT_EQ(dangling, 3) << log.Text();
}

// Scenes are parsed once and kept; an edit to the file (here one that keeps its size) is read.
TEST_F(LoaderTest, ASceneFileChangedOnDiskIsReadAgain) {
  // Makes texts that differ in a single digit, so a file rewritten with another one-digit hp has
  // exactly the same size.
  auto scene = [](const std::string& hp) {
    return R"({"name": "Edit", "objects": [{"name": "A", "components": [{"type": "Probe", "hp": )" + hp + "}]}]}";
  };
  Write("scenes/Edit.json", scene("3"));
  Use();
  LogCapture log;
  World world;
  world.SetSceneLoader(LoadScene);
  // Looks A up afresh on each call, because a reload replaces the objects and an old pointer must
  // not be used. -1 stands for a missing object or component and cannot be mistaken for the values
  // written here.
  auto hp = [&] {
    SceneObject* a = world.FindPath("/A");
    return a && a->GetComponent<Probe>() ? a->GetComponent<Probe>()->hp : -1;
  };
  ASSERT_TRUE(world.LoadSceneNow("Edit"));
  EXPECT_EQ(hp(), 3);
  ASSERT_TRUE(world.LoadSceneNow("Edit"));
  EXPECT_EQ(hp(), 3) << "loaded again unchanged";
  Write("scenes/Edit.json", scene("4"));
  ASSERT_TRUE(world.LoadSceneNow("Edit"));
  EXPECT_EQ(hp(), 4);
  // The list and the object are left open, so the edited file no longer parses. The scene kept
  // from the earlier load must not be used in its place.
  Write("scenes/Edit.json", R"({"name": "Edit", "objects": [)");
  EXPECT_FALSE(world.LoadSceneNow("Edit"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Edit.json: /: malformed JSON")) << log.Text();
  // A failed load does not bring the earlier scene back: its A is gone.
  EXPECT_EQ(world.FindPath("/A"), nullptr);
  // A file that failed once has to be read again after it is mended, so the failure must not be
  // remembered.
  Write("scenes/Edit.json", scene("5"));
  ASSERT_TRUE(world.LoadSceneNow("Edit"));
  EXPECT_EQ(hp(), 5);
  // The single error is the one from the broken text; the loads before and after it must be
  // silent.
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
}

}  // namespace
}  // namespace tc::test
