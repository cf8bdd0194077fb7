// The component registry: one name per type, and components that take over the description
// of the component they derive from.

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"
#include "program_fixture.hpp"
#include "support/test_components.hpp"

namespace wr::testing {
namespace {

std::vector<std::string> fieldNames(const ComponentType& type) {
    std::vector<std::string> out;
    for (const FieldDesc& f : type.fields) out.push_back(f.name);
    return out;
}

std::vector<std::string> actionNames(const ComponentType& type) {
    std::vector<std::string> out;
    for (const ActionDesc& a : type.actions) out.push_back(a.name);
    return out;
}

// ---------------------------------------------------------------------------------------
// Programming faults found while registering stop the program with a message naming them.

// Takes a name that a test component already has.
class impostor : public Component {
public:
    static constexpr std::string_view typeName = "probe";
    static void describe(TypeBuilder<impostor>&) {}
};

// Derives from a component and forgets to name itself, so it would take the base's name
// (with inherit<counter>() this is a compile error; picking members one by one it is not).
class unnamed : public counter {
public:
    static void describe(TypeBuilder<unnamed>& type) { type.field("step", &unnamed::step); }
};

// Describes a field of its own under a name its base already uses.
class clash : public counter {
public:
    static constexpr std::string_view typeName = "clash";
    static void describe(TypeBuilder<clash>& type) { type.inherit<counter>().field("step", &clash::steps); }
    float steps = 0.0f;
};

// Lists one action twice.
class twice : public Component {
public:
    static constexpr std::string_view typeName = "twice";
    static void describe(TypeBuilder<twice>& type) { type.action("Go", &twice::Go).action("Go", &twice::Go); }
    void Go() {}
};

TEST(ComponentRegistryDeathTest, RegistrationFaultsStopTheProgramNamingTheName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(ComponentRegistry&)> add;
        const char* message;
    };
    const Case cases[] = {
        {"same type twice", [](ComponentRegistry& r) { r.add<probe>(); }, "component name \"probe\" is taken"},
        {"another type, taken name", [](ComponentRegistry& r) { r.add<impostor>(); },
         "component name \"probe\" is taken"},
        {"derived type without a name of its own", [](ComponentRegistry& r) { r.add<unnamed>(); },
         "component name \"counter\" is taken"},
        {"own field over an inherited one", [](ComponentRegistry& r) { r.add<clash>(); },
         "component \"clash\" describes the field \"step\" twice"},
        {"one action twice", [](ComponentRegistry& r) { r.add<twice>(); },
         "component \"twice\" describes the action \"Go\" twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentRegistry registry;
        registerTestComponents(registry);
        EXPECT_DEATH(c.add(registry), c.message);
    }
}

// ---------------------------------------------------------------------------------------
// A derived component has its base's fields and actions, acting on its base part.

TEST(ComponentRegistry, DerivedTypeListsTheBaseDescriptionFirstThenItsOwn) {
    ComponentRegistry registry;
    registerTestComponents(registry);
    const ComponentType* derived = registry.find("labelledcounter");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(fieldNames(*derived), (std::vector<std::string>{"step", "count", "label", "clears"}));
    EXPECT_EQ(actionNames(*derived), (std::vector<std::string>{"Count", "Clear"}));
    EXPECT_FALSE(derived->field("count")->designer) << "inherited state stays state";

    // The base keeps its own description, untouched by the derived one.
    const ComponentType* base = registry.find("counter");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(fieldNames(*base), (std::vector<std::string>{"step", "count"}));
    EXPECT_EQ(actionNames(*base), (std::vector<std::string>{"Count"}));
}

using InheritedComponent = ProgramFixture;

TEST_F(InheritedComponent, SceneDataSetsInheritedFieldsAndButtonsRunInheritedActions) {
    startScene(R"({"scene": 0, "objects": [
        {"name": "D", "components": [{"type": "labelledcounter", "step": 3, "label": "laps"}]},
        {"name": "B", "components": [{"type": "counter", "step": 5}]},
        {"name": "Btn", "button": {"onClick": ["D/labelledcounter.Count", "B/counter.Count"]}}]})");
    // The wake step the derived type inherits runs as its own.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"D:wake", "B:wake"}));

    next.clicks.push_back(named("Btn"));
    frames(1);
    next.clicks.push_back(named("Btn"));
    frames(1);
    const labelledcounter& d = comp<labelledcounter>("D");
    EXPECT_EQ(d.step, 3);
    EXPECT_EQ(d.label, "laps");
    EXPECT_EQ(d.count, 6);
    EXPECT_EQ(comp<counter>("B").count, 10);

    // The inherited state reads back through the derived type, as the scenario driver reads it.
    const ComponentType* type = program->componentType(named("D"), 0);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(type->field("count")->read(d, 0)), 6);

    // The derived type's own action works on the inherited count.
    call("D", "labelledcounter", "Clear");
    frames(1);
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.clears, 1);
}

// A derived type may also pick members and actions of its base one by one.
class picky : public counter {
public:
    static constexpr std::string_view typeName = "picky";
    static void describe(TypeBuilder<picky>& type) {
        type.field("by", &picky::step)
            .state("total", &picky::count)
            .field("note", &picky::note)
            .action("Add", &picky::Count);
    }
    std::string note;
};

class NoLinks : public LinkResolver {
public:
    Object object(const ObjectLink&) const override { return {}; }
};

TEST(ComponentRegistry, BaseMembersCanBeListedOneByOne) {
    ComponentRegistry registry;
    registry.add<picky>();
    const ComponentType* type = registry.find("picky");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(fieldNames(*type), (std::vector<std::string>{"by", "total", "note"}));

    const auto made = type->create();
    const NoLinks links;
    type->field("by")->apply(*made, FieldValue(std::int32_t{4}), links);
    type->field("note")->apply(*made, FieldValue(std::string("n")), links);
    type->action("Add")->run(*made);
    type->action("Add")->run(*made);
    const auto& p = static_cast<const picky&>(*made);
    EXPECT_EQ(p.step, 4);
    EXPECT_EQ(p.note, "n");
    EXPECT_EQ(std::get<std::int32_t>(type->field("total")->read(*made, 0)), 8);
}

// The frame walks only the components whose type has a tick of its own, inherited or private
// ones included; a type that keeps the base's empty tick is left out.
class quiet : public Component {
public:
    static constexpr std::string_view typeName = "quiet";
    static void describe(TypeBuilder<quiet>&) {}
};
class privatetick : public Component {
public:
    static constexpr std::string_view typeName = "privatetick";
    static void describe(TypeBuilder<privatetick>&) {}

private:
    void tick() override {}
};
class probechild : public probe {
public:
    static constexpr std::string_view typeName = "probechild";
    static void describe(TypeBuilder<probechild>& type) { type.inherit<probe>(); }
};

TEST(ComponentRegistry, KnowsWhichTypesTick) {
    ComponentRegistry registry;
    registerTestComponents(registry);
    registry.add<quiet>();
    registry.add<privatetick>();
    registry.add<probechild>();
    for (const auto& [name, ticks] : std::vector<std::pair<std::string, bool>>{
             {"probe", true}, {"probechild", true}, {"privatetick", true}, {"quiet", false}, {"destroyer", false}}) {
        ASSERT_NE(registry.find(name), nullptr) << name;
        EXPECT_EQ(registry.find(name)->ticks, ticks) << name;
    }
}

}  // namespace
}  // namespace wr::testing
