/*
 * Hands out object indices and keeps the hierarchy, visibility and per-frame lists that go with
 * them. An index passes from allocate to enlist, then release, and returns to circulation only in
 * sweepOrder. Visibility is cached per slot and pushed down the tree on each change, while world
 * positions are summed up the parent chain on demand.
 */
#include "engine/runtime/object_pool.hpp"

#include <algorithm>

#include "engine/runtime/component_type.hpp"

namespace wr {

std::uint32_t ObjectPool::allocate() {
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
        *slots_[i].data = ObjectData{};
    } else {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({&data_.emplace_back()});
    }
    Slot& s = slots_[i];
    // The counter is shared by all slots and clear() does not reset it, so handles from before a
    // reuse or a clear do not match.
    s.generation = nextGeneration_++;
    s.parent = ObjectData::kNone;
    s.activeSelf = true;
    s.shown = true;
    order_.push_back(i);
    return i;
}

void ObjectPool::enlist(std::uint32_t i) {
    const ObjectData& d = at(i);
    for (std::size_t s = 0; s < d.components.size(); ++s) {
        if (d.types[s]->ticks) ticking_.push_back({d.components[s].get(), i, static_cast<std::uint16_t>(s)});
    }
    if (d.body >= 0) bodies_.push_back(i);
    if (d.sound) sounds_.push_back(i);
    if (d.button) buttons_.push_back(i);
}

void ObjectPool::release(std::uint32_t i) {
    ObjectData& d = at(i);
    // Pointers in ticking_ to these components dangle until the sweep; check alive() before using
    // one.
    d.components.clear();
    d.types.clear();
    d.bindings.clear();
    d.children.clear();
    slots_[i].generation = 0;
    slots_[i].shown = false;
    // Not put in free_ yet: reuse before the sweep would make the index alive again, and its old
    // list entries would survive beside the new ones.
    released_.push_back(i);
    orderDirty_ = true;
}

void ObjectPool::clear() {
    for (auto& d : data_) d.components.clear();
    data_.clear();
    slots_.clear();
    free_.clear();
    released_.clear();
    order_.clear();
    ticking_.clear();
    bodies_.clear();
    sounds_.clear();
    buttons_.clear();
    orderDirty_ = false;
}

void ObjectPool::sweepOrder() {
    if (!orderDirty_) return;
    const auto gone = [&](std::uint32_t i) { return !alive(i); };
    std::erase_if(order_, gone);
    std::erase_if(ticking_, [&](const Ticking& t) { return gone(t.object); });
    std::erase_if(bodies_, gone);
    std::erase_if(sounds_, gone);
    std::erase_if(buttons_, gone);
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
    orderDirty_ = false;
}

// Leaves any earlier parent's children untouched, so detach first.
void ObjectPool::attach(std::uint32_t child, std::uint32_t parent) {
    slots_[child].parent = parent;
    at(parent).children.push_back(child);
    updateShown(child);
}

void ObjectPool::detach(std::uint32_t child) {
    const std::uint32_t p = slots_[child].parent;
    if (p == ObjectData::kNone) return;
    auto& siblings = at(p).children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    slots_[child].parent = ObjectData::kNone;
    updateShown(child);
}

void ObjectPool::setActiveSelf(std::uint32_t i, bool shown) {
    slots_[i].activeSelf = shown;
    updateShown(i);
}

void ObjectPool::updateShown(std::uint32_t i) {
    Slot& s = slots_[i];
    const bool shown = s.activeSelf && (s.parent == ObjectData::kNone || slots_[s.parent].shown);
    if (s.shown == shown) return;  // nor does anything below it change
    // Set before the recursion, because each child reads its parent's flag.
    s.shown = shown;
    for (std::uint32_t child : s.data->children) updateShown(child);
}

Vec3 ObjectPool::worldPosition(std::uint32_t i) const { return at(i).local + parentWorldPosition(i); }

Vec3 ObjectPool::parentWorldPosition(std::uint32_t i) const {
    Vec3 p{};
    // With locals 1, parent 2 and root 5 on one axis, this gives 7 and worldPosition 8.
    for (std::uint32_t n = slots_[i].parent; n != ObjectData::kNone; n = slots_[n].parent) p = p + at(n).local;
    return p;
}

}  // namespace wr
