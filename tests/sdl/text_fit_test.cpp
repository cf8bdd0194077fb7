// Every label of every scene, laid out as the desktop draws it (the real font through SDL_ttf,
// its size, wrapped at its box's width), fits its own box and the plate, key cap or button it
// sits on, with a margin; and no wrapped text leaves its last word alone on a line. Labels
// that the game writes while it runs are measured with the widest text they are expected to
// show.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/scene_loader.hpp"
#include "engine/present/picture_frame.hpp"
#include "engine/runtime/component_type.hpp"
#include "engine/runtime/registry.hpp"
#include "frontends/sdl/text.hpp"
#include "game/register_components.hpp"
#include "support/test_paths.hpp"

namespace wr::sdl {
namespace {

// The widest text a label shows when a component writes it: by the component and the field
// that links the label, or by the component on the label's own object.
const std::map<std::pair<std::string, std::string>, std::string>& widestWritten() {
    static const std::map<std::pair<std::string, std::string>, std::string> table = {
        {{"score", ""}, "Score : 999999"},
        {{"score", "highscoreText"}, "New HighScore : 999999"},
        {{"BestScore", "label"}, "Best 999999"},
        {{"uangshop", "duitText"}, "X 9999"},
        {{"tekstulangikan", "uangText"}, "x 9999"},
        {{"waktucd", ""}, " 30"},
        {{"shopheart", "hargaText"}, "Price 450$"},
        // the player's keys: a cap shows any key, a second cap only Up or S
        {{"KeyCap", ""}, "Space"},
        {{"SecondKeyCap", ""}, "S"},
        {{"KeysPanel", "keyTexts"}, "press a key"},
        {{"KeysPanel", "message"}, "Right is kept for the menus"},
    };
    return table;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words a reader sees, those joined by a no-break space counted apart.
std::size_t seenWords(std::string text) {
    for (std::size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at)) {
        text.replace(at, 2, " ");
    }
    return wordsOf(text).size();
}

struct Layout {
    std::vector<std::string> lines;
    int width = 0;   // the widest line
    int height = 0;  // of the drawn surface
    int inkTop = 0;  // the glyphs' reach within it, from its top
    int inkBottom = 0;
};

class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        const auto file = findFont();
        ASSERT_TRUE(file) << "no font to lay the labels out with";
        font_ = *file;
        registerGameComponents(registry_);
        const LoadReport report = loadCatalog(wr::testing::kSourceDataDir, registry_, catalog_);
        ASSERT_TRUE(report.ok) << report.error;
    }
    void TearDown() override {
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    }

    TTF_Font* font(int size) {
        TTF_Font*& f = fonts_[size];
        if (!f) f = TTF_OpenFont(font_.string().c_str(), size);
        return f;
    }

