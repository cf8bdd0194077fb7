/*
 * Feeds JSON texts to the scene loader and checks both sides of it: bad data is refused with one
 * line that names the file and the fault, and good data lands in the catalog as expected. Small
 * builders wrap object lists into scene and template texts, which go to loadCatalogFromText
 * together with a shared test registry. The good data tests then look up objects by name or
 * position and compare parents, field values, links and button bindings. Links to objects are
 * positions in a tree and links to templates are pointers into the catalog, so the catalog must
 * outlive what is read from it. The last test loads real data folders from disk.
 */
#include "engine/data/scene_loader.hpp"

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
#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "support/test_components.hpp"
#include "support/test_paths.hpp"

namespace wr {
namespace {

// A field of every list kind, which none of the test components has.
class lists : public Component {
public:
    // The name that data gives as "type" to ask for this component.
    static constexpr std::string_view typeName = "lists";
    // What is declared with field can be set from data, while state cannot: the case
    // field_is_state expects a refusal for a name declared that way. The names given here are the
    // ones data and the error messages use.
    static void describe(TypeBuilder<lists>& type) {
        type.field("counts", &lists::counts)
            .field("weights", &lists::weights)
            .field("targets", &lists::targets)
            .field("kinds", &lists::kinds)
            .state("seen", &lists::seen);
    }

    // Read as 32-bit integers, each item checked on its own: [1, 2.5] is refused with a message
    // naming counts[1].
    std::vector<std::int32_t> counts;
    std::vector<float> weights;
    // Data lists names here. In the loaded definition they are ObjectLink values, positions in the
    // tree, and not yet objects.
    std::vector<Object> targets;
    // Likewise names in data, loaded as TemplateLink values that point at the templates in the
    // catalog.
    std::vector<Template> kinds;
    std::int32_t seen = 0;
};

// The tests compare ComponentType pointers with those found here, so the registry used for loading
// and the one used for checking must be the same object. A registry built for each call would make
// those comparisons fail.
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
    // The text of `objects` goes in as it is, without a check, so a case can pass several objects
    // separated by commas, none at all, or broken ones. With {"name": "A"} the result is {"scene":
    // 0, "objects": [{"name": "A"}]}.
    return {std::move(source), R"({"scene": )" + std::to_string(index) + R"(, "objects": [)" + objects + "]}"};
}

DataText templ(std::string source, std::string objects) {
    // Takes the source first, the reverse of scene. A template has no index; it is known by its
    // file name without folder and ending, so "templates/blob.json" and "more/blob.json" both give
    // "blob" and clash.
    return {std::move(source), R"({"objects": [)" + objects + "]}"};
}

// The smallest template that loads, for cases that need some valid template next to the fault.
const DataText kBlob = templ("templates/blob.json", R"({"name": "Blob"})");

// A cat with a skin, a child and a component of each kind an override needs.
const DataText kCat = templ("templates/cat.json", R"(
    {"name": "Cat", "sprite": {"picture": "{skin}-run"},
     "components": [{"type": "probe", "ticks": true}, {"type": "taskstarter", "wait": 1}]},
    {"name": "Whisker", "parent": "Cat", "components": [{"type": "probe"}]})");

// A position nested `levels` lists deep.
std::string deep(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// `item` `n` times, comma separated.
std::string repeated(const std::string& item, std::size_t n) {
    std::string s;
    // Room for each item and its separator at once. The largest use asks for 100000 items, and the
    // two bytes reserved for a separator too many do no harm.
    s.reserve((item.size() + 2) * n);
    // The separator goes before each item but the first, so there is no trailing comma, which JSON
    // forbids. With n of 0 the result is empty.
    for (std::size_t i = 0; i < n; ++i) s += (i ? ", " : "") + item;
    return s;
}

// `n` instances of `templ` under `parent`, each with its own name, as further entries of a list.
std::string children(const std::string& templ, const std::string& parent, std::size_t n) {
    // Starts with a comma, so it can only follow another entry, here the root that the instances
    // hang under. The names run I0, I1 and so on. The limit case stacks this: t0 has 1 object, t1
    // has 1 + 30 = 31, t2 has 1 + 30 * 31 = 931 and t3 has 1 + 30 * 931 = 27931, which is past the
    // limit of 20000, although each file stays short.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += R"(, {"name": "I)" + std::to_string(i) + R"(", "template": ")" + templ + R"(", "parent": ")" + parent +
             R"("})";
    }
    return s;
}

// ---------------------------------------------------------------------------------------
// Bad data: one line that begins with the file at fault and holds every fragment listed.

struct BadCase {
    // Used as the test's name, so it may hold only letters, digits and underscores and must not
    // repeat.
    const char* name;
    std::vector<DataText> scenes;
    // Empty for most faults in scenes. When the fault is in a template, the list of scenes may be
    // empty instead.
    std::vector<DataText> templates;
    // Not always the scene: a bad field inside a template must be blamed on the template's file,
    // even when a scene links to it.
    std::string file;  // the message begins with it
    // Looked for one by one, in no set order, so the wording between them may change without
    // touching the table.
    std::vector<std::string> fragments;
};

