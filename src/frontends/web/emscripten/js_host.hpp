#pragma once
// The browser host and storage of a real page: each call goes to the page's JavaScript
// (Module.host) or to the browser's localStorage (damaged documents to the page's IndexedDB
// store, site/damaged_saves.js).

#include <string>
#include <map>

#include "frontends/web/browser_host.hpp"
#include "frontends/web/text_storage.hpp"

namespace wr::web {

class JsHost final : public BrowserHost {
public:
    void beginFrame(const Letterbox& box, Color background) override;
    void picture(const DrawItem& item) override;
    void picturePiece(const DrawItem& item, Vec2 raster, const ScreenRect& source, const ScreenRect& dest) override;
    void text(const DrawItem& item) override;
    void markBand(int shape, const ScreenRect& box, float inset, float width, Color color) override;
    void endFrame() override;
    void soundStart(int channel, const std::string& clip, bool loop, float volume) override;
    void soundStop(int channel) override;
    void soundVolume(int channel, float volume) override;
    void setMuted(bool muted) override;
    void setVolumes(int music, int effects) override;
    void vibrate(int ms) override;

private:
    // The number the page knows picture `name` by, telling the page the first time.
    int pictureId(const std::string& name);

    std::map<std::string, int, std::less<>> pictureIds_;
};

class LocalStorage final : public TextStorage {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& text) override;
    void remove(const std::string& name) override;
    bool keepDamaged(const std::string& name, const std::string& text) override;
};

}  // namespace wr::web
