/*
 * Carries out what a handle is asked by finding its object in the program's pool anew on each
 * call. When the lookup fails, readers give an empty value and writers return without effect.
 * Parts, components and looks are read from the object found, while showing, hiding and body calls
 * go on to the program's internals and its physics.
 */
#include "engine/runtime/object.hpp"

#include <cmath>

#include "engine/runtime/program_impl.hpp"

namespace wr {

namespace {

// `name` and `tag` return references, so a gone handle needs a string that outlives the call.
const std::string kEmpty;

// The result points into the object's own storage; null stands for both a gone object and a part
// it lacks.
template <class Part>
Part* partOf(ObjectData* d, std::optional<Part> ObjectData::*part) {
    return d && (d->*part) ? &*(d->*part) : nullptr;
}

}  // namespace

ObjectData* Object::data() const { return program_ ? program_->impl_->pool.find(*this) : nullptr; }

bool Object::alive() const { return data() != nullptr; }

const std::string& Object::name() const {
    const ObjectData* d = data();
    return d ? d->name : kEmpty;
}

const std::string& Object::tag() const {
    const ObjectData* d = data();
    return d ? d->tag : kEmpty;
}

// The pool is asked by index alone, without the generation, so `alive` has to come first here and
// in the other calls that pass `index_`.
bool Object::active() const { return alive() && program_->impl_->pool.activeInHierarchy(index_); }

bool Object::activeSelf() const { return alive() && program_->impl_->pool.activeSelf(index_); }

void Object::setActive(bool shown) const {
    if (alive()) program_->impl_->setActive(index_, shown);
}

Vec3 Object::position() const { return alive() ? program_->impl_->pool.worldPosition(index_) : Vec3{}; }

// Only the local position is stored, so the parent's world position is taken off: under a parent
// at x 100, a target x of 130 is stored as 30.
void Object::setPosition(Vec3 p) const {
    if (!alive()) return;
    setLocalPosition(p - program_->impl_->pool.parentWorldPosition(index_));
}

Vec3 Object::localPosition() const {
    const ObjectData* d = data();
    return d ? d->local : Vec3{};
}

void Object::setLocalPosition(Vec3 p) const {
    ObjectData* d = data();
    if (!d) return;
    d->local = p;
    // Set on every write, even one that leaves the position as it was.
    d->movedByCode = true;
}

void Object::translate(Vec2 delta) const {
    const Vec3 p = localPosition();
    setLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
}

Object Object::parent() const {
    if (!alive()) return {};
    const ObjectPool& pool = program_->impl_->pool;
    const std::uint32_t p = pool.parent(index_);
    return p == ObjectData::kNone ? Object{} : pool.handle(p);
}

UiLabel* Object::label() const { return partOf(data(), &ObjectData::label); }
UiImage* Object::image() const { return partOf(data(), &ObjectData::image); }
UiButton* Object::button() const { return partOf(data(), &ObjectData::button); }
Animator* Object::animator() const { return partOf(data(), &ObjectData::animator); }
SoundSource* Object::sound() const { return partOf(data(), &ObjectData::sound); }

// An animator state without pictures falls through to the image, and then to the sprite of the
// definition.
std::string Object::picture() const {
    const ObjectData* d = data();
    if (!d) return {};
    // An animator's state picks the picture, of a sprite or of a UI image alike.
    if (d->animator) {
        const bool paused = program_->timeScale() == 0.0f;
        if (const AnimState* s = d->animator->current(paused); s && !s->pictures.empty()) {
            // The sequence advances with game time, so a paused world holds still.
            const auto frame =
                static_cast<std::size_t>(std::floor(program_->time() * static_cast<double>(s->framesPerSecond)));
            // At 1.25 s and 10 pictures a second, frame is 12, and of 5 pictures number 2 shows.
            // The check for an empty list above also keeps this from dividing by zero.
            return s->pictures[frame % s->pictures.size()];
        }
    }
    if (d->image) return d->image->picture;
    if (d->def && d->def->sprite) return d->def->sprite->picture;
    return {};
}

const ObjectDef* Object::def() const {
    const ObjectData* d = data();
    return d ? d->def : nullptr;
}

bool Object::hasBody() const {
    const ObjectData* d = data();
    // Body 0 is a valid one; a negative number means the object has none.
    return d && d->body >= 0;
}

void Object::addForce(Vec2 force) const {
    const ObjectData* d = data();
    if (d && d->body >= 0) program_->impl_->physics->addForce(d->body, force);
}

void Object::addStepForce(Vec2 force) const {
    const ObjectData* d = data();
    if (d && d->body >= 0) program_->impl_->physics->addStepForce(d->body, force);
}

Vec2 Object::velocity() const {
    const ObjectData* d = data();
    return d && d->body >= 0 ? program_->impl_->physics->velocity(d->body) : Vec2{};
}

void Object::setVelocity(Vec2 v) const {
    const ObjectData* d = data();
    if (d && d->body >= 0) program_->impl_->physics->setVelocity(d->body, v);
}

void Object::setText(std::string_view text) const {
    if (UiLabel* l = label()) l->text = std::string(text);
}
void Object::setFill(float amount) const {
    if (UiImage* i = image()) i->setFill(amount);
}
void Object::setImageEnabled(bool enabled) const {
    if (UiImage* i = image()) i->enabled = enabled;
}
Color Object::tint() const {
    const ObjectData* d = data();
    return d ? d->tint : Color{};
}
void Object::setTint(Color tint) const {
    if (ObjectData* d = data()) d->tint = tint;
}
void Object::setFlag(std::string_view flag, bool value) const {
    if (Animator* a = animator()) a->setFlag(flag, value);
}

Component* Object::componentAt(std::size_t i) const {
    const ObjectData* d = data();
    // An index past the end gives null, as a gone object does; the component stays owned by its
    // object.
    return d && i < d->components.size() ? d->components[i].get() : nullptr;
}

std::size_t Object::componentCount() const {
    const ObjectData* d = data();
    return d ? d->components.size() : 0;
}

std::string_view Template::name() const { return def_ ? std::string_view(def_->name) : std::string_view{}; }

}  // namespace wr