// A table of cases, one a line or two: it reads best as written.
// clang-format off
std::vector<BadCase> badCases() {
    // The default source of scene(), needed again by cases that write the whole text themselves,
    // because the fault lies outside the objects list or in the JSON itself.
    const std::string s = "scenes/bad.json";
    // A valid target for the binding cases. Only the binding itself is then wrong: the object, the
    // component or the action it names.
    const std::string probeA = R"({"name": "A", "components": [{"type": "probe"}]})";
    // Numbers sit just past a limit where the limit matters: 2147483648 is one above the largest
    // 32-bit integer, and 65 components are one above 64. deep(90) lies inside three outer levels,
    // 93 in all, so it passes the limit of 100 and must fail as a position instead. Cases with
    // parents add up values that are fine alone: 90000 + 90000 = 180000 is beyond 100000. The box
    // of size 0.1 at offset 50 is within the range of offsets but far more than 10 times its size
    // away.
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
        {"hint_of_another_device", {scene(R"({"name": "A", "hint": "mouse"})")}, {}, s,
         {"object \"A\"", "hint", "\"keys\" or \"touch\"", "\"mouse\""}},
        {"hint_on_a_button", {scene(R"({"name": "A", "hint": "keys", "rect": [0, 0, 90, 90], "button": {"onClick": []}})")}, {}, s,
         {"object \"A\"", "hint", "button"}},
        {"parent_after_child", {scene(R"({"name": "Kid", "parent": "Mum"}, {"name": "Mum"})")}, {}, s,
         {"object \"Kid\"", "parent", "before"}},
        {"parent_is_itself", {scene(R"({"name": "Kid", "parent": "Kid"})")}, {}, s, {"object \"Kid\"", "parent", "before"}},
        {"parent_names_no_object", {scene(R"({"name": "Kid", "parent": "Nobody"})")}, {}, s,
         {"object \"Kid\"", "parent", "no object named \"Nobody\""}},
        {"position_of_four_numbers", {scene(R"({"name": "A", "position": [1, 2, 3, 4]})")}, {}, s,
         {"object \"A\"", "position", "[x, y] or [x, y, z]"}},
        {"unknown_component_type", {scene(R"({"name": "A", "components": [{"type": "wizard"}]})")}, {}, s,
         {"object \"A\"", "component \"wizard\"", "unknown component type",
          "(is it registered in its subsystem's register_*.cpp?)"}},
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
        {"presses_unknown_key", {scene(R"({"name": "Btn", "button": {"pressesKey": "Shift"}})")}, {}, s,
         {"object \"Btn\"", "pressesKey", "one key name", "\"Shift\""}},
        {"presses_a_list_of_keys", {scene(R"({"name": "Btn", "button": {"pressesKey": ["Down"]}})")}, {}, s,
         {"object \"Btn\"", "pressesKey", "one key name"}},
        {"presses_the_key_that_presses_it",
         {scene(R"({"name": "Btn", "button": {"pressesKey": "Down", "keys": ["S", "Down"]}})")}, {}, s,
         {"object \"Btn\"", "pressesKey", "pressed by it too", "take it out of \"keys\""}},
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

        // Files that once crashed the loader or left it without a word.
        {"nested_far_too_deep", {{s, R"({"scene": 0, "objects": [{"name": "A", "position": )" + deep(100000) + "}]}"}}, {}, s,
         {"nest deeper than 100 levels", "line 1, column"}},
        {"bad_value_nested_deep_is_shown_short", {scene(R"({"name": "A", "position": )" + deep(90) + "}")}, {}, s,
         {"object \"A\"", "position", "[[[[", "..."}},
        {"not_json_says_where", {{s, "{\"scene\": 0,\n \"objects\": [\n  {\"name\": \"A\",}]}"}}, {}, s,
         {"not valid JSON at line 3, column 16"}},
        {"key_given_twice", {scene(R"({"name": "A", "tag": "x", "tag": "y"})")}, {}, s, {"\"tag\" appears twice"}},
        {"label_null", {scene(R"({"name": "A", "label": null})")}, {}, s, {"object \"A\"", "label: expected an object", "null"}},
        {"image_number", {scene(R"({"name": "A", "image": 5})")}, {}, s, {"object \"A\"", "image: expected an object", "5"}},
        {"sprite_string", {scene(R"({"name": "A", "sprite": "cat"})")}, {}, s, {"sprite: expected an object", "\"cat\""}},
        {"camera_list", {scene(R"({"name": "A", "camera": []})")}, {}, s, {"camera: expected an object", "[]"}},
        {"sound_null", {scene(R"({"name": "A", "sound": null})")}, {}, s, {"sound: expected an object", "null"}},
        {"button_number", {scene(R"({"name": "A", "button": 1})")}, {}, s, {"button: expected an object", "1"}},
        {"body_string", {scene(R"({"name": "A", "body": "dynamic"})")}, {}, s, {"body: expected an object", "\"dynamic\""}},
        {"animator_null", {scene(R"({"name": "A", "animator": null})")}, {}, s, {"animator: expected an object", "null"}},
        {"animator_state_number", {scene(R"({"name": "A", "animator": {"states": [3]}})")}, {}, s,
         {"animator states: expected an object", "3"}},
        {"collider_null", {scene(R"({"name": "A", "colliders": [null]})")}, {}, s, {"colliders: expected an object", "null"}},
        // Values the physics library asserts on, and the renderer would choke on.
        {"negative_damping", {scene(R"({"name": "B", "body": {"type": "dynamic", "linearDamping": -1}})")}, {}, s,
         {"object \"B\"", "body linearDamping", "from 0 to 1000", "-1"}},
        {"box_without_area", {scene(R"({"name": "B", "colliders": [{"box": [0.0002, 0.0005]}]})")}, {}, s,
         {"object \"B\"", "collider box", "0.01 to 1000"}},
        {"offset_far_away", {scene(R"({"name": "B", "colliders": [{"box": [1, 1], "offset": [0, 100000000]}]})")}, {}, s,
         {"object \"B\"", "collider offset", "from -100 to 100", "100000000"}},
        {"static_box_too_tall", {scene(R"({"name": "B", "colliders": [{"box": [40, 1e19]}]})")}, {}, s,
         {"object \"B\"", "collider box", "1e+19"}},
        {"circle_too_large", {scene(R"({"name": "B", "colliders": [{"circle": 1e6}]})")}, {}, s, {"collider circle", "0.005 to 500"}},
        {"negative_friction", {scene(R"({"name": "B", "colliders": [{"box": [1, 1], "friction": -0.5}]})")}, {}, s,
         {"collider friction", "from 0 to 100"}},
        {"negative_density", {scene(R"({"name": "B", "colliders": [{"box": [1, 1], "density": -1}]})")}, {}, s,
         {"collider density"}},
        {"gravity_scale_huge", {scene(R"({"name": "B", "body": {"type": "dynamic", "gravityScale": 1e30}})")}, {}, s,
         {"body gravityScale"}},
        {"negative_mass", {scene(R"({"name": "B", "body": {"type": "dynamic", "mass": -2}})")}, {}, s, {"body mass"}},
        {"turning_body_with_mass_off_centre",
         {scene(R"({"name": "B", "body": {"type": "dynamic", "mass": 9, "fixedRotation": false},
                    "colliders": [{"box": [1, 1], "offset": [0, -0.5]}]})")}, {}, s,
         {"object \"B\"", "collider offset", "centred"}},
        {"turning_body_collider_far_off",
         {scene(R"({"name": "B", "body": {"type": "dynamic", "fixedRotation": false},
                    "colliders": [{"box": [0.1, 0.1], "offset": [50, 0]}]})")}, {}, s,
         {"object \"B\"", "collider offset", "10 times its size"}},
        {"position_far_away", {scene(R"({"name": "P", "position": [1e9, 0]})")}, {}, s, {"object \"P\"", "position", "100000"}},
        {"body_far_away_through_parents",
         {scene(R"({"name": "P", "position": [90000, 0]}, {"name": "K", "parent": "P", "position": [90000, 0], "colliders": [{"circle": 1}]})")},
         {}, s, {"object \"K\"", "the body lies beyond 100000"}},
        {"gravity_huge", {{s, R"({"scene": 0, "gravity": [0, -1e9], "objects": []})"}}, {}, s, {"gravity", "-1000 to 1000"}},
        {"sprite_size_huge", {scene(R"({"name": "A", "sprite": {"size": [1e6, 1]}})")}, {}, s, {"sprite size", "above 0 up to 100"}},
        {"label_size_huge", {scene(R"({"name": "A", "label": {"size": 1e9}})")}, {}, s, {"label size", "above 0 up to 1000"}},
        {"rect_size_huge", {scene(R"({"name": "A", "rect": [0, 0, 1e7, 10]})")}, {}, s, {"rect width", "from 0 to 5000"}},
        {"rect_negative_height", {scene(R"({"name": "A", "rect": [0, 0, 10, -1]})")}, {}, s, {"rect height", "from 0 to 5000"}},
        {"rect_placed_far_through_parents",
         {scene(R"({"name": "P", "rect": [90000, 0, 1, 1]}, {"name": "K", "parent": "P", "rect": [90000, 0, 1, 1]})")}, {}, s,
         {"object \"K\"", "rect", "placed beyond 100000"}},
        {"too_many_colliders", {scene(R"({"name": "C", "colliders": [)" + repeated(R"({"circle": 1})", 100000) + "]}")}, {}, s,
         {"object \"C\"", "100000 colliders", "at most 64"}},
        {"too_many_components", {scene(R"({"name": "C", "components": [)" + repeated(R"({"type": "probe"})", 65) + "]}")}, {}, s,
         {"object \"C\"", "at most 64"}},
        {"name_with_slash", {scene(R"({"name": "A/B"})")}, {}, s, {"objects[0]", "without \"/\""}},
        // Template instances.
        {"instance_of_unknown_template", {scene(R"({"name": "X", "template": "ghost"})")}, {}, s,
         {"object \"X\"", "no template named \"ghost\""}},
        {"template_instances_itself", {}, {templ("templates/loop.json", R"({"name": "L"}, {"name": "Again", "template": "loop", "parent": "L"})")},
         "templates/loop.json", {"object \"Again\"", "\"loop\" instances itself", "loop -> loop"}},
        {"templates_instance_each_other",
         {}, {templ("templates/a.json", R"({"name": "A"}, {"name": "ToB", "template": "b", "parent": "A"})"),
              templ("templates/b.json", R"({"name": "B"}, {"name": "ToA", "template": "a", "parent": "B"})")},
         "templates/b.json", {"object \"ToA\"", "\"a\" instances itself", "a -> b -> a"}},
        {"instances_multiply_past_the_limit",
         {scene(R"({"name": "X", "template": "t3"})")},
         {templ("templates/t1.json", R"({"name": "R"})" + children("t0", "R", 30)),
          templ("templates/t2.json", R"({"name": "R"})" + children("t1", "R", 30)),
          templ("templates/t3.json", R"({"name": "R"})" + children("t2", "R", 30)),
          templ("templates/t0.json", R"({"name": "Leaf"})")},
         "templates/t3.json", {"more than 20000 objects"}},
        {"instance_unknown_key", {scene(R"({"name": "X", "template": "blob", "sprite": {}})")}, {kBlob}, s,
         {"object \"X\" (template \"blob\")", "unknown key \"sprite\""}},
        {"override_bad_value",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"taskstarter.wait": "x"}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "component \"taskstarter\"", "field \"wait\": expected a number, got \"x\""}},
        {"override_of_missing_field",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"taskstarter.speed": 1}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "field \"speed\"", "no such field"}},
        {"override_of_state_field",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"probe.tickCount": 1}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "field \"tickCount\"", "state"}},
        {"override_of_component_not_carried",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"spawner.at": [1, 2]}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "\"spawner.at\"", "carries no \"spawner\""}},
        {"override_of_unknown_child",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"Tail/probe.ticks": true}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "has no object named \"Tail\""}},
        {"override_key_malformed",
         {scene(R"({"name": "Cat2", "template": "cat", "fields": {"probe": true}})")}, {kCat}, s,
         {"object \"Cat2\" (template \"cat\")", "\"component.field\""}},
        {"link_to_a_name_two_instances_bring",
         {scene(R"({"name": "Cat1", "template": "cat"}, {"name": "Cat2", "template": "cat"},
                   {"name": "K", "components": [{"type": "destroyer", "target": "Whisker"}]})")}, {kCat}, s,
         {"object \"K\"", "no object named \"Whisker\""}},
        {"link_to_an_instance_name_used_twice",
         {scene(R"({"name": "Cat", "template": "cat"}, {"name": "Cat", "template": "cat"},
                   {"name": "K", "components": [{"type": "destroyer", "target": "Cat/Whisker"}]})")}, {kCat}, s,
         {"object \"K\"", "\"Cat/Whisker\" is used by several objects", "\"Instance/Name\""}},
        {"skin_missing_in_scene", {scene(R"({"name": "Cat1", "template": "cat"})")}, {kCat}, s,
         {"object \"Cat1\" (template \"cat\")", "\"{skin}-run\"", "needs a skin"}},
        {"skin_missing_on_plain_object", {scene(R"({"name": "A", "image": {"picture": "{skin}-icon"}})")}, {}, s,
         {"object \"A\"", "image picture \"{skin}-icon\"", "needs a skin"}},
        {"skin_missing_in_spawned_template",
         {scene(R"({"name": "S", "components": [{"type": "spawner", "what": "cat"}]})")}, {kCat}, s,
         {"object \"S\"", "field \"what\"", "template \"cat\" is spawned as it is", "needs a skin"}},
        {"skin_empty", {scene(R"({"name": "Cat1", "template": "cat", "skin": ""})")}, {kCat}, s, {"skin", "non-empty"}},
        {"component_rule_on_a_field", {scene(R"({"name": "A", "components": [{"type": "counter", "step": 0}]})")}, {}, s,
         {"object \"A\"", "component \"counter\"", "field \"step\"", "counts nothing"}},
        {"inherited_component_rule",
         {scene(R"({"name": "A", "body": {}, "animator": {"flags": ["counting"], "states": [{"name": "s"}]},
                    "components": [{"type": "pushedcounter", "step": 0}]})")},
         {}, s, {"component \"pushedcounter\"", "field \"step\""}},
        {"component_rule_on_the_object", {scene(R"({"name": "A", "components": [{"type": "pushedcounter"}]})")}, {}, s,
         {"object \"A\"", "component \"pushedcounter\"", "needs a physics body"}},
        {"component_rule_on_an_animation_flag",
         {scene(R"({"name": "A", "body": {}, "components": [{"type": "pushedcounter"}]})")}, {}, s,
         {"needs an animation flag \"counting\""}},
        {"component_rule_in_an_instance_after_its_overrides",
         {scene(R"({"name": "C", "template": "counting", "fields": {"counter.step": 0}})")},
         {templ("templates/counting.json", R"({"name": "Counting", "components": [{"type": "counter"}]})")}, s,
         {"object \"C\" (template \"counting\")", "field \"step\""}},
        {"scene_object_link_in_a_scene",
         {scene(R"({"name": "K", "components": [{"type": "destroyer", "target": {"sceneObject": "K"}}]})")}, {}, s,
         {"object \"K\"", "field \"target\"", "links a template to the scene", "give the object's name"}},
        {"scene_object_link_without_a_name",
         {scene(R"({"name": "S", "components": [{"type": "spawner", "what": "linker"}]})")},
         {templ("templates/linker.json", R"({"name": "L", "components": [{"type": "destroyer", "target": {"sceneObject": 3}}]})")},
         "templates/linker.json", {"object \"L\"", "sceneObject", "expected the name"}},
        {"instance_parent_after_it",
         {scene(R"({"name": "Cat1", "template": "cat", "skin": "c", "parent": "Box"}, {"name": "Box"})")}, {kCat}, s,
         {"object \"Cat1\" (template \"cat\")", "parent", "before"}},
    };
}
// clang-format on

