#pragma once
// What of the player's own input reaches a run shown again: Escape leaves it, and the buttons
// that only change the view (the camera button) work on it. Anything else would change the run
// shown, which plays as it was recorded.

#include <string>

#include "platform/desktop/viewer_input.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace app {

class WatchControls final : public desktop::ViewerInput {
public:
    /// `world` is the run shown; it must outlive this.
    explicit WatchControls(engine::World& world) : world_(world) {}

    /// Escape asks to leave; other keys are kept from the run.
    void key_down(const std::string& name) override;
    /// A press on a button that only changes the view clicks it; others are kept from the run.
    void press(engine::Vector2 at) override;
    /// True once the player asked to leave.
    [[nodiscard]] bool leave_asked() const { return leave_; }

    /// True when every call the button makes only changes what the camera shows.
    [[nodiscard]] static bool only_changes_view(const engine::Button& button);

private:
    engine::World& world_;
    bool leave_ = false;
};

}  // namespace app
