#pragma once
// A delivered native ad: its pictures and texts, and the scene objects that count its
// impression and clicks once registered.

#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/assets.h"

namespace engine {
class GameObject;
}

namespace sdk {
class ShowHandle;
}

namespace sdk::admob {

class UnifiedNativeAd {
public:
    struct Loader;  // the loader's shared state, for the impression and click events

    UnifiedNativeAd(std::weak_ptr<Loader> loader, std::string unit_id, int number);

    [[nodiscard]] engine::Texture get_icon_texture() const;
    [[nodiscard]] engine::Texture get_ad_choices_logo_texture() const;
    [[nodiscard]] std::string get_headline_text() const;
    [[nodiscard]] std::string get_call_to_action_text() const;

    /// Each returns true when the object was registered. The first registration makes the ad
    /// visible: the impression follows (and a click, when the viewer clicks).
    bool register_icon_image_game_object(const engine::GameObject& object);
    bool register_ad_choices_logo_game_object(const engine::GameObject& object);
    bool register_headline_text_game_object(const engine::GameObject& object);
    bool register_call_to_action_game_object(const engine::GameObject& object);

private:
    bool register_object(const char* role, const engine::GameObject& object);

    std::weak_ptr<Loader> loader_;
    std::string unit_;
    int number_;
    std::mutex mutex_;
    bool seen_ = false;
    std::shared_ptr<ShowHandle> on_screen_;
};

}  // namespace sdk::admob
