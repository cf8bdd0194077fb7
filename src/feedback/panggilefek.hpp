#pragma once
// Spawns an effect where it is: once when the C key is released, and once in every frame
// after the hero touched it or an enemy left it.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class panggilefek : public Component {
public:
    Template efek;         // the effect
    bool panggel = false;  // spawning every frame; nothing switches it off

    static constexpr std::string_view typeName = "panggilefek";
    static void describe(TypeBuilder<panggilefek>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;
    void contactEnd(const Contact& c) override;

private:
    void spawnHere();
};

}  // namespace wr
