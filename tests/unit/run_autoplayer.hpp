#pragma once
// A player for the run scene that plays as a person would: it sees only the pictures on the
// screen (where each shown object with a sprite is, and its tag) and the cat itself, presses
// only jump (Space) and slide (Down), and reacts late: what it decides on seeing frame N is
// pressed in frame N + its reaction time at the earliest, through a queue of planned presses.
// It also fires the cat's skill (X) whenever the skill button is on the screen, its reaction
// time after it showed. A less able player overlooks some threats: each one it sees, it
// overlooks for good with a chance of its own, and does nothing about it.
//
// What it knows of the game, as a player learns it by playing:
//   - the cat's body is about 1.3 wide and 1.4 high, its bottom 1.14 below the middle of its
//     picture; a threat's body is a little smaller than its picture;
//   - a jump rises about 1.96 units and is back on the ground 48 frames (0.8 s) after the
//     press (the rise per frame below was watched in the game); pressing jump in the air,
//     or during the 0.8 s a slide on the ground lasts, does nothing;
//   - "musuh" and "musuh2" hurt on touch; "kertas" (paper, road signs) costs hearts unless a
//     slide was pressed less than 2 s before, where a later press within those 2 s does not
//     make the window longer, and wears the cat down (it has hit points of its own, which
//     nothing shows, and is gone when they are used up) unless it is sliding on the ground
//     then, which a slide does for 0.8 s; hovering enemies bob up and down at a steady speed
//     and turn round at a steady beat.
//
// Each frame it predicts every threat's path from what it saw (a straight line with the
// speed and, sideways, the acceleration it showed, turning vertically at the beat it has
// seen), plays the cat's planned presses forward, and looks for the first touch that would
// hurt. For an enemy it waits until no later frame would do better and then presses the
// jump whose path stays furthest from every enemy. For paper it slides on the ground about
// 20 frames before the touch, so that the cat is still sliding then, unless that slide's jump
// lock would block a jump an enemy needs; failing that, it keeps at least the hearts: the
// earliest slide whose window covers the touch (so that the window has closed again when the
// next paper needs a new one), or a jump over the enemy early with a slide in the air.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/program.hpp"
#include "engine/data/scene_def.hpp"
#include "state/tags.hpp"

namespace wr::testing {

// The screen: the camera at (0, 0) shows 20 x 11.25 units.
inline constexpr float kScreenHalfWidth = 10.0f;
inline constexpr float kScreenHalfHeight = 5.625f;

struct Sighting {
    Object object;  // only to follow one thing from frame to frame, as an eye does
    std::string tag;
    Vec2 at;    // the middle of its picture
    Vec2 half;  // half the picture's size
};

// The shown objects with a picture that is at least partly on the screen, in scene order.
inline std::vector<Sighting> lookAtScreen(const Program& program) {
    std::vector<Sighting> seen;
    for (const Object& o : program.objects()) {
        if (!o.active()) continue;
        const ObjectDef* def = o.def();
        if (def == nullptr || !def->sprite) continue;
        const Vec3 p = o.position();
        const Vec2 half{def->sprite->size.x * 0.5f, def->sprite->size.y * 0.5f};
        if (p.x + half.x < -kScreenHalfWidth || p.x - half.x > kScreenHalfWidth) continue;
        if (p.y + half.y < -kScreenHalfHeight || p.y - half.y > kScreenHalfHeight) continue;
        seen.push_back({o, o.tag(), {p.x, p.y}, half});
    }
    return seen;
}

inline bool isEnemy(const std::string& tag) { return tag == tags::musuh || tag == tags::musuh2; }
inline bool isPaper(const std::string& tag) { return tag == tags::kertas; }
inline bool isThreat(const std::string& tag) { return isEnemy(tag) || isPaper(tag); }

// A touch that cost hearts, as the player saw it.
struct Hit {
    long frame = 0;
    std::string tag;  // "?" when nothing was near
    Vec2 at;          // where the thing was in the last look before the touch
    Vec2 cat;         // where the cat was
    int healthAfter = 0;
};

// How well a player plays: how late it presses, and how many threats it overlooks.
struct Skill {
    long reaction = 12;      // frames between seeing and pressing
    double overlooks = 0.0;  // the chance that a threat goes unseen, 0 to 1
    std::uint64_t seed = 1;  // for which threats those are
};

class Autoplayer {
public:
    static constexpr long kJumpFrames = 48;     // in the air after a press
    static constexpr long kSlideLock = 48;      // frames a slide on the ground refuses jumps
    static constexpr long kSlideGuard = 119;    // frames a slide keeps paper harmless, to be safe
    static constexpr long kHorizon = 150;       // how far ahead it plays things forward
    static constexpr long kSlideEarliest = 80;  // frames before paper comes that a slide may be pressed
    static constexpr long kSlideLead = 20;      // the best lead of a slide on the ground
    static constexpr long kSlideLeadMost = 40;  // and the range it may take
    static constexpr long kSlideLeadLeast = 6;

