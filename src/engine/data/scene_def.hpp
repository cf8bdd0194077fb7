#pragma once
// Scenes and templates as the loader hands them to the program: checked, with every link
// resolved to a position in the same tree and every component type, field and action found.
// Building a scene from a def cannot fail.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/field_value.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/base/math.hpp"

namespace wr {

struct ComponentType;
struct ActionDesc;

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    float gravityScale = 1.0f;
    float mass = 0.0f;  // 0 = from the colliders' density
    float linearDamping = 0.0f;
    bool fixedRotation = true;
};

struct ColliderDef {
    enum class Shape : std::uint8_t { Box, Circle } shape = Shape::Box;
    Vec2 size{1.0f, 1.0f};  // box width and height
    float radius = 0.5f;    // circle
    Vec2 offset{};
    bool trigger = false;
    float friction = 0.0f;
    float density = 1.0f;
};

// A rectangle of the screen in logical pixels (1280 x 720, origin top left).
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct SpriteDef {
    std::string picture;
    Vec2 size{1.0f, 1.0f};  // world units
};

// The object the view follows; its world position is the centre of the screen.
struct CameraDef {
    Color background{40, 44, 52, 255};
};

struct SoundDef {
    std::string clip;
    bool loop = false;
    float volume = 1.0f;
    float length = 0.0f;     // seconds of real time; 0 = until hidden
    bool continues = false;  // a loop that plays on into the next scene's (sound.hpp)
};

enum class Align : std::uint8_t { Left, Center, Right };

struct LabelDef {
    std::string text;
    float size = 32.0f;  // logical pixels
    Color color{};
    Align align = Align::Center;
};

// How an image shows its fill amount: not at all, cut from the top (filled from the
// bottom), cut from the right, or as a clockwise sweep from the top.
enum class FillMethod : std::uint8_t { None, Vertical, Horizontal, Radial };

struct ImageDef {
    std::string picture;
    bool enabled = true;
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    Color color{};  // tint
};

struct BindingDef {
    int object = -1;  // position in the same tree
    const ComponentType* type = nullptr;
    std::size_t componentSlot = 0;  // which component of that object
    const ActionDesc* action = nullptr;
};

struct ButtonDef {
    std::vector<BindingDef> onClick;
    bool interactable = true;
    std::vector<Key> keys;
    // A button that stands for a key on a touch screen: pressing it presses this key for the
    // frame, for every component and every button mapped to it (see Program's frame order).
    std::optional<Key> pressesKey;
    std::string pressedPicture;  // shown while held; else the picture darkens
};

struct AnimatorDef {
    std::vector<std::string> flags;
    std::vector<AnimState> states;
};

// Which device an object's picture and text are a hint for: drawn always, only where keys
// are shown (a key cap), or only where taps and swipes are (a hand). The front end says which
// its device shows (draw_list.hpp); an object's mark holds for its children too.
enum class Hint : std::uint8_t { Any, Keys, Touch };

// What a world object is to the player, drawn as a bold mark of its own shape when the
// player asks for high contrast (draw_list.hpp): something that hurts, or something to take.
enum class Mark : std::uint8_t { None, Hazard, Pickup };

struct ComponentDef {
    const ComponentType* type = nullptr;
    std::vector<std::pair<std::size_t, FieldValue>> values;  // field position -> value
};

struct ObjectDef {
    std::string name;
    std::string tag;
    bool active = true;
    Hint hint = Hint::Any;
    Mark mark = Mark::None;
    Vec3 position{};                 // local to the parent
    int parent = -1;                 // position in the same tree, always before this one
    std::optional<ScreenRect> rect;  // a user-interface object, placed on the screen
    std::optional<CameraDef> camera;
    std::optional<SpriteDef> sprite;
    std::optional<BodyDef> body;
    std::vector<ColliderDef> colliders;
    std::optional<SoundDef> sound;
    std::optional<LabelDef> label;
    std::optional<ImageDef> image;
    std::optional<ButtonDef> button;
    std::optional<AnimatorDef> animator;
    std::vector<ComponentDef> components;
};

// A scene, or a template: for a template the first object is the one spawned, the others
// are its descendants.
struct TreeDef {
    std::string name;    // scene name or template name
    std::string source;  // file it came from, for messages
    std::vector<ObjectDef> objects;
};

struct SceneDef {
    int index = 0;
    TreeDef tree;
    Vec2 gravity{0.0f, -9.81f};
};

// Everything under a data folder, checked as a whole before anything runs.
struct Catalog {
    std::map<int, SceneDef> scenes;
    std::map<std::string, std::unique_ptr<TreeDef>, std::less<>> templates;
    // Of the bytes of every file read, with the file names: the same data gives the same
    // fingerprint on any machine, in any folder. A recording keeps it (replay.hpp).
    std::uint64_t fingerprint = 0;

    const SceneDef* scene(int index) const;
    const TreeDef* findTemplate(std::string_view name) const;
};

}  // namespace wr