// Test names and failure reports show the case by its name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Holds nothing: a case brings its own texts, and the catalog is made new in the test.
class SceneLoaderRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderRejects, WithOneLineNamingWhereAndWhat) {
    const BadCase& c = GetParam();
    Catalog catalog;
    // Scenes and templates go in together, as links and instances can only be checked against the
    // whole set.
    const LoadReport report = loadCatalogFromText(c.scenes, c.templates, testRegistry(), catalog);
    ASSERT_FALSE(report.ok);
    // The message must stay on one line, even when the data at fault spans several.
    EXPECT_EQ(report.error.find('\n'), std::string::npos) << report.error;
    // With a start position of 0, rfind can only match at the very beginning, so this is a test
    // for a prefix. The ": " after the name makes sure the whole file name was matched.
    EXPECT_EQ(report.error.rfind(c.file + ": ", 0), 0u) << report.error;
    for (const auto& fragment : c.fragments) {
        EXPECT_NE(report.error.find(fragment), std::string::npos)
            << "missing \"" << fragment << "\" in: " << report.error;
    }
}

// The table is built once for the whole suite, and each row becomes a test that can be run alone
// by its name.
INSTANTIATE_TEST_SUITE_P(BadData, SceneLoaderRejects, ::testing::ValuesIn(badCases()),
                         [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// Good data: what lands in the catalog.

TEST(SceneLoaderComponentRules, DataThatKeepsThemLoads) {
    // The good twin of the component rule cases: the step is not 0, the object has a body, and its
    // animator declares the flag "counting". It shows that those cases fail because of the rule
    // and not because the component can't load. An empty "body" is enough to count as one.
    Catalog catalog;
    const LoadReport report = loadCatalogFromText(
        {scene(R"({"name": "A", "body": {}, "animator": {"flags": ["counting"], "states": [{"name": "s"}]},
                   "components": [{"type": "pushedcounter", "step": 2}]})")},
        {}, testRegistry(), catalog);
    EXPECT_TRUE(report.ok) << report.error;
}

// Gives the index of a field in its type, which is how component definitions refer to fields. An
// unknown name is reported as a failure and gives the size of the list, an index that no real
// field has.
std::size_t fieldPosition(const ComponentType& type, std::string_view name) {
    const FieldDesc* f = type.field(name);
    EXPECT_NE(f, nullptr) << type.name << " has no field " << name;
    // The subtraction is valid only because the pointer found points into type.fields.
    return f ? static_cast<std::size_t>(f - type.fields.data()) : type.fields.size();
}

// The value scene data gave the field `name`; fails when it was given other than once.
template <class T>
T given(const ComponentDef& c, std::string_view name) {
    // Values are stored as pairs of field position and value, so the name has to be turned into a
    // position first.
    const std::size_t pos = fieldPosition(*c.type, name);
    // Counted over the whole list and not only up to the first match, so that a field stored twice
    // is noticed.
    const auto count = std::count_if(c.values.begin(), c.values.end(), [&](const auto& v) { return v.first == pos; });
    EXPECT_EQ(count, 1) << c.type->name << "." << name;
    for (const auto& [p, v] : c.values) {
        if (p != pos) continue;
        // T must be the exact type that the loader stores: ObjectLink for a field declared as
        // Object, for example. Another type gives null here and a failure instead of an exception.
        const T* x = std::get_if<T>(&v);
        EXPECT_NE(x, nullptr) << c.type->name << "." << name << " holds another kind of value";
        if (x) return *x;
    }
    // Reached only after a failure was recorded above, for a missing value or one of another kind.
    // The test goes on with an empty value.
    return T{};
}

// Returns the first match, so where names repeat, as in expanded instances, the tests use
// positions instead. The reference points into the tree and lives as long as it does.
const ObjectDef& named(const TreeDef& tree, std::string_view name) {
    const auto it =
        std::find_if(tree.objects.begin(), tree.objects.end(), [&](const ObjectDef& o) { return o.name == name; });
    if (it == tree.objects.end()) {
        ADD_FAILURE() << "no object " << name << " in " << tree.source;
        // A reference must be returned even after the failure, so the first object stands in. The
        // tree must therefore hold at least one object.
        return tree.objects.front();
    }
    return *it;
}

int indexOf(const TreeDef& tree, std::string_view name) {
    // Works because named returns a reference to the element itself and not to a copy. For an
    // unknown name it gives 0, with the failure already recorded.
    return static_cast<int>(&named(tree, name) - tree.objects.data());
}

// Loads one world for the tests below, which then only read it. GoogleTest makes a new fixture for
// each test, so the load runs again each time and no test sees another's changes.
class SceneLoaderGoodData : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the bodies may use the three
    // pointers without checking them.
    void SetUp() override {
        // "nest" comes first and links to "blob": every template is known before any is read.
        const std::vector<DataText> templates = {
            templ("templates/nest.json", R"(
                {"name": "Nest", "components": [{"type": "spawner", "what": "blob"},
                                                {"type": "destroyer", "target": "Egg"}]},
                {"name": "Egg", "parent": "Nest"})"),
            templ("templates/blob.json",
                  R"({"name": "Blob"}, {"name": "Eye", "parent": "Blob", "position": [0.5, 0.25]})"),
        };
        // The scene has its own "Egg" at position 0, while the one in the nest template is at
        // position 1, so a link that resolves in the wrong tree gives a wrong number. "Both" and
        // "Maker" carry several components, which lets the tests tell slots apart. Objects are
        // listed parents first, as the loader demands.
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
                                           "interactable": false, "keys": ["Space", "Z"]}},
                {"name": "Pad", "button": {"pressesKey": "Down", "keys": ["S"]}}
            ]})"}};
        const LoadReport report = loadCatalogFromText(scenes, templates, testRegistry(), catalog);
        ASSERT_TRUE(report.ok) << report.error;
        // Looked up by the index written in the file. It is 4 here although this is the only
        // scene, so mixing up index and list position would show.
        world = catalog.scene(4);
        nest = catalog.findTemplate("nest");
        blob = catalog.findTemplate("blob");
        ASSERT_NE(world, nullptr);
        ASSERT_NE(nest, nullptr);
        ASSERT_NE(blob, nullptr);
    }

    // Owns what the pointers below refer to, so it must be filled before they are set and not
    // changed afterwards.
    Catalog catalog;
    // Null until SetUp has loaded the data.
    const SceneDef* world = nullptr;
    const TreeDef* nest = nullptr;
    const TreeDef* blob = nullptr;
};