    int widthOf(TTF_Font* f, const std::string& s) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }

    // Whether `s` fits `width` as SDL_ttf's wrapping measures it.
    static bool fits(TTF_Font* f, const std::string& s, int width) {
        int extent = 0;
        int count = 0;
        if (TTF_MeasureUTF8(f, s.c_str(), width, &extent, &count) != 0) return false;
        std::size_t chars = 0;
        for (const char ch : s) chars += (static_cast<unsigned char>(ch) & 0xC0u) != 0x80u ? 1 : 0;
        return static_cast<std::size_t>(count) >= chars;
    }

    // As Renderer::drawText and Text::get draw it at a scale of 1: wrapped by SDL_ttf at the
    // box's width; the lines are found the way SDL_ttf breaks them (at spaces, as many words
    // as fit), and their count checked against the drawn height.
    Layout layout(const std::string& text, int size, int wrapWidth) {
        Layout out;
        TTF_Font* f = font(size);
        if (!f) {
            ADD_FAILURE() << "cannot open the font at " << size;
            return out;
        }
        std::string line;
        for (const std::string& w : wordsOf(text)) {
            const std::string candidate = line.empty() ? w : line + " " + w;
            if (!line.empty() && !fits(f, candidate, wrapWidth)) {
                out.lines.push_back(line);
                line = w;
            } else {
                line = candidate;
            }
        }
        if (!line.empty()) out.lines.push_back(line);
        for (const std::string& l : out.lines) out.width = std::max(out.width, widthOf(f, l));
        // How far the glyphs of a line reach above and below its baseline (our texts are ASCII
        // but for no-break spaces, which reach nowhere).
        const auto reach = [&](const std::string& l, bool up) {
            int most = 0;
            for (const char ch : l) {
                if (static_cast<unsigned char>(ch) >= 0x80) continue;
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                if (TTF_GlyphMetrics32(f, static_cast<unsigned char>(ch), &minx, &maxx, &miny, &maxy, &advance) != 0)
                    continue;
                most = std::max(most, up ? maxy : -miny);
            }
            return most;
        };
        if (!out.lines.empty()) {
            out.inkTop = TTF_FontAscent(f) - reach(out.lines.front(), true);
            out.inkBottom = static_cast<int>(out.lines.size() - 1) * TTF_FontLineSkip(f) + TTF_FontAscent(f) +
                            reach(out.lines.back(), false);
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{0, 0, 0, 255},
                                                        static_cast<std::uint32_t>(wrapWidth));
        if (s) {
            out.height = s->h;
            const int drawnLines = static_cast<int>(std::lround(static_cast<double>(s->h) / TTF_FontLineSkip(f)));
            EXPECT_EQ(drawnLines, static_cast<int>(out.lines.size()))
                << '"' << text << "\" at " << size << " wrapped at " << wrapWidth
                << ": this layout breaks its lines where SDL_ttf does not";
            SDL_FreeSurface(s);
        }
        return out;
    }

    ComponentRegistry registry_;
    Catalog catalog_;
    std::filesystem::path font_;
    std::map<int, TTF_Font*> fonts_;
};

// Room kept free inside a plate: a few pixels, more for a big one.
constexpr float kOwnMargin = 1.0f;
float marginOf(const ScreenRect& r) { return std::max(2.0f, 0.04f * std::min(r.w, r.h)); }

std::string shown(const ScreenRect& r) {
    std::ostringstream s;
    s << '[' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ']';
    return s.str();
}