    explicit Autoplayer(Skill skill = {}) : skill_(skill), dice_(skill.seed * 0x9E3779B97F4A7C15ull + 1) {
        float h = 0.16f;
        float step = 0.1531f;
        rise_[0] = 0.0f;
        for (std::size_t k = 1; k < rise_.size(); ++k) {
            rise_[k] = std::max(h, 0.0f);
            h += step;
            step -= 0.00681f;
        }
    }

    // Looks at the screen before frame `program.frameCount()`, decides what to press 12
    // frames on, and returns what it presses in this frame.
    FrameInput next(const Program& program) {
        now_ = static_cast<long>(program.frameCount());
        observe(program);
        if (seesCat_ && !handsOff) decide();
        FrameInput in;
        const auto planned = queue_.find(now_);
        if (planned != queue_.end()) {
            if (planned->second.jump) {
                in.keys.press(Key::Space);
                ++jumpsPressed;
                pressedJumps_.push_back({now_, canJumpAt(now_, launch_)});
            }
            if (planned->second.slide) {
                in.keys.press(Key::Down);
                ++slidesPressed;
                slides_.push_back({now_, slideLocks(now_, planned->second.jump)});
            }
            queue_.erase(planned);
        }
        if (!handsOff && seesCat_) {
            if (skillButtonShown(program)) {
                if (skillSeenAt_ < 0) skillSeenAt_ = now_;
                if (now_ - skillSeenAt_ >= skill_.reaction) {
                    in.keys.press(Key::X);
                    ++skillsFired;
                    skillSeenAt_ = -1;
                }
            } else {
                skillSeenAt_ = -1;
            }
        }
        return in;
    }

    // Told by whoever keeps the score that the hearts went down in the frame just played: blames the
    // threat nearest to the cat in the last look before it whose kind costs what was lost.
    void hurt(int healthBefore, int healthAfter) {
        Hit hit;
        hit.frame = now_;
        hit.tag = "?";
        hit.cat = previousCat_;
        hit.healthAfter = healthAfter;
        // What the loss says: one heart an enemy, two the other enemies, three paper.
        const int lost = healthBefore - healthAfter;
        auto fits = [lost](const std::string& tag) {
            return (lost == 1 && tag == tags::musuh) || (lost == 2 && tag == tags::musuh2) ||
                   (lost == 3 && tag == tags::kertas);
        };
        auto distance = [&](Vec2 at, const std::string& tag) {
            const float d = std::max(std::abs(at.x - previousCat_.x), std::abs(at.y - (previousCat_.y - 0.44f)));
            return fits(tag) ? d : d + 2.0f;
        };
        float best = 5.0f;
        Track* blamed = nullptr;
        for (auto& [id, t] : tracks_) {
            if (t.history.empty()) continue;
            const Vec2 at = t.history.back().at;  // the look just before the frame of the touch
            const float d = distance(at, t.tag);
            if (d < best) {
                best = d;
                blamed = &t;
                hit.tag = t.tag;
                hit.at = at;
            }
        }
        // A thing that was touched and went away leaves no later sighting; blame it anyway.
        for (const auto& [id, gone] : recentlyGone_) {
            const float d = distance(gone.at, gone.tag);
            if (d < best) {
                best = d;
                blamed = nullptr;
                hit.tag = gone.tag;
                hit.at = gone.at;
            }
        }
        if (blamed != nullptr) blamed->hurt = true;
        hits.push_back(hit);
    }

