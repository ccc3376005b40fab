#pragma once
// A simulated Audience Network banner view for one placement.

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/event.h"

namespace engine {
class GameObject;
}

namespace sdk::audiencenetwork {

enum class AdSize { banner_height_50, banner_height_90, rectangle_height_250 };
/// Where a view goes vertically; the numbers are the network's.
enum class AdPosition { custom = 0, top = 1, bottom = 2 };

[[nodiscard]] std::string_view to_string(AdSize size);
[[nodiscard]] std::string_view to_string(AdPosition position);

class AdView {
public:
    AdView(std::string placement_id, AdSize size);
    /// Pending deliveries are dropped.
    ~AdView();
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    void register_for_ad(const engine::GameObject& owner);

    // Callbacks, raised on the simulation thread.
    Event<>& did_load();
    Event<std::string>& did_fail_with_error();
    Event<>& will_log_impression();
    Event<>& did_click();

    void load_ad();
    /// Puts a loaded view on screen at `position`, `width` wide and `x` from the left (network
    /// units); the impression follows. False when not loaded or disposed.
    bool show(AdPosition position, double width, double x);
    /// Takes the view off screen for good.
    void dispose();
    /// False once disposed.
    [[nodiscard]] bool is_valid() const;
    [[nodiscard]] AdSize size() const { return size_; }

    struct State;

private:
    std::shared_ptr<State> state_;
    AdSize size_;
};

}  // namespace sdk::audiencenetwork