TEST_F(TextFit, EveryLabelFitsItsBoxAndThePlateItSitsOn) {
    const std::filesystem::path art = std::filesystem::path(wr::testing::kSourceDataDir) / "art";
    std::map<std::string, std::optional<PictureFrame>> frames;
    const auto frameOf = [&](const std::string& picture) -> const std::optional<PictureFrame>& {
        auto it = frames.find(picture);
        if (it == frames.end()) it = frames.emplace(picture, readPictureFrame(art / (picture + ".svg"))).first;
        return it->second;
    };
    int checked = 0;
    for (const auto& [index, scene] : catalog_.scenes) {
        const std::vector<ObjectDef>& objects = scene.tree.objects;
        // The widest text of each label some component writes.
        std::map<std::size_t, std::string> written;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            for (const ComponentDef& c : objects[i].components) {
                if (auto it = widestWritten().find({c.type->name, ""}); it != widestWritten().end()) {
                    written[i] = it->second;
                }
                for (const auto& [field, value] : c.values) {
                    std::vector<ObjectLink> links;
                    if (const auto* link = std::get_if<ObjectLink>(&value)) links.push_back(*link);
                    if (const auto* list = std::get_if<std::vector<ObjectLink>>(&value)) links = *list;
                    const auto it = widestWritten().find({c.type->name, c.type->fields[field].name});
                    if (it == widestWritten().end()) continue;
                    for (const ObjectLink& link : links) {
                        if (link.index >= 0) written[static_cast<std::size_t>(link.index)] = it->second;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ObjectDef& o = objects[i];
            if (!o.label || !o.rect) continue;
            const std::string text = written.count(i) ? written[i] : o.label->text;
            if (text.empty()) continue;
            SCOPED_TRACE(scene.tree.source + ": \"" + o.name + "\" (\"" + text + "\")");
            ++checked;
            const ScreenRect& r = *o.rect;
            const int size = static_cast<int>(std::lround(o.label->size));
            const Layout l = layout(text, size, static_cast<int>(r.w));
            // Where the renderer puts it: aligned across the box, centred down it.
            float x = r.x + (r.w - static_cast<float>(l.width)) * 0.5f;
            if (o.label->align == Align::Left) x = r.x;
            if (o.label->align == Align::Right) x = r.x + r.w - static_cast<float>(l.width);
            const float top = r.y + (r.h - static_cast<float>(l.height)) * 0.5f;
            const ScreenRect ink{x, top + static_cast<float>(l.inkTop), static_cast<float>(l.width),
                                 static_cast<float>(l.inkBottom - l.inkTop)};
            const auto inside = [&](const ScreenRect& box, float left, float right, float down) {
                return ink.x >= box.x + left && ink.x + ink.w <= box.x + box.w - right && ink.y >= box.y + down &&
                       ink.y + ink.h <= box.y + box.h - down;
            };
            // Its own box, a pixel in (a left-aligned text starts on the box's left edge, a
            // right-aligned one ends on its right edge).
            const float left = o.label->align == Align::Left ? 0.0f : kOwnMargin;
            const float right = o.label->align == Align::Right ? 0.0f : kOwnMargin;
            EXPECT_TRUE(inside(r, left, right, kOwnMargin))
                << "the text " << shown(ink) << " leaves its box " << shown(r) << " less " << kOwnMargin;

            // The plate under it: the smallest plate, key cap or button drawn before it (or
            // the label's own picture) that holds the middle of its box, among the label, its
            // ancestors and their siblings (a panel shown at another time is no plate of it).
            std::vector<int> chain{static_cast<int>(i)};
            while (objects[static_cast<std::size_t>(chain.back())].parent >= 0) {
                chain.push_back(objects[static_cast<std::size_t>(chain.back())].parent);
            }
            const auto inChain = [&](int at) { return at < 0 || std::count(chain.begin(), chain.end(), at) > 0; };
            // A picture that an ancestor of the label is drawn over there (a panel over the
            // menu) is no plate of it.
            const auto hiddenByAncestor = [&](std::size_t j) {
                return std::any_of(chain.begin() + 1, chain.end(), [&](int a) {
                    const ObjectDef& above = objects[static_cast<std::size_t>(a)];
                    return static_cast<std::size_t>(a) > j && above.image && above.rect &&
                           above.rect->contains(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
                });
            };
            const ObjectDef* plate = nullptr;
            for (std::size_t j = 0; j <= i; ++j) {
                const ObjectDef& p = objects[j];
                if (!p.image || !p.rect) continue;
                if (!inChain(static_cast<int>(j)) && !inChain(p.parent)) continue;
                if (hiddenByAncestor(j)) continue;
                const auto& frame = frameOf(p.image->picture);
                if (!p.button && !(frame && frame->slice)) continue;
                if (!p.rect->contains(r.x + r.w * 0.5f, r.y + r.h * 0.5f)) continue;
                if (!plate || p.rect->w * p.rect->h <= plate->rect->w * plate->rect->h) plate = &p;
            }
            if (plate) {
                const ScreenRect& pr = *plate->rect;
                float across = marginOf(pr);
                float down = marginOf(pr);
                // A sliced plate's rim and rounded ends are no place for text: half its side
                // border across, a quarter of its top or bottom one down.
                if (const auto& frame = frameOf(plate->image->picture); frame && frame->slice) {
                    const NineSlice s = nineSlice(pr, frame->natural, *frame->slice);
                    across = std::max(across, 0.5f * s.scale * std::min(frame->slice->left, frame->slice->right));
                    down = std::max(down, 0.25f * s.scale * std::min(frame->slice->top, frame->slice->bottom));
                }
                EXPECT_TRUE(inside(pr, across, across, down))
                    << "the text " << shown(ink) << " leaves \"" << plate->name << "\" " << shown(pr) << " less "
                    << across << " across and " << down << " down";
            }

            // A text wrapped onto several lines does not end in a word alone.
            // (A no-break space binds two words into one line; they are still two words.)
            if (l.lines.size() > 1 && seenWords(text) > 2) {
                EXPECT_GT(seenWords(l.lines.back()), 1u)
                    << "its last line is the single word \"" << l.lines.back() << '"';
            }
        }
    }
    EXPECT_GT(checked, 0) << "the scenes' labels were found";
}

}  // namespace
}  // namespace wr::sdl
