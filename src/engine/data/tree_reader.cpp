/*
 * Turns a file's "objects" list into a flat list of objects, in passes: places and names first,
 * then objects and instances, then buttons, then checks on the whole tree. An entry that names a
 * template makes `require` read that template's file through `define`, `templateFile` and `tree`
 * again, so templates are read depth first and on demand. `files_` keeps the state of each
 * template and `reading_` the chain being read, which together stop cycles and bound the depth.
 * Templates must be declared before any tree is read, since `require` finds only declared names.
 * Errors go to the shared load context.
 */
#include "engine/data/tree_reader.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "engine/data/data_document.hpp"
#include "engine/data/key_table.hpp"
#include "engine/data/object_entry.hpp"
#include "engine/data/object_links.hpp"
#include "engine/data/scene_components.hpp"
#include "engine/data/scene_instance.hpp"
#include "engine/data/scene_limits.hpp"
#include "engine/runtime/registry.hpp"

namespace wr::scene {

// The name is the file name without folder and extension: templates/door.json declares "door", and
// a second door.json in another folder is refused.
bool TreeReader::declareTemplate(const DataText& in) {
    const std::string name = std::filesystem::path(in.source).stem().string();
    if (load_.catalog.findTemplate(name))
        return load_.fail({in.source, "", "", ""}, "a template named \"" + name + "\" exists twice");
    auto t = std::make_unique<TreeDef>();
    t->name = name;
    TemplateFile& f = files_[name];
    f.text = &in;
    f.def = t.get();
    // The catalog takes ownership here; `f.def` stays valid because moving the unique_ptr does not
    // move the tree it points to.
    load_.catalog.templates.emplace(name, std::move(t));
    return true;
}

bool TreeReader::defineAll() {
    for (auto& [name, t] : files_) {
        // Reading one template may already have read others further down the map, so the state is
        // looked at again for each. Templates that nothing instances are read here too, so their
        // errors are also found.
        if (t.state == TemplateFile::State::Declared) define(name, t);
        if (load_.failed()) return false;
    }
    return true;
}

void TreeReader::define(const std::string& name, TemplateFile& t) {
    // Must be set before the file is read: a nested `require` recognises a cycle by this state.
    t.state = TemplateFile::State::Reading;
    reading_.push_back(name);
    const bool ok = templateFile(*t.text, *t.def, t.layout);
    reading_.pop_back();
    t.state = ok ? TemplateFile::State::Done : TemplateFile::State::Failed;
    if (!ok) return;
    // The root is left out because an instance's root goes by the instance's own name. The paths
    // and the skin note are filled only for a template that was read without error.
    for (std::size_t k = 1; k < t.layout.paths.size(); ++k) t.byPath.emplace(t.layout.paths[k], k);
    for (std::size_t k = 0; k < t.def->objects.size() && t.needsSkin.empty(); ++k) {
        if (auto pic = pictureNeedingSkin(t.def->objects[k]))
            t.needsSkin = *pic + " of object \"" + t.layout.paths[k] + "\"";
    }
}

// The returned pointer stays good while other templates are read, since the entries of a std::map
// do not move and nothing is added to `files_` after the declarations.
const TemplateFile* TreeReader::require(const std::string& name, const Where& w) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        load_.fail(w, "template: no template named " + shown(Json(name)) + " in templates/");
        return nullptr;
    }
    TemplateFile& t = it->second;
    if (t.state == TemplateFile::State::Reading) {
        std::string chain;
        // Starts at the template's own place in the chain, leaving out those that merely led to
        // it. With a, b, c being read and c asking for b, the message shows b -> c -> b.
        const auto from = std::find(reading_.begin(), reading_.end(), name);
        for (auto r = from; r != reading_.end(); ++r) chain += *r + " -> ";
        load_.fail(w, "template: \"" + name + "\" instances itself (" + chain + name + ")");
        return nullptr;
    }
    if (t.state == TemplateFile::State::Declared) {
        // Each level recurses through `tree`, so this bounds the call stack as well. A template
        // that is already read is returned at any depth, as it needs no further recursion.
        if (reading_.size() >= limits::kInstanceDepth) {
            load_.fail(w, "template: templates instance each other more than " +
                              std::to_string(limits::kInstanceDepth) + " levels deep");
            return nullptr;
        }
        define(name, t);
    }
    // A template that failed gives null without a new message; the error was recorded when it was
    // read.
    return t.state == TemplateFile::State::Done ? &t : nullptr;
}

