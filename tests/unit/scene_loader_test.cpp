#include "platform/scene_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/register_components.hpp"
#include "platform/registry.hpp"
#include "platform/type_builder.hpp"
#include "support/test_components.hpp"

namespace wr {
namespace {

// A field of every list kind, which none of the test components has.
class lists : public Component {
public:
    static constexpr std::string_view typeName = "lists";
    static void describe(TypeBuilder<lists>& type) {
        type.field("counts", &lists::counts)
            .field("weights", &lists::weights)
            .field("targets", &lists::targets)
            .field("kinds", &lists::kinds)
            .state("seen", &lists::seen);
    }

    std::vector<std::int32_t> counts;
    std::vector<float> weights;
    std::vector<Object> targets;
    std::vector<Template> kinds;
    std::int32_t seen = 0;
};

const ComponentRegistry& testRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerTestComponents(r);
        r.add<lists>();
        return r;
    }();
    return registry;
}

// A scene file holding `objects` (the inside of its "objects" list).
DataText scene(std::string objects, std::string source = "scenes/bad.json", int index = 0) {
    return {std::move(source), R"({"scene": )" + std::to_string(index) + R"(, "objects": [)" + objects + "]}"};
}

DataText templ(std::string source, std::string objects) {
    return {std::move(source), R"({"objects": [)" + objects + "]}"};
}

const DataText kBlob = templ("templates/blob.json", R"({"name": "Blob"})");

// ---------------------------------------------------------------------------------------
// Bad data: one line that begins with the file at fault and holds every fragment listed.

struct BadCase {
    const char* name;
    std::vector<DataText> scenes;
    std::vector<DataText> templates;
    std::string file;  // the message begins with it
    std::vector<std::string> fragments;
};

