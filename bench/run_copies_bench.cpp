// The run scene copied 1, 2, 4, 8, 16 and 32 times: what a frame and a body cost as the world
// grows, and whether anything costs more than in proportion. Three ways to copy it, each the
// same run world (run_world.hpp: nothing pressed, every hero's hearts kept full) N times:
//
//   programs   N programs of the run scene, stepped in lock step in this one process: each
//              has its own objects, task queue and Box2D world, so only what the process
//              shares (the caches, the allocator) can make a copy cost more.
//   bands      one program whose run scene holds the scene's objects N times, copy k lifted
//              40 units above copy k-1: one object store, one task queue and one Box2D world
//              of N times the bodies, and no copy reaches another (the scene is under 11 units
//              high), so no contact joins two copies.
//   overlap    the same one program with every copy at the scene's own coordinates: the
//              copies' bodies lie on one another, so Box2D finds pairs between copies (their
//              triggers touch every piece of every other copy) and the contacts grow with the
//              square of the copies.
//
// The copies of a one-program world are the scene's objects with "#k" added to their names
// and to every link to them; copy 0 keeps the scene's names. All copies draw from the
// program's one random source, so their spawns drift apart and the body counts are close to
// N times one copy's, not exactly.
//
// Each world is warmed up (--warmup_seconds, default 30) and then timed over
// --measure_seconds (default 10) of frames. The worlds play the same frames each time they
// are made anew, so the timed stretch is played again in fresh worlds, in rounds over every
// copy count, until the timings add up to --timed_seconds of the machine's time (default 1;
// at least 3 rounds), and the median of each count is taken: one copy's stretch lasts a few
// milliseconds, which one disturbance of the machine would otherwise decide, and this
// machine's pace drifts from one second to the next. Printed per layout: bodies (live shown objects with
// a physics body, on average over the stretch), live objects (at its end), us a frame, us a
// body, and the frame's and the body's cost over those of one copy.
//
// Options:
//   --layouts=programs,bands,overlap   which layouts, in this order (default all three)
//   --max_copies=N                     the largest copy count (default 32)
//   --copies=N                         this copy count alone (a power of two), for a profiler
//   --warmup_seconds=N  --measure_seconds=N  --timed_seconds=N
//   --data=DIR                         another data folder (default: the source tree's data/)

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "run_world.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr float kBand = 40.0f;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The data folder's files as texts, the run scene's own file apart.
struct DataTexts {
    std::vector<wr::DataText> scenes;  // every scene but the run
    std::vector<wr::DataText> templates;
    json run;
    std::string runSource;
};

DataTexts readData(const fs::path& dir) {
    DataTexts d;
    for (const auto& e : fs::directory_iterator(dir / "scenes")) {
        if (e.path().extension() != ".json") continue;
        std::string text = readFile(e.path());
        json j = json::parse(text);
        if (j.at("scene").get<int>() == wr::scenes::run) {
            d.run = std::move(j);
            d.runSource = e.path().string();
        } else {
            d.scenes.push_back({e.path().string(), std::move(text)});
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir / "templates")) {
        if (e.path().extension() != ".json") continue;
        d.templates.push_back(
            {fs::relative(e.path(), dir / "templates").replace_extension().string(), readFile(e.path())});
    }
    if (d.run.is_null()) throw std::runtime_error("no run scene in " + dir.string());
    return d;
}

// The position a template's first object gives, for instances that give none.
json templatePosition(const DataTexts& d, const std::string& name) {
    for (const auto& t : d.templates) {
        if (t.source != name) continue;
        const json j = json::parse(t.text);
        const json& first = j.contains("objects") ? j.at("objects").at(0) : j;
        if (first.contains("position")) return first.at("position");
    }
    return json::array({0, 0, 0});
}

// Every string in `v` that names an object of the scene (or an object of an instance,
// "Instance/Name"), renamed with the copy's suffix. A component's type is no link, though an
// object may bear its component's name ("HitPulse").
void renameLinks(json& v, const std::set<std::string>& names, const std::string& suffix) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const std::string head = s.substr(0, s.find('/'));
        if (names.count(head) != 0) v = head + suffix + s.substr(head.size());
    } else if (v.is_object()) {
        for (auto& [key, x] : v.items()) {
            if (key != "type") renameLinks(x, names, suffix);
        }
    } else if (v.is_array()) {
        for (auto& x : v) renameLinks(x, names, suffix);
    }
}