namespace {

// A template file holds its tree and nothing else.
constexpr auto kTemplateFileKeys = std::to_array<KeyRule<TreeDef>>({
    {"objects"},  // read by the tree walk
});

}  // namespace

bool TreeReader::templateFile(const DataText& in, TreeDef& out, Layout& layout) {
    Json doc;
    if (!readDocument(load_, in, doc)) return false;
    const Where file{in.source, "", "", ""};
    if (!onlyTableKeys(load_, kTemplateFileKeys, doc, file)) return false;
    // A template may be read in the middle of a scene or of another template, so the flag is saved
    // and put back, also when reading fails, and not simply cleared.
    const bool outer = load_.inTemplate;
    load_.inTemplate = true;
    const bool read = tree(doc, in.source, out, layout);
    load_.inTemplate = outer;
    if (!read) return false;
    // Object 0 is the root: `tree` takes the default name of an instance from it without asking
    // whether it exists.
    if (out.objects.empty()) return load_.fail(file, "a template needs at least one object");
    for (std::size_t n = 1; n < out.objects.size(); ++n) {
        if (out.objects[n].parent < 0) {
            return load_.fail(
                whereIn(file, layout, n),
                "every other object of a template must have a parent (the template is spawned as one tree)");
        }
    }
    return true;
}

bool TreeReader::tree(const Json& doc, const std::string& source, TreeDef& out, Layout& layout) {
    const Where file{source, "", "", ""};
    auto list = doc.find("objects");
    if (list == doc.end() || !list->is_array()) return load_.fail(file, "expected \"objects\": [ ... ]");
    out.source = source;

    // First where every entry goes and by which names it is reached, so that links may
    // name objects further down the file.
    std::vector<Entry> entries(list->size());
    Names names;
    // Counts the places given out so far. A plain object, an instance of a template with three
    // objects and another plain object get the bases 0, 1 and 4, and the total is 5.
    std::size_t total = 0;
    for (std::size_t n = 0; n < list->size(); ++n) {
        const Json& j = (*list)[n];
        const std::string at = "objects[" + std::to_string(n) + "]";
        if (!j.is_object()) return load_.fail(file, at + ": expected an object, got " + shown(j));
        Entry& e = entries[n];
        e.base = total;
        auto name = j.find("name");
        if (name != j.end()) {
            if (!name->is_string() || !validName(name->get_ref<const std::string&>())) {
                return load_.fail(file,
                                  at + ": every object needs a non-empty \"name\" without \"/\", got " + shown(*name));
            }
            e.name = name->get<std::string>();
        }
        if (auto t = j.find("template"); t != j.end()) {
            Where w = file;
            w.object = e.name.empty() ? at : e.name;
            if (!t->is_string()) return load_.fail(w, "template: expected the name of a template, got " + shown(*t));
            std::string templateName;
            if (!load_.assetName(*t, templateName, w, "template", "templates")) return false;
            // May read further template files before it returns. Afterwards the template's object
            // count is known, which the base of the next entry depends on.
            e.templ = require(t->get<std::string>(), w);
            if (!e.templ) return false;
            // An instance without a name of its own goes by the name of the template's root.
            if (e.name.empty()) e.name = e.templ->def->objects[0].name;
            total += e.templ->def->objects.size();
        } else {
            if (e.name.empty()) return load_.fail(file, at + ": every object needs a non-empty \"name\"");
            total += 1;
        }
        // Checked before any object is created. Each finished template has passed the same limit,
        // so templates that multiply through nesting are stopped while this is still only a count.
        if (total > limits::kObjectsPerTree) {
            return load_.fail(file, "more than " + std::to_string(limits::kObjectsPerTree) +
                                        " objects, counting every object that instances bring");
        }
    }
    // Objects and layout lists are sized together and share one index: position n means the same
    // object in all five.
    out.objects.assign(total, ObjectDef{});
    layout.paths.assign(total, std::string());
    layout.rects.assign(total, std::nullopt);
    layout.instance.assign(total, std::string());
    layout.templ.assign(total, std::string());
    for (const Entry& e : entries) {
        layout.paths[e.base] = e.name;
        out.objects[e.base].name = e.name;
        names.add(e.name, static_cast<int>(e.base));
        if (!e.templ) continue;
        for (std::size_t k = 1; k < e.templ->layout.paths.size(); ++k) {
            // An instance "Door1" of a template with the path "Panel/Knob" is reached here as
            // "Door1/Panel/Knob", so paths grow by one name per level of instancing.
            layout.paths[e.base + k] = e.name + "/" + e.templ->layout.paths[k];
            names.add(layout.paths[e.base + k], static_cast<int>(e.base + k));
        }
    }

    for (std::size_t n = 0; n < entries.size(); ++n) {
        const Json& j = (*list)[n];
        const Entry& e = entries[n];
        const bool ok = e.templ ? readInstance(load_, j, e, names, n == 0, out, layout, file)
                                : readObject(load_, j, names, e.base, n == 0, out.objects, layout, file);
        if (!ok) return false;
    }
    // Buttons bind to components of any object of the tree, so they are read last.
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const Entry& e = entries[n];
        if (e.templ) continue;
        auto v = (*list)[n].find("button");
        if (v == (*list)[n].end()) continue;
        Where w = file;
        w.object = e.name;
        // A hint is only drawn for one device, and a button no one sees must not be pressed.
        if (out.objects[e.base].hint != Hint::Any) {
            return load_.fail(w, "hint: a button is for every device; mark its pictures and texts instead");
        }
        ButtonDef b;
        if (!readButton(load_, *v, names, out.objects, b, w)) return false;
        out.objects[e.base].button = std::move(b);
    }

    // A mark goes round a picture in the world (a hazard, a pickup), never round the menus'.
    for (std::size_t n = 0; n < out.objects.size(); ++n) {
        const ObjectDef& o = out.objects[n];
        if (o.mark == Mark::None || ((o.sprite || o.animator) && !layout.rects[n])) continue;
        return load_.fail(whereIn(file, layout, n),
                          "mark: only an object drawn in the world (a sprite or an "
                          "animation, no rect) can be marked");
    }
    // Placed only after every entry is read, because a rect counts from the rects above it and
    // those may stand further down the file.
    if (auto bad = placeRects(out.objects, layout.rects, limits::kRectPosition)) {
        return load_.fail(whereIn(file, layout, *bad),
                          "rect: placed beyond " + boundText(limits::kRectPosition) +
                              " pixels from the screen's corner, counting the rects above it");
    }
    if (auto bad = bodyOutOfBounds(out.objects, limits::kPosition)) {
        return load_.fail(whereIn(file, layout, *bad),
                          "position: the body lies beyond " + boundText(limits::kPosition) +
                              " units from the world's origin, counting the positions above it");
    }
    return componentChecks(out, layout, file);
}