std::vector<BadCase> badCases() {
    const std::string s = "scenes/bad.json";
    const std::string probeA = R"({"name": "A", "components": [{"type": "probe"}]})";
    return {
        {"not_json", {{s, R"({"scene": 0, "objects": [)"}}, {}, s, {"not valid JSON"}},
        {"top_is_not_an_object", {{s, "[0]"}}, {}, s, {"expected a JSON object"}},
        {"missing_scene_index", {{s, R"({"objects": []})"}}, {}, s, {"\"scene\"", "scene index"}},
        {"scene_index_not_an_integer", {{s, R"({"scene": "one", "objects": []})"}}, {}, s, {"scene", "expected an integer"}},
        {"duplicate_scene_index",
         {scene("", "scenes/first.json", 3), scene("", "scenes/second.json", 3)}, {},
         "scenes/second.json", {"scene 3", "scenes/first.json"}},
        {"unknown_top_level_key", {{s, R"({"scene": 0, "objects": [], "gravty": [0, 1]})"}}, {}, s,
         {"unknown key \"gravty\"", "gravity"}},
        {"objects_missing", {{s, R"({"scene": 0})"}}, {}, s, {"\"objects\""}},
        {"object_without_name", {scene(R"({"name": "A"}, {"tag": "x"})")}, {}, s, {"objects[1]", "\"name\""}},
        {"object_with_empty_name", {scene(R"({"name": ""})")}, {}, s, {"objects[0]", "non-empty \"name\""}},
        {"unknown_object_key", {scene(R"({"name": "A", "colour": "red"})")}, {}, s,
         {"object \"A\"", "unknown key \"colour\""}},
        {"parent_after_child", {scene(R"({"name": "Kid", "parent": "Mum"}, {"name": "Mum"})")}, {}, s,
         {"object \"Kid\"", "parent", "before"}},
        {"parent_is_itself", {scene(R"({"name": "Kid", "parent": "Kid"})")}, {}, s, {"object \"Kid\"", "parent", "before"}},
        {"parent_names_no_object", {scene(R"({"name": "Kid", "parent": "Nobody"})")}, {}, s,
         {"object \"Kid\"", "parent", "no object named \"Nobody\""}},
        {"position_of_four_numbers", {scene(R"({"name": "A", "position": [1, 2, 3, 4]})")}, {}, s,
         {"object \"A\"", "position", "[x, y] or [x, y, z]"}},
        {"unknown_component_type", {scene(R"({"name": "A", "components": [{"type": "wizard"}]})")}, {}, s,
         {"object \"A\"", "component \"wizard\"", "unknown component type"}},
        {"component_without_type", {scene(R"({"name": "A", "components": [{"ticks": true}]})")}, {}, s,
         {"object \"A\"", "\"type\""}},
        {"unknown_field", {scene(R"({"name": "A", "components": [{"type": "probe", "tick": true}]})")}, {}, s,
         {"object \"A\"", "component \"probe\"", "field \"tick\"", "no such field"}},
        {"field_is_state", {scene(R"({"name": "A", "components": [{"type": "probe", "tickCount": 3}]})")}, {}, s,
         {"object \"A\"", "component \"probe\"", "field \"tickCount\"", "state"}},
        {"int_given_fraction", {scene(R"({"name": "L", "components": [{"type": "loader", "scene": 1.5}]})")}, {}, s,
         {"object \"L\"", "component \"loader\"", "field \"scene\"", "expected an integer", "1.5"}},
        {"int_above_32_bits", {scene(R"({"name": "L", "components": [{"type": "loader", "scene": 2147483648}]})")}, {}, s,
         {"object \"L\"", "field \"scene\"", "expected a 32-bit integer", "2147483648"}},
        {"int_below_32_bits", {scene(R"({"name": "L", "components": [{"type": "loader", "scene": -2147483649}]})")}, {}, s,
         {"object \"L\"", "field \"scene\"", "expected a 32-bit integer"}},
        {"float_given_string", {scene(R"({"name": "T", "components": [{"type": "taskstarter", "wait": "soon"}]})")}, {}, s,
         {"object \"T\"", "component \"taskstarter\"", "field \"wait\"", "expected a number", "\"soon\""}},
        {"float_beyond_float_range", {scene(R"({"name": "T", "components": [{"type": "taskstarter", "wait": 1e39}]})")}, {}, s,
         {"object \"T\"", "field \"wait\"", "float range"}},
        {"bool_given_number", {scene(R"({"name": "A", "components": [{"type": "probe", "ticks": 1}]})")}, {}, s,
         {"object \"A\"", "component \"probe\"", "field \"ticks\"", "expected true or false"}},
        {"string_given_number", {scene(R"({"name": "L", "components": [{"type": "loader", "go": 5}]})")}, {}, s,
         {"object \"L\"", "field \"go\"", "expected a string"}},
        {"point_of_three_numbers", {scene(R"({"name": "S", "components": [{"type": "spawner", "at": [1, 2, 3]}]})")}, {}, s,
         {"object \"S\"", "component \"spawner\"", "field \"at\"", "[x, y]"}},
        {"object_link_names_nothing",
         {scene(R"({"name": "K", "components": [{"type": "destroyer", "target": "Ghost"}]})")}, {}, s,
         {"object \"K\"", "component \"destroyer\"", "field \"target\"", "no object named \"Ghost\""}},
        {"object_link_ambiguous",
         {scene(R"({"name": "Twin"}, {"name": "Twin"}, {"name": "K", "components": [{"type": "destroyer", "target": "Twin"}]})")},
         {}, s, {"object \"K\"", "field \"target\"", "\"Twin\"", "several objects"}},
        {"object_link_not_a_name",
         {scene(R"({"name": "K", "components": [{"type": "destroyer", "target": 2}]})")}, {}, s,
         {"object \"K\"", "field \"target\"", "expected the name of an object"}},
        {"template_link_names_nothing",
         {scene(R"({"name": "S", "components": [{"type": "spawner", "what": "ghost"}]})")}, {kBlob}, s,
         {"object \"S\"", "component \"spawner\"", "field \"what\"", "no template named \"ghost\""}},
        {"int_list_given_number", {scene(R"({"name": "N", "components": [{"type": "lists", "counts": 3}]})")}, {}, s,
         {"object \"N\"", "component \"lists\"", "field \"counts\"", "expected a list of integers"}},
        {"int_list_bad_item", {scene(R"({"name": "N", "components": [{"type": "lists", "counts": [1, 2.5]}]})")}, {}, s,
         {"object \"N\"", "field \"counts\"[1]", "expected an integer"}},
        {"float_list_bad_item", {scene(R"({"name": "N", "components": [{"type": "lists", "weights": [0.5, "x"]}]})")}, {}, s,
         {"object \"N\"", "field \"weights\"[1]", "expected a number"}},
        {"object_list_given_name", {scene(R"({"name": "N", "components": [{"type": "lists", "targets": "N"}]})")}, {}, s,
         {"object \"N\"", "field \"targets\"", "expected a list of object names"}},
        {"object_list_bad_item", {scene(R"({"name": "N", "components": [{"type": "lists", "targets": ["N", "Ghost"]}]})")}, {}, s,
         {"object \"N\"", "field \"targets\"[1]", "no object named \"Ghost\""}},
        {"template_list_bad_item",
         {scene(R"({"name": "N", "components": [{"type": "lists", "kinds": ["blob", "ghost"]}]})")}, {kBlob}, s,
         {"object \"N\"", "field \"kinds\"[1]", "no template named \"ghost\""}},
        {"binding_malformed",
         {scene(probeA + R"(, {"name": "Btn", "button": {"onClick": ["A.probe/Poke"]}})")}, {}, s,
         {"object \"Btn\"", "button onClick", "\"Object/Component.action\"", "A.probe/Poke"}},
        {"binding_without_action",
         {scene(probeA + R"(, {"name": "Btn", "button": {"onClick": ["A/probe"]}})")}, {}, s,
         {"object \"Btn\"", "button onClick", "\"Object/Component.action\""}},
        {"binding_to_unknown_object",
         {scene(probeA + R"(, {"name": "Btn", "button": {"onClick": ["Ghost/probe.Poke"]}})")}, {}, s,
         {"object \"Btn\"", "button onClick", "no object named \"Ghost\""}},
        {"binding_to_missing_component",
         {scene(probeA + R"(, {"name": "Btn", "button": {"onClick": ["A/taskstarter.Start"]}})")}, {}, s,
         {"object \"Btn\"", "button onClick", "object \"A\" carries no \"taskstarter\""}},
        {"binding_to_unknown_action",
         {scene(probeA + R"(, {"name": "Btn", "button": {"onClick": ["A/probe.Prod"]}})")}, {}, s,
         {"object \"Btn\"", "button onClick", "\"probe\" has no button action \"Prod\""}},
        {"unknown_key_name", {scene(R"({"name": "Btn", "button": {"keys": ["Space", "F13"]}})")}, {}, s,
         {"object \"Btn\"", "keys", "unknown key \"F13\""}},
        {"collider_box_and_circle", {scene(R"({"name": "C", "colliders": [{"box": [1, 1], "circle": 0.5}]})")}, {}, s,
         {"object \"C\"", "collider", "exactly one"}},
        {"collider_without_shape", {scene(R"({"name": "C", "colliders": [{"trigger": true}]})")}, {}, s,
         {"object \"C\"", "collider", "exactly one"}},
        {"collider_box_of_zero_height", {scene(R"({"name": "C", "colliders": [{"box": [1, 0]}]})")}, {}, s,
         {"object \"C\"", "collider box", "positive"}},
        {"collider_negative_radius", {scene(R"({"name": "C", "colliders": [{"circle": -1}]})")}, {}, s,
         {"object \"C\"", "collider circle", "positive"}},
        {"body_type_unknown", {scene(R"({"name": "B", "body": {"type": "floaty"}})")}, {}, s,
         {"object \"B\"", "body type", "\"floaty\"", "\"dynamic\""}},
        {"animator_unknown_flag",
         {scene(R"({"name": "H", "animator": {"flags": ["lompat"], "states": [{"name": "fall", "when": {"jatuh": true}}]}})")},
         {}, s, {"object \"H\"", "animator state \"fall\"", "unknown flag \"jatuh\""}},
        {"template_second_object_without_parent",
         {}, {templ("templates/pair.json", R"({"name": "Top"}, {"name": "Loose"})")}, "templates/pair.json",
         {"object \"Loose\"", "must have a parent"}},
        {"template_first_object_with_parent",
         {}, {templ("templates/pair.json", R"({"name": "Top", "parent": "Top"}, {"name": "Under", "parent": "Top"})")},
         "templates/pair.json", {"object \"Top\"", "first object of a template", "no parent"}},
        {"template_without_objects", {}, {templ("templates/empty.json", "")}, "templates/empty.json",
         {"at least one object"}},
        {"template_bad_field_blames_template",
         {scene(R"({"name": "S", "components": [{"type": "spawner", "what": "pair"}]})")},
         {templ("templates/pair.json", R"({"name": "Top", "components": [{"type": "probe", "ticks": "yes"}]})")},
         "templates/pair.json", {"object \"Top\"", "component \"probe\"", "field \"ticks\"", "expected true or false"}},
        {"template_named_twice", {}, {kBlob, templ("more/blob.json", R"({"name": "Other"})")}, "more/blob.json",
         {"\"blob\"", "twice"}},
    };
}

