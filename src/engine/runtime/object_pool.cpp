#include "engine/runtime/object_pool.hpp"

#include <algorithm>

namespace wr {

std::uint32_t ObjectPool::allocate() {
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    ObjectData& d = slots_[i];
    d = ObjectData{};
    d.generation = nextGeneration_++;
    d.alive = true;
    order_.push_back(i);
    return i;
}

void ObjectPool::release(std::uint32_t i) {
    ObjectData& d = slots_[i];
    d.components.clear();
    d.types.clear();
    d.bindings.clear();
    d.children.clear();
    d.alive = false;
    d.generation = 0;
    released_.push_back(i);
    orderDirty_ = true;
}

void ObjectPool::clear() {
    for (auto& d : slots_) d.components.clear();
    slots_.clear();
    free_.clear();
    released_.clear();
    order_.clear();
    orderDirty_ = false;
}

ObjectData* ObjectPool::find(const Object& o) {
    if (o.program() != program_ || o.generation() == 0 || o.index() >= slots_.size()) return nullptr;
    ObjectData& d = slots_[o.index()];
    return (d.alive && d.generation == o.generation()) ? &d : nullptr;
}

const ObjectData* ObjectPool::find(const Object& o) const { return const_cast<ObjectPool*>(this)->find(o); }

void ObjectPool::sweepOrder() {
    if (!orderDirty_) return;
    order_.erase(std::remove_if(order_.begin(), order_.end(), [&](std::uint32_t i) { return !slots_[i].alive; }),
                 order_.end());
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
    orderDirty_ = false;
}

void ObjectPool::attach(std::uint32_t child, std::uint32_t parent) {
    slots_[child].parent = parent;
    slots_[parent].children.push_back(child);
}

void ObjectPool::detach(std::uint32_t child) {
    const std::uint32_t p = slots_[child].parent;
    if (p == ObjectData::kNone) return;
    auto& siblings = slots_[p].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    slots_[child].parent = ObjectData::kNone;
}

bool ObjectPool::activeInHierarchy(std::uint32_t i) const {
    for (std::uint32_t n = i; n != ObjectData::kNone; n = slots_[n].parent) {
        if (!slots_[n].activeSelf) return false;
    }
    return true;
}

Vec3 ObjectPool::worldPosition(std::uint32_t i) const { return slots_[i].local + parentWorldPosition(i); }

Vec3 ObjectPool::parentWorldPosition(std::uint32_t i) const {
    Vec3 p{};
    for (std::uint32_t n = slots_[i].parent; n != ObjectData::kNone; n = slots_[n].parent) p = p + slots_[n].local;
    return p;
}

}  // namespace wr