TEST_F(SceneLoaderGoodData, SceneHeaderAndNestedParents) {
    EXPECT_EQ(world->index, 4);
    EXPECT_EQ(world->tree.name, "world");
    EXPECT_EQ(world->tree.source, "scenes/world.json");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(world->gravity, (Vec2{0.0f, -20.0f}));
    const TreeDef& t = world->tree;
    // -1 marks an object without a parent, since 0 is the position of a real object.
    EXPECT_EQ(named(t, "Root").parent, -1);
    EXPECT_EQ(named(t, "Mid").parent, indexOf(t, "Root"));
    // Leaf points at Mid, its direct parent, and not at Root at the top.
    EXPECT_EQ(named(t, "Leaf").parent, indexOf(t, "Mid"));
    EXPECT_EQ(named(t, "Root").position, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(named(*blob, "Eye").parent, 0);
    // The data gives only [0.5, 0.25]; the missing third number becomes 0.
    EXPECT_EQ(named(*blob, "Eye").position, (Vec3{0.5f, 0.25f, 0.0f}));
}

TEST_F(SceneLoaderGoodData, FieldValuesLandAtTheirFieldPositions) {
    // Looked up by name, but its components are read by slot: 0 is the loader and 1 the lists, in
    // the order written in the data.
    const ObjectDef& setup = named(world->tree, "Setup");
    ASSERT_EQ(setup.components.size(), 2u);
    const ComponentDef& loaderSpec = setup.components[0];
    // Compares pointers: the definition refers to the registered type itself.
    EXPECT_EQ(loaderSpec.type, testRegistry().find("loader"));
    // The exact count shows that no value was stored beyond the three the data names; given checks
    // that each of them is there once.
    EXPECT_EQ(loaderSpec.values.size(), 3u);
    EXPECT_EQ(given<std::int32_t>(loaderSpec, "scene"), -7);
    EXPECT_EQ(given<float>(loaderSpec, "scale"), 0.5f);
    EXPECT_EQ(given<std::string>(loaderSpec, "go"), "now");

    const ComponentDef& listSpec = setup.components[1];
    // Both ends of the 32-bit range must load unchanged. One step further on either side is
    // refused in the table of bad cases.
    EXPECT_EQ(given<std::vector<std::int32_t>>(listSpec, "counts"), (std::vector<std::int32_t>{INT32_MAX, INT32_MIN}));
    EXPECT_EQ(given<std::vector<float>>(listSpec, "weights"), (std::vector<float>{0.5f, 2.0f}));

    // Only the fields the data names are set; the rest keep the component's defaults.
    const ObjectDef& both = named(world->tree, "Both");
    ASSERT_EQ(both.components.size(), 2u);
    EXPECT_EQ(both.components[0].values.size(), 1u);
    EXPECT_TRUE(given<bool>(both.components[0], "ticks"));
    EXPECT_EQ(both.components[1].values.size(), 2u);
    // 0.25 and the other fractions used here are exact in binary, so comparing floats for equality
    // is sound.
    EXPECT_EQ(given<float>(both.components[1], "wait"), 0.25f);
    EXPECT_TRUE(given<bool>(both.components[1], "everyFrame"));
}

TEST_F(SceneLoaderGoodData, LinksResolveToPositionsAndTemplates) {
    const TreeDef& t = world->tree;
    // The target is named before it is known where it ends up; what is stored is its position,
    // looked up here the same way.
    EXPECT_EQ(given<ObjectLink>(named(t, "Leaf").components[0], "target"), ObjectLink{indexOf(t, "Root")});

    const ObjectDef& maker = named(t, "Maker");
    ASSERT_EQ(maker.components.size(), 3u);
    // The link points at the definition in the catalog, so the address is compared and not the
    // content.
    EXPECT_EQ(given<TemplateLink>(maker.components[0], "what"), TemplateLink{nest});
    EXPECT_EQ(given<Vec2>(maker.components[0], "at"), (Vec2{3.0f, -4.0f}));
    // A null in the data counts as a given value: it is stored as a link to nothing, and given
    // would fail if it had been left out.
    EXPECT_EQ(given<TemplateLink>(maker.components[1], "what"), TemplateLink{nullptr});
    // For objects, nothing is -1, because 0 would mean the first object of the tree.
    EXPECT_EQ(given<ObjectLink>(maker.components[2], "target"), ObjectLink{-1});

    const ComponentDef& listSpec = named(t, "Setup").components[1];
    // The items keep the order of the data, Leaf before Egg, although Egg stands earlier in the
    // scene.
    EXPECT_EQ(given<std::vector<ObjectLink>>(listSpec, "targets"),
              (std::vector<ObjectLink>{{indexOf(t, "Leaf")}, {indexOf(t, "Egg")}}));
    // Items of a template list are resolved like single links, to the addresses found in SetUp.
    EXPECT_EQ(given<std::vector<TemplateLink>>(listSpec, "kinds"), (std::vector<TemplateLink>{{blob}, {nest}}));
}

TEST_F(SceneLoaderGoodData, TemplateLinksStayInsideTheTemplate) {
    EXPECT_EQ(nest->name, "nest");
    EXPECT_EQ(nest->source, "templates/nest.json");
    // Checked before the two positions are read, as reading past the end would be undefined.
    ASSERT_EQ(nest->objects.size(), 2u);
    const ObjectDef& root = nest->objects[0];
    ASSERT_EQ(root.components.size(), 2u);
    const TemplateLink inner = given<TemplateLink>(root.components[0], "what");
    // The link leads to the same definition that the catalog returns for "blob", not to a second
    // copy of it.
    EXPECT_EQ(inner.def, blob);
    // The scene has its own "Egg" at position 0; the template's link names its own at 1.
    EXPECT_EQ(given<ObjectLink>(root.components[1], "target"), ObjectLink{1});
    // Parents in a template count from the template's own first object.
    EXPECT_EQ(nest->objects[1].parent, 0);
}

// A binding is written as "Object/Component.action" and stored as four parts: the object's
// position, the component's type, its slot among the object's components and the action. The test
// checks the parts against what the registry and the tree say.
TEST_F(SceneLoaderGoodData, ButtonBindingsCarryObjectSlotAndAction) {
    const TreeDef& t = world->tree;
    const ObjectDef& btn = named(t, "Btn");
    ASSERT_TRUE(btn.button.has_value());
    EXPECT_FALSE(btn.button->interactable);
    EXPECT_EQ(btn.button->keys, (std::vector<Key>{Key::Space, Key::Z}));
    // Left out of the data, so it stays unset. "Pad" below shows the opposite case.
    EXPECT_EQ(btn.button->pressesKey, std::nullopt);
    EXPECT_EQ(named(t, "Pad").button->pressesKey, Key::Down);

    struct Expected {
        const char* object;
        const char* type;
        // The place in the object's own list of components, starting at 0.
        std::size_t slot;
        const char* action;
    };
    // Both carries probe in slot 0 and taskstarter in slot 1, so a slot that stayed at 0 would
    // fail the first row. Maker has spawners in slots 0 and 1, and a binding that names only the
    // type takes the first. The order is that of "onClick" in the data.
    const Expected expected[] = {
        {"Both", "taskstarter", 1, "Start"},
        {"Both", "probe", 0, "Poke"},
        {"Maker", "spawner", 0, "Spawn"},
    };
    // The sizes must agree before the loop reads both lists with the same index.
    ASSERT_EQ(btn.button->onClick.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(std::string(expected[i].object) + "/" + expected[i].type + "." + expected[i].action);
        const BindingDef& b = btn.button->onClick[i];
        const ComponentType* type = testRegistry().find(expected[i].type);
        EXPECT_EQ(b.object, indexOf(t, expected[i].object));
        EXPECT_EQ(b.type, type);
        EXPECT_EQ(b.componentSlot, expected[i].slot);
        // Actions are compared by address, so this only holds for the registry that the data was
        // loaded with.
        EXPECT_EQ(b.action, type->action(expected[i].action));
    }
}

// ---------------------------------------------------------------------------------------
// Template instances: expanded into plain objects, links moved, overrides and skins applied.

TEST(SceneLoaderInstances, ExpandIntoTheTreeWithLinksOverridesSkinsAndRects) {
    // Panel contains an instance of badge, so expansion has to go two levels deep. Ok has a link
    // and a binding to names inside its own template, which must follow each copy, and both
    // pictures depend on the skin.
    const std::vector<DataText> templates = {
        templ("templates/panel.json", R"(
            {"name": "Panel", "rect": [100, 50, 400, 300], "image": {"picture": "{skin}-back"}},
            {"name": "Ok", "parent": "Panel", "rect": [10, 20, 80, 40],
             "components": [{"type": "probe"}, {"type": "destroyer", "target": "Panel", "delay": 2}],
             "button": {"onClick": ["Ok/probe.Poke"], "pressedPicture": "{skin}-ok"}},
            {"name": "Badge", "parent": "Ok", "template": "badge"})"),
        templ("templates/badge.json", R"({"name": "Badge", "rect": [1, 2, 3, 4]})"),
    };
    // Two instances of one template, made to differ where it counts: A has a parent, a new rect
    // and two overrides, while B keeps the template's values but is inactive and tagged. The
    // override in A links to "B/Ok", which comes later in the list, so it can only be resolved
    // once all objects have their places.
    const std::vector<DataText> scenes = {{"scenes/menu.json", R"({"scene": 0, "objects": [
        {"name": "Frame", "rect": [1000, 0, 10, 10]},
        {"name": "A", "template": "panel", "skin": "red", "parent": "Frame", "rect": [5, 5, 400, 300],
         "fields": {"Ok/destroyer.target": "B/Ok", "Ok/destroyer.delay": 7}},
        {"name": "B", "template": "panel", "skin": "blue", "active": false, "tag": "second"},
        {"name": "Clicker", "button": {"onClick": ["A/Ok/probe.Poke", "B/Ok/probe.Poke"]}}
    ]})"}};
    Catalog catalog;
    const LoadReport report = loadCatalogFromText(scenes, templates, testRegistry(), catalog);
    ASSERT_TRUE(report.ok) << report.error;
    const TreeDef& t = catalog.scene(0)->tree;
    // Frame, A (Panel, Ok, Badge), B (Panel, Ok, Badge), Clicker: each instance in its place.
    std::vector<std::string> names;
    for (const ObjectDef& o : t.objects) names.push_back(o.name);
    // The first object of an instance takes the name given in the scene, so "Panel" appears
    // nowhere. The objects below it keep their names, which is why "Ok" and "Badge" appear twice.
    EXPECT_EQ(names, (std::vector<std::string>{"Frame", "A", "Ok", "Badge", "B", "Ok", "Badge", "Clicker"}));
    EXPECT_EQ(t.objects[1].parent, 0);
    // Parents move with the copy: in the template Ok has parent 0, and A stands at 1. The copy in
    // B starts at 4, so the same entry becomes 4 there.
    EXPECT_EQ(t.objects[2].parent, 1);
    EXPECT_EQ(t.objects[3].parent, 2);
    EXPECT_EQ(t.objects[4].parent, -1);
    EXPECT_EQ(t.objects[5].parent, 4);
    EXPECT_FALSE(t.objects[4].active);
    EXPECT_EQ(t.objects[4].tag, "second");

    // Skins reach every picture of their own instance only.
    EXPECT_EQ(t.objects[1].image->picture, "red-back");
    // The skin reaches the pictures of buttons as well as images, and objects below the instance's
    // first one.
    EXPECT_EQ(t.objects[2].button->pressedPicture, "red-ok");
    EXPECT_EQ(t.objects[4].image->picture, "blue-back");
    EXPECT_EQ(t.objects[5].button->pressedPicture, "blue-ok");

    // Links inside a template follow its copy; an override links into the scene.
    EXPECT_EQ(given<ObjectLink>(t.objects[2].components[1], "target"), ObjectLink{5});
    // The second override replaces the 2 from the template. B's copy, checked below, must still
    // have 2, so an override may not write into the template.
    EXPECT_EQ(given<float>(t.objects[2].components[1], "delay"), 7.0f);
    // The template links to "Panel", which is called "B" in this copy. The link goes to the object
    // at 4 all the same, so it does not depend on the name.
    EXPECT_EQ(given<ObjectLink>(t.objects[5].components[1], "target"), ObjectLink{4});
    EXPECT_EQ(given<float>(t.objects[5].components[1], "delay"), 2.0f);
    // "Ok/probe.Poke" inside the template means the Ok of the same copy: 2 in A and 5 in B.
    EXPECT_EQ(t.objects[2].button->onClick[0].object, 2);
    EXPECT_EQ(t.objects[5].button->onClick[0].object, 5);
    // From the scene, "A/Ok" and "B/Ok" pick one of the two objects called Ok; the plain name
    // would not tell them apart.
    EXPECT_EQ(t.objects[7].button->onClick[0].object, 2);
    EXPECT_EQ(t.objects[7].button->onClick[1].object, 5);

    // Rects are placed from the nearest rect above; the override moves the whole instance.
    auto rectOf = [&](std::size_t n) {
        // An object without a rect turns into four times -1, which equals none of the expected
        // values, so it fails by comparison instead of reading an empty optional.
        const ScreenRect r = t.objects[n].rect.value_or(ScreenRect{-1, -1, -1, -1});
        return std::vector<float>{r.x, r.y, r.w, r.h};
    };
    // Frame lies at 1000, 0 and the override gives 5, 5, so A lands at 1005, 5. The template's own
    // 100, 50 is replaced and not added.
    EXPECT_EQ(rectOf(1), (std::vector<float>{1005, 5, 400, 300}));
    // Counted from A: 1005 + 10 = 1015 and 5 + 20 = 25. The size is taken over without change.
    EXPECT_EQ(rectOf(2), (std::vector<float>{1015, 25, 80, 40}));
    // Counted from Ok, the nearest rect above it: 1015 + 1 = 1016 and 25 + 2 = 27.
    EXPECT_EQ(rectOf(3), (std::vector<float>{1016, 27, 3, 4}));
    // B has neither a parent nor a rect of its own in the scene, so the template's values stand.
    EXPECT_EQ(rectOf(4), (std::vector<float>{100, 50, 400, 300}));
    // 100 + 10 = 110 and 50 + 20 = 70: the same offsets as in A, from another start.
    EXPECT_EQ(rectOf(5), (std::vector<float>{110, 70, 80, 40}));

    // The template itself keeps its first rect as given, so a spawned copy is placed as written.
    const TreeDef& panel = *catalog.findTemplate("panel");
    EXPECT_EQ(panel.objects[0].rect->x, 100.0f);
    // The objects further down are already placed from the first: 100 + 10 = 110, and Badge at 110
    // + 1 = 111. Neither instance in the scene may have changed these numbers.
    EXPECT_EQ(panel.objects[1].rect->x, 110.0f);
    EXPECT_EQ(panel.objects[2].rect->x, 111.0f);
}