// Test names and failure reports show the case by its name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneLoaderRejects : public testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderRejects, WithOneLineNamingWhereAndWhat) {
    const BadCase& c = GetParam();
    Catalog catalog;
    const LoadReport report = loadCatalogFromText(c.scenes, c.templates, testRegistry(), catalog);
    ASSERT_FALSE(report.ok);
    EXPECT_EQ(report.error.find('\n'), std::string::npos) << report.error;
    EXPECT_EQ(report.error.rfind(c.file + ": ", 0), 0u) << report.error;
    for (const auto& fragment : c.fragments) {
        EXPECT_NE(report.error.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in: " << report.error;
    }
}

INSTANTIATE_TEST_SUITE_P(BadData, SceneLoaderRejects, testing::ValuesIn(badCases()),
                         [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// Good data: what lands in the catalog.

std::size_t fieldPosition(const ComponentType& type, std::string_view name) {
    const FieldDesc* f = type.field(name);
    EXPECT_NE(f, nullptr) << type.name << " has no field " << name;
    return f ? static_cast<std::size_t>(f - type.fields.data()) : type.fields.size();
}

// The value scene data gave the field `name`; fails when it was given other than once.
template <class T>
T given(const ComponentDef& c, std::string_view name) {
    const std::size_t pos = fieldPosition(*c.type, name);
    const auto count = std::count_if(c.values.begin(), c.values.end(), [&](const auto& v) { return v.first == pos; });
    EXPECT_EQ(count, 1) << c.type->name << "." << name;
    for (const auto& [p, v] : c.values) {
        if (p != pos) continue;
        const T* x = std::get_if<T>(&v);
        EXPECT_NE(x, nullptr) << c.type->name << "." << name << " holds another kind of value";
        if (x) return *x;
    }
    return T{};
}

const ObjectDef& named(const TreeDef& tree, std::string_view name) {
    const auto it = std::find_if(tree.objects.begin(), tree.objects.end(), [&](const ObjectDef& o) { return o.name == name; });
    if (it == tree.objects.end()) {
        ADD_FAILURE() << "no object " << name << " in " << tree.source;
        return tree.objects.front();
    }
    return *it;
}

int indexOf(const TreeDef& tree, std::string_view name) {
    return static_cast<int>(&named(tree, name) - tree.objects.data());
}

class SceneLoaderGoodData : public testing::Test {
protected:
    void SetUp() override {
        // "nest" comes first and links to "blob": every template is known before any is read.
        const std::vector<DataText> templates = {
            templ("templates/nest.json", R"(
                {"name": "Nest", "components": [{"type": "spawner", "what": "blob"},
                                                {"type": "destroyer", "target": "Egg"}]},
                {"name": "Egg", "parent": "Nest"})"),
            templ("templates/blob.json", R"({"name": "Blob"}, {"name": "Eye", "parent": "Blob", "position": [0.5, 0.25]})"),
        };
        const std::vector<DataText> scenes = {{"scenes/world.json", R"({
            "scene": 4, "name": "world", "gravity": [0, -20],
            "objects": [
                {"name": "Egg"},
                {"name": "Root", "position": [1, 2, 3]},
                {"name": "Mid", "parent": "Root"},
                {"name": "Leaf", "parent": "Mid",
                 "components": [{"type": "destroyer", "target": "Root", "delay": 1.5}]},
                {"name": "Both", "components": [{"type": "probe", "ticks": true},
                                                {"type": "taskstarter", "wait": 0.25, "everyFrame": true}]},
                {"name": "Maker", "components": [{"type": "spawner", "what": "nest", "at": [3, -4]},
                                                 {"type": "spawner", "what": null},
                                                 {"type": "destroyer", "target": null}]},
                {"name": "Setup", "components": [{"type": "loader", "scene": -7, "scale": 0.5, "go": "now"},
                                                 {"type": "lists", "counts": [2147483647, -2147483648],
                                                  "weights": [0.5, 2], "targets": ["Leaf", "Egg"],
                                                  "kinds": ["blob", "nest"]}]},
                {"name": "Btn", "button": {"onClick": ["Both/taskstarter.Start", "Both/probe.Poke", "Maker/spawner.Spawn"],
                                           "interactable": false, "keys": ["Space", "Z"]}}
            ]})"}};
        const LoadReport report = loadCatalogFromText(scenes, templates, testRegistry(), catalog);
        ASSERT_TRUE(report.ok) << report.error;
        world = catalog.scene(4);
        nest = catalog.findTemplate("nest");
        blob = catalog.findTemplate("blob");
        ASSERT_NE(world, nullptr);
        ASSERT_NE(nest, nullptr);
        ASSERT_NE(blob, nullptr);
    }

    Catalog catalog;
    const SceneDef* world = nullptr;
    const TreeDef* nest = nullptr;
    const TreeDef* blob = nullptr;
};

TEST_F(SceneLoaderGoodData, SceneHeaderAndNestedParents) {
    EXPECT_EQ(world->index, 4);
    EXPECT_EQ(world->tree.name, "world");
    EXPECT_EQ(world->tree.source, "scenes/world.json");
    EXPECT_EQ(world->gravity, Vec2(0.0f, -20.0f));
    const TreeDef& t = world->tree;
    EXPECT_EQ(named(t, "Root").parent, -1);
    EXPECT_EQ(named(t, "Mid").parent, indexOf(t, "Root"));
    EXPECT_EQ(named(t, "Leaf").parent, indexOf(t, "Mid"));
    EXPECT_EQ(named(t, "Root").position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(named(*blob, "Eye").parent, 0);
    EXPECT_EQ(named(*blob, "Eye").position, Vec3(0.5f, 0.25f, 0.0f));
}

TEST_F(SceneLoaderGoodData, FieldValuesLandAtTheirFieldPositions) {
    const ObjectDef& setup = named(world->tree, "Setup");
    ASSERT_EQ(setup.components.size(), 2u);
    const ComponentDef& loaderSpec = setup.components[0];
    EXPECT_EQ(loaderSpec.type, testRegistry().find("loader"));
    EXPECT_EQ(loaderSpec.values.size(), 3u);
    EXPECT_EQ(given<std::int32_t>(loaderSpec, "scene"), -7);
    EXPECT_EQ(given<float>(loaderSpec, "scale"), 0.5f);
    EXPECT_EQ(given<std::string>(loaderSpec, "go"), "now");

    const ComponentDef& listSpec = setup.components[1];
    EXPECT_EQ(given<std::vector<std::int32_t>>(listSpec, "counts"), (std::vector<std::int32_t>{INT32_MAX, INT32_MIN}));
    EXPECT_EQ(given<std::vector<float>>(listSpec, "weights"), (std::vector<float>{0.5f, 2.0f}));

    // Only the fields the data names are set; the rest keep the component's defaults.
    const ObjectDef& both = named(world->tree, "Both");
    ASSERT_EQ(both.components.size(), 2u);
    EXPECT_EQ(both.components[0].values.size(), 1u);
    EXPECT_TRUE(given<bool>(both.components[0], "ticks"));
    EXPECT_EQ(both.components[1].values.size(), 2u);
    EXPECT_EQ(given<float>(both.components[1], "wait"), 0.25f);
    EXPECT_TRUE(given<bool>(both.components[1], "everyFrame"));
}

TEST_F(SceneLoaderGoodData, LinksResolveToPositionsAndTemplates) {
    const TreeDef& t = world->tree;
    EXPECT_EQ(given<ObjectLink>(named(t, "Leaf").components[0], "target"), ObjectLink{indexOf(t, "Root")});

    const ObjectDef& maker = named(t, "Maker");
    ASSERT_EQ(maker.components.size(), 3u);
    EXPECT_EQ(given<TemplateLink>(maker.components[0], "what"), TemplateLink{nest});
    EXPECT_EQ(given<Vec2>(maker.components[0], "at"), Vec2(3.0f, -4.0f));
    EXPECT_EQ(given<TemplateLink>(maker.components[1], "what"), TemplateLink{nullptr});
    EXPECT_EQ(given<ObjectLink>(maker.components[2], "target"), ObjectLink{-1});

    const ComponentDef& listSpec = named(t, "Setup").components[1];
    EXPECT_EQ(given<std::vector<ObjectLink>>(listSpec, "targets"),
              (std::vector<ObjectLink>{{indexOf(t, "Leaf")}, {indexOf(t, "Egg")}}));
    EXPECT_EQ(given<std::vector<TemplateLink>>(listSpec, "kinds"), (std::vector<TemplateLink>{{blob}, {nest}}));
}

TEST_F(SceneLoaderGoodData, TemplateLinksStayInsideTheTemplate) {
    EXPECT_EQ(nest->name, "nest");
    EXPECT_EQ(nest->source, "templates/nest.json");
    ASSERT_EQ(nest->objects.size(), 2u);
    const ObjectDef& root = nest->objects[0];
    ASSERT_EQ(root.components.size(), 2u);
    const TemplateLink inner = given<TemplateLink>(root.components[0], "what");
    EXPECT_EQ(inner.def, blob);
    // The scene has its own "Egg" at position 0; the template's link names its own at 1.
    EXPECT_EQ(given<ObjectLink>(root.components[1], "target"), ObjectLink{1});
    EXPECT_EQ(nest->objects[1].parent, 0);
}

TEST_F(SceneLoaderGoodData, ButtonBindingsCarryObjectSlotAndAction) {
    const TreeDef& t = world->tree;
    const ObjectDef& btn = named(t, "Btn");
    ASSERT_TRUE(btn.button.has_value());
    EXPECT_FALSE(btn.button->interactable);
    EXPECT_EQ(btn.button->keys, (std::vector<Key>{Key::Space, Key::Z}));

    struct Expected {
        const char* object;
        const char* type;
        std::size_t slot;
        const char* action;
    };
    const Expected expected[] = {
        {"Both", "taskstarter", 1, "Start"},
        {"Both", "probe", 0, "Poke"},
        {"Maker", "spawner", 0, "Spawn"},
    };
    ASSERT_EQ(btn.button->onClick.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(std::string(expected[i].object) + "/" + expected[i].type + "." + expected[i].action);
        const BindingDef& b = btn.button->onClick[i];
        const ComponentType* type = testRegistry().find(expected[i].type);
        EXPECT_EQ(b.object, indexOf(t, expected[i].object));
        EXPECT_EQ(b.type, type);
        EXPECT_EQ(b.componentSlot, expected[i].slot);
        EXPECT_EQ(b.action, type->action(expected[i].action));
    }
}

// ---------------------------------------------------------------------------------------
// The data folders that ship load whole with the registry they are run with.

std::size_t jsonFilesIn(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return 0;
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.path().extension() == ".json";
    return n;
}

TEST(SceneLoaderDataFolders, EverySceneAndTemplateLoads) {
    ComponentRegistry game;
    registerGameComponents(game);
    struct Folder {
        const char* dir;
        const ComponentRegistry& registry;
    };
    const Folder folders[] = {{WR_SOURCE_DATA_DIR, game}, {WR_TEST_DATA_DIR, testRegistry()}};
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.dir);
        Catalog catalog;
        const LoadReport report = loadCatalog(f.dir, f.registry, catalog);
        ASSERT_TRUE(report.ok) << report.error;
        const std::filesystem::path dir(f.dir);
        EXPECT_EQ(catalog.scenes.size(), jsonFilesIn(dir / "scenes"));
        EXPECT_EQ(catalog.templates.size(), jsonFilesIn(dir / "templates"));
        for (const auto& [index, s] : catalog.scenes) {
            EXPECT_EQ(std::filesystem::path(s.tree.source).parent_path(), dir / "scenes") << s.tree.source;
        }
    }
}

}  // namespace
}  // namespace wr
