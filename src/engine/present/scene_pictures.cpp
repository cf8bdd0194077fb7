/*
 * Walks a scene's object definitions, and the templates their component fields link to, and
 * gathers each picture with the size and tint it would be drawn in. One Collector does the walk:
 * tree() takes the objects' own pictures first, then those their components name, and both routes
 * end in add(), which filters and stores. A component's templates lead back into tree(), so the
 * walk follows spawns of spawns. Duplicates are allowed to pile up on the way and are removed in
 * result(), which moves the list out and so has to come last.
 */
#include "engine/present/scene_pictures.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <variant>

#include "engine/present/screen.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/component_type.hpp"

namespace wr {

// Multiplying before dividing keeps the integer result useful: 255 gives 765 / 4 = 191, rounded
// down. The alpha passes through unchanged.
Color pressedTint(Color tint) {
    return {static_cast<std::uint8_t>(tint.r * 3 / 4), static_cast<std::uint8_t>(tint.g * 3 / 4),
            static_cast<std::uint8_t>(tint.b * 3 / 4), tint.a};
}

namespace {

// Serves one scene and one call: it holds references to the scene and to the predicate, so both
// must outlive it.
class Collector {
public:
    Collector(const TreeDef& scene, const std::function<bool(std::string_view)>& isPicture)
        : scene_(scene), isPicture_(isPicture) {}

    void tree(const TreeDef& t) {
        // The tree is marked, by address, before its contents are walked, so a template that
        // spawns itself, directly or through others, returns here instead of recursing forever.
        if (!seen_.insert(&t).second) return;
        for (const ObjectDef& o : t.objects) object(o);
        for (const ObjectDef& o : t.objects) {
            for (const ComponentDef& c : o.components) component(t, o, c);
        }
    }