// The run scene with its objects `copies` times: at the same coordinates (`lift` 0) or copy
// k lifted by k * lift.
std::string copiedRunScene(const DataTexts& d, int copies, float lift) {
    json scene = d.run;
    const json original = scene.at("objects");
    std::set<std::string> names;
    for (const auto& o : original) names.insert(o.at("name").get<std::string>());
    json all = json::array();
    for (int k = 0; k < copies; ++k) {
        const std::string suffix = k == 0 ? "" : "#" + std::to_string(k);
        for (json o : original) {
            if (k > 0) {
                o["name"] = o.at("name").get<std::string>() + suffix;
                for (const char* key : {"parent", "fields", "components"}) {
                    if (o.contains(key)) renameLinks(o[key], names, suffix);
                }
            }
            // Only objects in the world move: a root with a position, or an instance whose
            // template places it. Screen objects (rect) and children stay as they are.
            if (lift != 0.0f && !o.contains("parent") && !o.contains("rect")) {
                json p =
                    o.contains("position")
                        ? o.at("position")
                        : (o.contains("template") ? templatePosition(d, o.at("template").get<std::string>()) : json());
                if (!p.is_null()) {
                    p[1] = p[1].get<float>() + lift * static_cast<float>(k);
                    o["position"] = p;
                }
            }
            all.push_back(std::move(o));
        }
    }
    scene["objects"] = std::move(all);
    return scene.dump();
}

// A catalog and a run scene program built from it, with every hero kept alive.
struct CopiedWorld {
    wr::ComponentRegistry registry;
    wr::Catalog catalog;
    std::unique_ptr<wr::Program> program;
    wr::FrameInput input;
    std::vector<wr::nyawa*> hearts;
    std::vector<wr::CharacterAnimation*> heroes;
    const wr::Catalog* from = nullptr;  // another's catalog, or null for the own one

    CopiedWorld(const DataTexts& d, int copies, float lift) {
        wr::registerGameComponents(registry);
        std::vector<wr::DataText> scenes = d.scenes;
        scenes.push_back({d.runSource, copiedRunScene(d, copies, lift)});
        const wr::LoadReport r = wr::loadCatalogFromText(scenes, d.templates, registry, catalog);
        if (!r.ok) throw std::runtime_error("the copied run scene does not load: " + r.error);
        start();
    }

    // One copy from the catalog of the data folder, as run_world.hpp plays it.
    explicit CopiedWorld(const wr::Catalog* shared) : from(shared) { start(); }

    // A new program from the same catalog, at the start of the run again.
    void start() {
        hearts.clear();
        heroes.clear();
        program = std::make_unique<wr::Program>(from != nullptr ? *from : catalog, 1);
        program->store().set(wr::keys::nyawakucing, 5);
        wr::shared(*program).buatngetest.kirim = true;
        wr::shared(*program).buatngetest.kirim2 = false;
        program->requestScene(wr::scenes::run);
        program->frame(input);
        if (program->sceneIndex() != wr::scenes::run) throw std::runtime_error("the run scene did not load");
        for (const wr::Object& o : program->objects()) {
            if (!o.active()) continue;
            if (auto* h = o.get<wr::nyawa>()) hearts.push_back(h);
            if (auto* c = o.get<wr::CharacterAnimation>()) heroes.push_back(c);
        }
        if (heroes.empty() || hearts.empty()) throw std::runtime_error("the run scene shows no hero");
    }

    void frame() {
        for (auto* h : hearts) h->bertahan = true;
        for (auto* c : heroes) c->bertahan = true;
        wr::shared(*program).nyawa.health = 5;
        wr::shared(*program).CharacterAnimation.darah = 100;
        program->frame(input);
    }

    std::size_t bodies() const {
        std::size_t n = 0;
        for (const wr::Object& o : program->objects())
            if (o.active() && o.hasBody()) ++n;
        return n;
    }
    std::size_t objects() const { return program->objects().size(); }
};

struct Row {
    int copies = 0;
    double bodies = 0.0;
    std::size_t objects = 0, heroes = 0;
    double usFrame = 0.0;
    int repeats = 0;
};

int gMaxCopies = 32;
int gOnlyCopies = 0;  // 0: every count up to gMaxCopies
double gWarmupSeconds = 30.0;
double gMeasureSeconds = 10.0;
double gTimedSeconds = 1.0;
std::vector<std::string> gLayouts{"programs", "bands", "overlap"};

using Worlds = std::vector<std::unique_ptr<CopiedWorld>>;

void playAll(Worlds& worlds, long frames) {
    for (long i = 0; i < frames; ++i)
        for (auto& w : worlds) w->frame();
}

// Played once untimed: the bodies on average over the stretch, the objects at its end.
Row count(Worlds& worlds, int copies) {
    const long frames = wr::bench::framesFor(gMeasureSeconds);
    Row r;
    r.copies = copies;
    playAll(worlds, wr::bench::framesFor(gWarmupSeconds));
    double bodies = 0.0;
    for (long i = 0; i < frames; ++i) {
        playAll(worlds, 1);
        for (auto& w : worlds) bodies += static_cast<double>(w->bodies());
    }
    r.bodies = bodies / static_cast<double>(frames);
    for (auto& w : worlds) {
        r.objects += w->objects();
        r.heroes += w->heroes.size();
    }
    return r;
}