// ---------------------------------------------------------------------------------------
// The data folders that ship load whole with the registry they are run with.

std::size_t jsonFilesIn(const std::filesystem::path& dir) {
    // With the error code a missing folder gives 0 instead of an exception, so a data folder
    // without scenes or templates is compared with an empty catalog.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return 0;
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Subfolders are not entered, and the
    // ending must be exactly ".json".
    for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.path().extension() == ".json";
    return n;
}

TEST(SceneLoaderDataFolders, EverySceneAndTemplateLoads) {
    ComponentRegistry game;
    // The shipped data needs the game's own components, as a type that is not registered is
    // refused.
    registerGameComponents(game);
    struct Folder {
        const char* dir;
        // A reference, so `game` has to stay alive for as long as the list of folders is used.
        const ComponentRegistry& registry;
    };
    // Each folder is paired with the registry that knows its component types; the test data needs
    // the test components.
    const Folder folders[] = {{wr::testing::kSourceDataDir, game}, {wr::testing::kTestDataDir, testRegistry()}};
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.dir);
        // New for each folder, so the counts below belong to that folder alone.
        Catalog catalog;
        const LoadReport report = loadCatalog(f.dir, f.registry, catalog);
        // The load stops the test at the first bad folder, with the loader's line as the message.
        ASSERT_TRUE(report.ok) << report.error;
        const std::filesystem::path dir(f.dir);
        // A file that was passed over without an error would leave the catalog smaller than the
        // folder.
        EXPECT_EQ(catalog.scenes.size(), jsonFilesIn(dir / "scenes"));
        EXPECT_EQ(catalog.templates.size(), jsonFilesIn(dir / "templates"));
        for (const auto& [index, s] : catalog.scenes) {
            // The source must name the file where it really lies, since error messages lead the
            // reader to it.
            EXPECT_EQ(std::filesystem::path(s.tree.source).parent_path(), dir / "scenes") << s.tree.source;
        }
    }
}

}  // namespace
}  // namespace wr