    bool handsOff = false;  // looks and keeps count, presses nothing
    std::vector<Hit> hits;
    // Every threat the player saw, in the order it came into sight: (frame, tag).
    std::vector<std::pair<long, std::string>> sightings;
    int cleared = 0;  // threats that came past the cat without hurting it
    int jumpsPressed = 0;
    int slidesPressed = 0;
    int jumpsThatDidNotLift = 0;
    int skillsFired = 0;
    int overlooked = 0;  // threats it never noticed

private:
    // A uniform draw in [0, 1) from the player's own dice (a splitmix64 stream), so that which
    // threats it overlooks depends only on its seed and the order it first sees them in.
    double roll() {
        std::uint64_t z = (dice_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    Skill skill_;
    std::uint64_t dice_;

    // The round skill button at the bottom left, whichever cat's it is.
    static bool skillButtonShown(const Program& program) {
        for (const char* name : {"SkillButton1", "SkillButton2", "SkillButton3"}) {
            for (const Object& o : program.findByName(name)) {
                if (o.active()) return true;
            }
        }
        return false;
    }
    long skillSeenAt_ = -1;

    struct Seen {
        long frame = 0;
        Vec2 at;
    };
    struct Track {
        std::string tag;
        Vec2 half;
        std::deque<Seen> history;  // the last looks, oldest first
        float side = 0.0f;         // which side of the cat it was first seen on
        bool hurt = false;
        bool overlooked = false;  // the player never noticed it
        long lastTurn = -1;       // frame of its last vertical turn, -1 before any
        long beat = 0;            // frames between two turns, 0 while unknown
        float lastDy = 0.0f;
        long lastSeen = 0;
        long firstSeen = 0;
    };
    struct Gone {
        std::string tag;
        Vec2 at;
        long frame = 0;
    };
    struct Press {
        bool jump = false;
        bool slide = false;
    };
    struct Slide {
        long frame = 0;
        bool locks = false;  // pressed on the ground: jumps refused for a while
    };
    // A plan played forward: where the cat is and what holds from frame now_ to now_ + kHorizon.
    struct Timeline {
        std::array<float, kHorizon + 2> rise{};
        std::array<bool, kHorizon + 2> guarded{};
        std::array<bool, kHorizon + 2> sliding{};  // a slide on the ground under way
    };
    struct Touch {
        long frame = std::numeric_limits<long>::max();
        std::size_t threat = 0;
    };
    struct Path {
        std::string tag;
        Vec2 half;
        bool touchingNow = false;
        std::array<Vec2, kHorizon + 2> at{};  // before frame now_ + j
    };

    static std::uint64_t key(const Object& o) { return (static_cast<std::uint64_t>(o.index()) << 32) | o.generation(); }

    float riseAfter(long framesSincePress) const {
        if (framesSincePress < 1 || framesSincePress > kJumpFrames) return 0.0f;
        return rise_[static_cast<std::size_t>(framesSincePress)];
    }

    // The cat's body, before frame now_ + j, at a height `rise` above its ground.
    struct Box {
        float left, right, bottom, top;
    };
    Box catBox(float rise) const {
        const float y = ground_ + rise;
        return {catX_ - 0.65f, catX_ + 0.65f, y - 1.14f, y + 0.26f};
    }
    static Box thingBox(Vec2 at, Vec2 half) {
        const float hx = half.x * 0.72f;
        const float hy = half.y * 0.72f;
        return {at.x - hx, at.x + hx, at.y - hy, at.y + hy};
    }
    // Positive: how far apart; negative: how deep they overlap.
    static float gap(const Box& a, const Box& b) {
        const float gx = std::max(a.left - b.right, b.left - a.right);
        const float gy = std::max(a.bottom - b.top, b.bottom - a.top);
        return std::max(gx, gy);
    }

    void observe(const Program& program) {
        const std::vector<Sighting> seen = lookAtScreen(program);
        previousCat_ = cat_;
        seesCat_ = false;
        for (const Sighting& s : seen) {
            if (s.tag == tags::Player) {
                cat_ = s.at;
                seesCat_ = true;
            }
        }
        if (!seesCat_) return;
        catX_ = cat_.x;
        watchCat();

        for (const Sighting& s : seen) {
            if (!isThreat(s.tag)) continue;
            Track& t = tracks_[key(s.object)];
            if (t.history.empty()) {
                t.tag = s.tag;
                t.firstSeen = now_;
                sightings.emplace_back(now_, s.tag);
                t.overlooked = roll() < skill_.overlooks;
                if (t.overlooked) ++overlooked;
                t.side = s.at.x < catX_ ? -1.0f : 1.0f;
            }
            t.half = s.half;
            if (!t.history.empty()) {
                const float dy = s.at.y - t.history.back().at.y;
                if (std::abs(dy) > 1e-4f && std::abs(t.lastDy) > 1e-4f && (dy > 0.0f) != (t.lastDy > 0.0f)) {
                    if (t.lastTurn >= 0) {
                        t.beat = now_ - t.lastTurn;
                        beats_[t.tag] = t.beat;
                    }
                    t.lastTurn = now_;
                }
                if (std::abs(dy) > 1e-4f) t.lastDy = dy;
            }
            t.history.push_back({now_, s.at});
            if (t.history.size() > 12) t.history.pop_front();
            t.lastSeen = now_;
            // Came past the cat, near its height: from one side of it to the other.
            if (!t.hurt && t.side != 0.0f && (s.at.x - catX_) * t.side < -1.0f &&
                std::abs(s.at.y - (ground_ - 0.44f)) < 2.5f) {
                ++cleared;
                t.side = 0.0f;
            }
        }
        for (auto it = recentlyGone_.begin(); it != recentlyGone_.end();) {
            it = now_ - it->second.frame > 2 ? recentlyGone_.erase(it) : std::next(it);
        }
        for (auto it = tracks_.begin(); it != tracks_.end();) {
            if (it->second.lastSeen != now_) {
                recentlyGone_[it->first] = {it->second.tag, it->second.history.back().at, now_};
                it = tracks_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Where the ground is and whether the cat is in a jump, from how it moves.
    void watchCat() {
        if (!groundKnown_ || (std::abs(cat_.y - previousCat_.y) < 1e-3f && cat_.y < ground_ + 0.3f)) {
            if (!groundKnown_ || now_ - launch_ > kJumpFrames + 2) ground_ = cat_.y;
            groundKnown_ = true;
        }
        const float r = cat_.y - ground_;
        // A jump shows as the cat rising from the ground: match the height to the jump's.
        if (r > 0.1f && now_ - launch_ > kJumpFrames + 2 && cat_.y > previousCat_.y) {
            long best = 1;
            for (long k = 1; k <= kJumpFrames / 2; ++k) {
                if (std::abs(riseAfter(k) - r) < std::abs(riseAfter(best) - r)) best = k;
            }
            launch_ = now_ - 1 - best;
        }
        // A press that should have lifted the cat by now and did not.
        while (!pressedJumps_.empty() && now_ - pressedJumps_.front().first >= 4) {
            const auto [p, expected] = pressedJumps_.front();
            pressedJumps_.pop_front();
            if (expected && launch_ != p) ++jumpsThatDidNotLift;
        }
        while (!slides_.empty() && now_ - slides_.front().frame > kSlideGuard + 2 * kHorizon) slides_.pop_front();
    }

    bool canJumpAt(long p, long previousLaunch) const {
        if (p - previousLaunch - 1 <= kJumpFrames + 1) return false;
        for (const Slide& s : slides_) {
            if (s.locks && p >= s.frame && p <= s.frame + kSlideLock) return false;
        }
        return true;
    }

    bool slideLocks(long d, bool jumpSameFrame) const {
        if (jumpSameFrame && canJumpAt(d, launch_)) return false;
        for (const Slide& s : slides_) {
            if (s.locks && d >= s.frame && d <= s.frame + kSlideLock) return false;  // sliding already
        }
        return d - launch_ - 1 > kJumpFrames && cat_.y < ground_ + 0.05f;
    }

    // The plan (what is queued, plus one more jump and/or slide) played forward.
    Timeline play(long extraJump, long extraSlide) const {
        Timeline tl;
        long launch = launch_;
        std::vector<Slide> slides(slides_.begin(), slides_.end());
        auto locked = [&](long p) {
            for (const Slide& s : slides) {
                if (s.locks && p >= s.frame && p <= s.frame + kSlideLock) return true;
            }
            return false;
        };
        // Presses come in order of frame; a jump and a slide in one frame: the jump first.
        auto pressAt = [&](long m, bool jump, bool slide) {
            bool jumped = false;
            if (jump && m - launch - 1 > kJumpFrames + 1 && !locked(m)) {
                launch = m;
                jumped = true;
            }
            // On the ground and not in a slide already, the cat slides (and refuses jumps).
            if (slide) slides.push_back({m, !jumped && m - launch - 1 > kJumpFrames && !locked(m)});
        };
        for (long m = now_; m <= now_ + kHorizon; ++m) {
            const auto q = queue_.find(m);
            bool jump = (q != queue_.end() && q->second.jump) || m == extraJump;
            bool slide = (q != queue_.end() && q->second.slide) || m == extraSlide;
            if (jump || slide) pressAt(m, jump, slide);
            // Frame m's physics finds touches where frame m - 1 left the cat, before moving it.
            tl.rise[static_cast<std::size_t>(m - now_)] = riseAfter(m - 1 - launch);
        }
        tl.rise[kHorizon + 1] = riseAfter(now_ + kHorizon - launch);
        // Paper is harmless in the physics of frame m when a press before m opened the window
        // and no press's window has run out since: each press's end lands, after the frames
        // added up, in frame d + 120 or one on either side, and any end closes it.
        for (long m = now_; m <= now_ + kHorizon + 1; ++m) {
            bool guarded = false;
            for (const Slide& open : slides) {
                if (open.frame >= m) continue;
                bool closed = false;
                for (const Slide& s : slides) {
                    if (s.frame + kSlideGuard + 2 >= open.frame && s.frame + kSlideGuard < m) closed = true;
                }
                if (!closed) guarded = true;
            }
            tl.guarded[static_cast<std::size_t>(m - now_)] = guarded;
            bool sliding = false;
            for (const Slide& s : slides) {
                if (s.locks && s.frame < m && m <= s.frame + kSlideLock - 2) sliding = true;
            }
            tl.sliding[static_cast<std::size_t>(m - now_)] = sliding;
        }
        return tl;
    }

    // Where each threat will be, before frames now_ .. now_ + kHorizon + 1.
    void predict() {
        paths_.clear();
        for (const auto& [id, t] : tracks_) {
            if (t.overlooked) continue;
            Path p;
            p.tag = t.tag;
            p.half = t.half;
            const std::size_t n = t.history.size();
            const Vec2 at = t.history.back().at;
            float vx = 0.0f;
            float vy = 0.0f;
            float ax = 0.0f;
            if (n >= 2) {
                const Seen& a = t.history[n - 2];
                const auto dt = static_cast<float>(t.history.back().frame - a.frame);
                vx = (at.x - a.at.x) / dt;
                vy = (at.y - a.at.y) / dt;
            }
            if (n >= 9) {
                const Seen& a = t.history[n - 9];
                const Seen& b = t.history[n - 5];
                const float v1 = (b.at.x - a.at.x) / static_cast<float>(b.frame - a.frame);
                const float v2 = (at.x - b.at.x) / static_cast<float>(t.history.back().frame - b.frame);
                ax = (v2 - v1) / static_cast<float>(t.history.back().frame - b.frame);
            }
            // The beat: its own once seen, else what others of its kind showed; before its
            // first turn, count from when it came into sight (it was made just off the screen).
            long beat = t.beat;
            if (beat == 0) {
                const auto known = beats_.find(t.tag);
                if (known != beats_.end()) beat = known->second;
            }
            long sinceTurn = now_ - (t.lastTurn >= 0 ? t.lastTurn : t.firstSeen);
            float y = at.y;
            for (std::size_t j = 0; j < p.at.size(); ++j) {
                const auto fj = static_cast<float>(j);
                p.at[j] = {at.x + vx * fj + 0.5f * ax * fj * fj, y};
                y += vy;
                ++sinceTurn;
                if (beat > 0 && std::abs(vy) > 1e-4f && sinceTurn % beat == 0) vy = -vy;
            }
            const Box now = thingBox(at, t.half);
            p.touchingNow = gap(catBox(cat_.y - ground_), now) < 0.0f;
            paths_.push_back(p);
        }
    }

    // The first touch that would hurt under the timeline in the physics of frames after
    // `after` up to `to` (touches before are the same whatever is pressed now). Paper counts
    // only when `papers`: in a jump's plan a slide can still be pressed for it later. With
    // `nearest`, also the smallest gap to any enemy from frame `gapFrom` on.
    Touch firstHurt(const Timeline& tl, long after, long to, bool papers, long gapFrom = 0,
                    float* nearest = nullptr) const {
        Touch first;
        float least = std::numeric_limits<float>::max();
        const long last = std::min(to, now_ + kHorizon);
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            const Path& p = paths_[i];
            const bool enemy = isEnemy(p.tag);
            if (!enemy && !papers) continue;
            bool before = p.touchingNow;
            for (long m = now_; m <= last; ++m) {
                const auto j = static_cast<std::size_t>(m - now_);
                // Frame m's physics: the cat and the thing where frame m - 1 left them.
                const float g = gap(catBox(tl.rise[j]), thingBox(p.at[j], p.half));
                if (enemy && m >= gapFrom) least = std::min(least, g);
                const bool touching = g < 0.04f;
                if (touching && !before && m > after && m < first.frame && (enemy || !tl.guarded[j])) first = {m, i};
                before = touching;
            }
        }
        if (nearest != nullptr) *nearest = least;
        return first;
    }

    struct Jump {
        long frame = -1;
        float gap = -std::numeric_limits<float>::max();  // to the nearest enemy on the way
        bool clean = false;                              // no enemy touched up to the landing
    };
    static constexpr float kComfort = 0.2f;  // a gap to enemies that leaves room for error

    // The best press, from `slot` on, of a jump that is in the air at frame c: touching no
    // enemy before it lands, and then the one staying furthest from them (the later of equals).
    Jump bestJump(long slot, long c, long slide) const {
        Jump best;
        for (long p = std::max(slot, c - kJumpFrames); p < c; ++p) {
            const Timeline tl = play(p, slide);
            float nearest = 0.0f;
            const Touch h = firstHurt(tl, slot, p + kJumpFrames + 8, false, p, &nearest);
            const bool clean = h.frame == std::numeric_limits<long>::max();
            if ((clean && !best.clean) || (clean == best.clean && nearest >= best.gap)) best = {p, nearest, clean};
        }
        return best;
    }

    void decide() {
        const long slot = now_ + skill_.reaction;
        predict();
        const Timeline base = play(-1, -1);
        const Touch t = firstHurt(base, slot, now_ + kHorizon, true);
        if (t.frame == std::numeric_limits<long>::max()) return;
        const long c = t.frame;
        if (isEnemy(paths_[t.threat].tag)) {
            if (c - slot > kJumpFrames) return;  // no jump pressed now would be in the air then
            const Jump jb = bestJump(slot, c, -1);
            if (jb.frame == slot) queue_[slot].jump = true;
            return;
        }
        // Paper: a slide pressed before the touch, recent enough to cover it. As early as
        // that allows, so that its window has closed again when the next paper needs one.
        if (c - slot > kSlideEarliest) return;
        auto covers = [&](long d, long jump = -1) {
            const Timeline tl = play(jump, d);
            return tl.guarded[static_cast<std::size_t>(c - now_)];
        };
        auto keepsJumpsFree = [&](long d) {
            // A slide on the ground refuses jumps for 0.8 s: no enemy may come past the cat
            // then, at about its height (bobbing is hard to foresee that far, so the height
            // band is wide).
            if (base.rise[static_cast<std::size_t>(d - now_)] > 0.3f) return true;  // in the air
            for (const Path& p : paths_) {
                if (!isEnemy(p.tag)) continue;
                for (long m = d; m <= std::min(d + kSlideLock + 8, now_ + kHorizon); ++m) {
                    const Vec2 at = p.at[static_cast<std::size_t>(m - now_)];
                    if (std::abs(at.x - catX_) < 0.65f + p.half.x + 0.3f && at.y > ground_ - 2.0f &&
                        at.y < ground_ + 1.0f) {
                        return false;
                    }
                }
            }
            return true;
        };
        // Best of all, a slide on the ground shortly before: the cat is still sliding when the
        // paper comes, which spares its own hit points as well as the hearts. The nearest to
        // 20 frames before the touch that keeps the jumps free.
        {
            long best = -1;
            for (long d = std::max(slot, c - kSlideLeadMost); d <= c - kSlideLeadLeast; ++d) {
                const Timeline tl = play(-1, d);
                const auto j = static_cast<std::size_t>(c - now_);
                if (!tl.guarded[j] || !tl.sliding[j] || !keepsJumpsFree(d)) continue;
                if (best < 0 || std::abs(d - (c - kSlideLead)) < std::abs(best - (c - kSlideLead))) best = d;
            }
            if (best >= 0) {
                if (best == slot) queue_[slot].slide = true;
                return;
            }
            if (c - kSlideLeadMost > slot) return;  // such a slide may still come
        }
        auto good = [&](long d) { return covers(d) && keepsJumpsFree(d); };
        if (slot <= c - 12 && good(slot)) {
            queue_[slot].slide = true;
            return;
        }
        for (long d = slot + 1; d <= c - 12; ++d) {
            if (good(d)) return;  // a later frame will do
        }
        // Every slide on the ground would block the jump over an enemy coming next: jump
        // over it early enough to slide in the air before the paper comes.
        const Touch e = firstHurt(base, slot, now_ + kHorizon, false);
        if (e.frame != std::numeric_limits<long>::max()) {
            Jump chosen;
            for (long p = std::max(slot, e.frame - kJumpFrames); p < c - 2; ++p) {
                const Timeline tl = play(p, -1);
                float nearest = 0.0f;
                if (firstHurt(tl, slot, p + kJumpFrames + 8, false, p, &nearest).frame !=
                    std::numeric_limits<long>::max()) {
                    continue;
                }
                if (nearest < chosen.gap) continue;
                for (long d = c - 1; d > p; --d) {
                    if (tl.rise[static_cast<std::size_t>(d - now_)] > 0.3f && covers(d, p)) {
                        chosen = {p, nearest, true};
                        break;
                    }
                }
            }
            if (chosen.clean) {
                if (chosen.frame == slot) queue_[slot].jump = true;
                return;
            }
        }
        // Late, or nothing better: now, if that covers it.
        if (covers(slot)) queue_[slot].slide = true;
    }

    std::array<float, kJumpFrames + 1> rise_{};
    std::map<long, Press> queue_;
    std::map<std::uint64_t, Track> tracks_;
    std::map<std::uint64_t, Gone> recentlyGone_;
    std::map<std::string, long> beats_;  // frames between turns, as last seen, by tag
    std::vector<Path> paths_;
    std::deque<std::pair<long, bool>> pressedJumps_;  // frame, and whether it should lift
    std::deque<Slide> slides_;
    long now_ = 0;
    long launch_ = -1000;  // frame of the press that started the cat's last jump
    Vec2 cat_;
    Vec2 previousCat_;
    float catX_ = -6.0f;
    float ground_ = 0.0f;
    bool groundKnown_ = false;
    bool seesCat_ = false;
};

}  // namespace wr::testing