// One timed stretch in fresh worlds: us a frame.
double timeOnce(Worlds& worlds) {
    for (auto& w : worlds) w->start();
    playAll(worlds, wr::bench::framesFor(gWarmupSeconds));
    const long frames = wr::bench::framesFor(gMeasureSeconds);
    const Clock::time_point t0 = Clock::now();
    playAll(worlds, frames);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / static_cast<double>(frames);
}

void runLayout(const std::string& layout, const DataTexts& d) {
    std::vector<Row> rows;
    std::vector<Worlds> all;
    for (int copies = 1; copies <= gMaxCopies; copies *= 2) {
        if (gOnlyCopies > 0 && copies != gOnlyCopies) continue;
        Worlds worlds;
        if (layout == "programs") {
            for (int k = 0; k < copies; ++k)
                worlds.push_back(std::make_unique<CopiedWorld>(&wr::bench::gameData().catalog));
        } else {
            worlds.push_back(std::make_unique<CopiedWorld>(d, copies, layout == "bands" ? kBand : 0.0f));
        }
        rows.push_back(count(worlds, copies));
        all.push_back(std::move(worlds));
    }
    // Timed in rounds, every copy count in each, so that the machine's changes of pace between
    // one moment and the next fall on all of them alike; within a round a small world plays its
    // stretch several times, about as long as the largest plays it once.
    const long frames = wr::bench::framesFor(gMeasureSeconds);
    std::vector<std::vector<double>> timings(all.size());
    std::vector<int> perRound(all.size(), 1);
    double timed = 0.0;
    for (int round = 0; round < 500 && (round < 3 || timed < gTimedSeconds * 1e6); ++round) {
        for (std::size_t n = 0; n < all.size(); ++n) {
            for (int k = 0; k < perRound[n]; ++k) {
                timings[n].push_back(timeOnce(all[n]));
                timed += timings[n].back() * static_cast<double>(frames);
            }
        }
        if (round == 0) {
            const double largest = timings.back().front();
            for (std::size_t n = 0; n < all.size(); ++n)
                perRound[n] = std::clamp(static_cast<int>(largest / timings[n].front()), 1, 64);
        }
    }
    for (std::size_t n = 0; n < all.size(); ++n) {
        std::vector<double>& t = timings[n];
        std::sort(t.begin(), t.end());
        rows[n].usFrame = t[t.size() / 2];
        rows[n].repeats = static_cast<int>(t.size());
    }
    std::printf("\n%s: the run scene copied N times, %.0f s warm-up, %.0f s timed (the median of the repeats)\n",
                layout.c_str(), gWarmupSeconds, gMeasureSeconds);
    std::printf("%7s %8s %8s %7s %12s %11s %14s %13s %8s\n", "copies", "bodies", "objects", "heroes", "us/frame",
                "us/body", "frame / 1 copy", "body / 1 copy", "repeats");
    const Row& one = rows.front();
    const double oneBody = one.usFrame / one.bodies;
    for (const Row& r : rows) {
        const double perBody = r.usFrame / r.bodies;
        std::printf("%7d %8.1f %8zu %7zu %12.2f %11.3f %14.2f %13.2f %8d\n", r.copies, r.bodies, r.objects, r.heroes,
                    r.usFrame, perBody, r.usFrame / one.usFrame, perBody / oneBody, r.repeats);
    }
    std::fflush(stdout);
}

bool numberOption(std::string_view a, std::string_view name, double& out) {
    const std::string prefix = "--" + std::string(name) + "=";
    if (a.substr(0, prefix.size()) != prefix) return false;
    out = std::stod(std::string(a.substr(prefix.size())));
    if (!(out > 0.0)) {
        std::fprintf(stderr, "--%s must be above 0\n", std::string(name).c_str());
        std::exit(2);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        double copies = 0.0;
        if (a.substr(0, 7) == "--data=") {
            wr::bench::dataDir() = std::string(a.substr(7));
        } else if (a.substr(0, 10) == "--layouts=") {
            gLayouts.clear();
            std::stringstream s{std::string(a.substr(10))};
            for (std::string l; std::getline(s, l, ',');) {
                if (l != "programs" && l != "bands" && l != "overlap") {
                    std::fprintf(stderr, "unknown layout %s (programs, bands, overlap)\n", l.c_str());
                    return 2;
                }
                gLayouts.push_back(l);
            }
        } else if (numberOption(a, "max_copies", copies)) {
            gMaxCopies = static_cast<int>(copies);
        } else if (numberOption(a, "copies", copies)) {
            gOnlyCopies = static_cast<int>(copies);
            gMaxCopies = std::max(gMaxCopies, gOnlyCopies);
        } else if (!numberOption(a, "warmup_seconds", gWarmupSeconds) &&
                   !numberOption(a, "measure_seconds", gMeasureSeconds) &&
                   !numberOption(a, "timed_seconds", gTimedSeconds)) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const DataTexts data = readData(wr::bench::dataDir());
    for (const std::string& layout : gLayouts) runLayout(layout, data);
    return 0;
}