    std::vector<ScenePicture> result() && {
        // unique() drops only equal neighbours, so the sort has to come first.
        std::sort(out_.begin(), out_.end());
        out_.erase(std::unique(out_.begin(), out_.end()), out_.end());
        return std::move(out_);
    }

private:
    void add(const std::string& picture, Vec2 size, Color tint) {
        // Written as "not greater than zero" so that a NaN size is refused too; it would break the
        // ordering the sort relies on.
        if (picture.empty() || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
        // Comparison ignores alpha, so entries differing only there count as duplicates; one fixed
        // value makes the result independent of which of them survives.
        tint.a = 255;
        out_.push_back({picture, size, tint});
    }

    // The boxes an object's picture is drawn in (one at most) and its tint there.
    static bool box(const ObjectDef& o, Vec2& size, Color& tint) {
        // The screen rectangle decides the kind of object: with a rectangle but no image there is
        // no box, even if a sprite is present.
        if (o.rect && o.image) {
            size = {o.rect->w, o.rect->h};
            tint = o.image->color;
            return true;
        }
        if (!o.rect && (o.sprite || o.animator)) {
            // World sizes are in units: a 2 x 1.5 sprite becomes 128 x 96 pixels, and an object
            // with only an animator counts as one unit square, 64 x 64.
            const Vec2 units = o.sprite ? o.sprite->size : Vec2{1, 1};
            size = {units.x * kPixelsPerUnit, units.y * kPixelsPerUnit};
            tint = Color{};
            return true;
        }
        return false;
    }

    void object(const ObjectDef& o) {
        Vec2 size;
        Color tint;
        if (!box(o, size, tint)) return;
        for (const Color& t : tints(o, tint)) pictures(o, size, t);
    }

    // The tints an object's pictures are drawn in: that of its box, and for a world object
    // those its components may set (an image's colour is the data's alone).
    static std::vector<Color> tints(const ObjectDef& o, Color boxTint) {
        std::vector<Color> out{boxTint};
        if (o.rect) return out;
        for (const ComponentDef& c : o.components) {
            if (c.type) out.insert(out.end(), c.type->tints.begin(), c.type->tints.end());
        }
        return out;
    }

    // The object's own pictures (its picture, a pressed one, its animation frames) in `tint`.
    void pictures(const ObjectDef& o, Vec2 size, Color tint) {
        if (o.rect) {
            // The image is used unchecked: the caller has already had box() succeed, which for an
            // object with a rectangle means the image exists.
            add(o.image->picture, size, tint);
            if (o.button) {
                if (!o.button->pressedPicture.empty()) {
                    add(o.button->pressedPicture, size, tint);
                } else {
                    // Without a pressed picture the normal one is drawn darkened, so it is needed
                    // in a second tint.
                    add(o.image->picture, size, pressedTint(tint));
                }
            }
        } else if (o.sprite) {
            add(o.sprite->picture, size, tint);
        }
        // Not part of the chain above: animation frames are added for screen objects as well, at
        // the rectangle's size.
        if (o.animator) {
            for (const AnimState& s : o.animator->states) {
                for (const std::string& p : s.pictures) add(p, size, tint);
            }
        }
    }

    // Pictures a component names go into the images it links to, else into its own object's;
    // templates it names may be spawned.
    void component(const TreeDef& t, const ObjectDef& owner, const ComponentDef& c) {
        // Pictures and targets are gathered from the whole component before being paired, since a
        // picture's field may come before the link that says where it goes.
        std::vector<std::string> pictures;
        std::vector<const ObjectDef*> targets;
        std::vector<const TreeDef*> templates;
        const auto link = [&](const ObjectLink& l) {
            // The sign is tested before the cast, as -1 would turn into a huge index. An index
            // counts within the tree at hand, while a name is looked up in the scene, even for a
            // component of a template; several objects of that name all become targets.
            if (l.index >= 0 && static_cast<std::size_t>(l.index) < t.objects.size()) {
                targets.push_back(&t.objects[static_cast<std::size_t>(l.index)]);
            } else if (!l.sceneObject.empty()) {
                for (const ObjectDef& o : scene_.objects) {
                    if (o.name == l.sceneObject) targets.push_back(&o);
                }
            }
        };
        const auto value = [&](const FieldValue& v) {
            if (const auto* s = std::get_if<std::string>(&v); s && isPicture_(*s)) pictures.push_back(*s);
            if (const auto* one = std::get_if<ObjectLink>(&v)) link(*one);
            if (const auto* many = std::get_if<std::vector<ObjectLink>>(&v)) {
                for (const ObjectLink& l : *many) link(l);
            }
            if (const auto* one = std::get_if<TemplateLink>(&v); one && one->def) templates.push_back(one->def);
            if (const auto* many = std::get_if<std::vector<TemplateLink>>(&v)) {
                for (const TemplateLink& l : *many) {
                    if (l.def) templates.push_back(l.def);
                }
            }
        };
        std::set<std::size_t> given;
        for (const auto& [field, v] : c.values) {
            given.insert(field);
            value(v);
        }
        defaults(c, given, pictures);

        // Also reached when links were given but none of them led to an object.
        if (targets.empty()) targets.push_back(&owner);
        for (const std::string& p : pictures) {
            for (const ObjectDef* o : targets) {
                Vec2 size;
                Color tint;
                // A target that draws nothing has no size to prepare a picture for.
                if (!box(*o, size, tint)) continue;
                for (const Color& each : tints(*o, tint)) add(p, size, each);
            }
        }
        for (const TreeDef* spawned : templates) tree(*spawned);
    }

    // Texts a component holds of its own, for the fields the data leaves out.
    void defaults(const ComponentDef& c, const std::set<std::size_t>& given, std::vector<std::string>& pictures) {
        if (!c.type || !c.type->create) return;
        // One instance per component type is made and kept for the whole walk, only to read its
        // initial field values; its wake and start are not called here.
        std::unique_ptr<Component>& fresh = fresh_[c.type];
        if (!fresh) fresh = c.type->create();
        if (!fresh) return;
        for (std::size_t i = 0; i < c.type->fields.size(); ++i) {
            const FieldDesc& f = c.type->fields[i];
            // A field the data sets is skipped, since its initial text is replaced and would add a
            // picture that is not shown for that reason.
            if (given.count(i) || f.kind != FieldKind::String || !f.read) continue;
            const Value v = f.read(*fresh, 0);
            if (const auto* s = std::get_if<std::string>(&v); s && isPicture_(*s)) pictures.push_back(*s);
        }
    }

    const TreeDef& scene_;
    const std::function<bool(std::string_view)>& isPicture_;
    std::set<const TreeDef*> seen_;
    std::map<const ComponentType*, std::unique_ptr<Component>> fresh_;
    std::vector<ScenePicture> out_;
};

}  // namespace

std::vector<ScenePicture> scenePictures(const Catalog& catalog, int index,
                                        const std::function<bool(std::string_view)>& isPicture) {
    const SceneDef* scene = catalog.scene(index);
    if (!scene) return {};
    // The same tree is passed twice in effect: here as the place where names are looked up, below
    // as the start of the walk.
    Collector collect(scene->tree, isPicture);
    collect.tree(scene->tree);
    return std::move(collect).result();
}

}  // namespace wr
