#pragma once
// The simulated networks' ads drawn over the game: what they show drives what is drawn, and
// presses on the drawn buttons go back to them (close, skip, watch to the end, click; a click
// also opens the ad's page through the engine). While a full-screen ad is up the game
// underneath gets no input.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/desktop/ad_layout.h"
#include "platform/desktop/input_tap.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/pointer_capture.h"
#include "platform/sdk/screen.h"

namespace engine {
class World;
}

namespace desktop {

/// Hands a viewer's `action` on the shown ad `ad` to `act`; a click it takes opens `link` (when
/// there is one) through the engine.
void choose_on_ad(engine::World& world, const std::function<bool(std::uint64_t, sdk::ViewerAction)>& act, std::uint64_t ad,
                  sdk::ViewerAction action, const std::string& link);

class AdOverlay : public PointerCapture {
public:
    /// Where the ads come from and where the viewer's actions go: the simulators by default.
    struct Networks {
        std::function<std::vector<sdk::Shown>()> shown;
        std::function<bool(std::uint64_t, sdk::ViewerAction)> act;
    };
    /// `world` must outlive the overlay.
    explicit AdOverlay(engine::World& world) : AdOverlay(world, Networks{sdk::shown, sdk::act}) {}
    AdOverlay(engine::World& world, Networks networks) : world_(world), networks_(std::move(networks)) {}

    /// Reads what the networks show and draws it; presses go by what was drawn last.
    void draw(Painter& painter);

    /// `tap` (may be null) hears each choice the viewer makes; it must outlive the overlay.
    void set_tap(InputTap* tap) { tap_ = tap; }

    bool pointer_down(engine::Vector2 at) override;
    bool pointer_up(engine::Vector2 at) override;
    [[nodiscard]] bool blocks_game() const override;

private:
    struct Press {
        std::uint64_t ad;
        std::size_t part;
    };
    /// The topmost part with an action under `at`, or none.
    [[nodiscard]] std::optional<Press> part_at(engine::Vector2 at) const;
    [[nodiscard]] bool showing_full_screen() const;
    void press(const Press& p);

    engine::World& world_;
    Networks networks_;
    InputTap* tap_ = nullptr;
    std::vector<AdLayout> drawn_;              // banners and native ads first, full-screen ads on top
    std::map<std::uint64_t, double> came_at_;  // unscaled time each ad was first drawn
    std::optional<Press> pressed_;
};

}  // namespace desktop