// On the tree as it will be built: instances expanded, overrides applied.
bool TreeReader::componentChecks(const TreeDef& tree, const Layout& layout, const Where& file) {
    // Fields are applied as in a real build, but no objects exist yet, so each link resolves to an
    // empty Object. A component's check therefore cannot judge from the probe whether a link leads
    // anywhere.
    class NoLinks final : public LinkResolver {
    public:
        Object object(const ObjectLink&) const override { return {}; }
    } noLinks;
    for (std::size_t n = 0; n < tree.objects.size(); ++n) {
        const ObjectDef& o = tree.objects[n];
        ObjectShape shape;
        // An object with colliders alone also counts as having a body.
        shape.hasBody = o.body.has_value() || !o.colliders.empty();
        shape.hasAnimator = o.animator.has_value();
        if (o.animator) shape.animatorFlags = o.animator->flags;
        for (const ComponentDef& c : o.components) {
            if (c.type->checks.empty()) continue;
            // A throwaway component: fields the data leaves out keep the values `create` gave
            // them, so the checks see the defaults and the written values together.
            const std::unique_ptr<Component> probe = c.type->create();
            for (const auto& [fieldIndex, value] : c.values) c.type->fields[fieldIndex].apply(*probe, value, noLinks);
            for (const ComponentCheck& check : c.type->checks) {
                const std::string problem = check(*probe, shape);
                // An empty text means the check has nothing to object to; the first problem ends
                // the load.
                if (problem.empty()) continue;
                Where w = whereIn(file, layout, n);
                w.part = "component \"" + c.type->name + "\"";
                return load_.fail(w, problem);
            }
        }
    }
    return true;
}

// Must run after `defineAll`: the skin note is filled when a template is read, and one not read
// yet would pass here unnoticed. The lookup with `at` throws for an undeclared name;
// `declareTemplate` enters each template in the catalog and in `files_` alike.
bool TreeReader::spawnedTemplatesHaveSkins() {
    for (const auto& [def, w] : load_.spawned) {
        const TemplateFile& t = files_.at(def->name);
        if (!t.needsSkin.empty()) {
            return load_.fail(w, "template \"" + def->name + "\" is spawned as it is, but its " + t.needsSkin +
                                     " needs a skin; spawn a template that instances it with a \"skin\"");
        }
    }
    return true;
}

}  // namespace wr::scene
