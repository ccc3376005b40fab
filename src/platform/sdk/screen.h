#pragma once
// What the simulated networks have on screen: full-screen interstitials and rewarded videos,
// banners and native ads, each with what a viewer can do to it. A front end draws these and
// hands the viewer's presses back; without a front end the shows run as their profiles say.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// `icon` is the ad package's own house-ad icon: the game draws it as a widget, the screen only
/// knows it is up so that it is labelled like the networks' test ads.
enum class ShownFormat { interstitial, rewarded, banner, native, icon };

/// Where a banner sits, in the network's density-independent units.
struct BannerSpot {
    enum class Edge { top, bottom, middle };
    enum class Align { left, center, right, at_x };
    Edge edge = Edge::bottom;
    Align align = Align::center;
    double x = 0;        ///< from the screen's left edge, with Align::at_x
    double width = 320;  ///< 0: the full width
    double height = 50;
};

/// What a viewer does to a shown ad. Full-screen ads take close (an early close of a rewarded
/// video is an unfinished show), skip and watch_to_end (rewarded videos); every ad takes click.
enum class ViewerAction { close, skip, watch_to_end, click };

struct Shown {
    std::uint64_t id = 0;
    std::string network;  ///< "admob", "audiencenetwork" or "orvix"
    ShownFormat format = ShownFormat::interstitial;
    std::string unit;                  ///< the unit or placement shown
    double duration = 0;               ///< full-screen ads: seconds until the show ends by itself
    BannerSpot banner;                 ///< banners
    std::vector<std::string> objects;  ///< native ads: paths of the scene objects showing it
    std::string link;                  ///< the page a click on the ad opens
};

/// What the networks show now, oldest first. Thread-safe.
[[nodiscard]] std::vector<Shown> shown();
/// Hands a viewer's action to a shown ad; false when the ad is gone or takes no such action.
/// Main thread; what the action delivers comes on the simulation thread.
bool act(std::uint64_t id, ViewerAction action);

/// One show of a simulator, on screen until its first end.
class ShowHandle {
public:
    explicit ShowHandle(std::uint64_t id) : id_(id) {}
    /// Takes the ad off screen. True only for the first caller, which then delivers the end
    /// (so a viewer's close and the end of the duration never both close one ad).
    bool end();
    [[nodiscard]] bool on_screen() const;
    /// Adds a scene object to a native ad's list.
    void add_object(const std::string& path);
    [[nodiscard]] std::uint64_t id() const { return id_; }

private:
    const std::uint64_t id_;
};

/// Each action gets the show it acts on.
using ViewerActions = std::map<ViewerAction, std::function<void(const std::shared_ptr<ShowHandle>&)>>;
/// A show of `network`'s `format` for `unit`, with its test landing page.
[[nodiscard]] Shown shown_ad(std::string_view network, ShownFormat format, std::string unit, double duration = 0);
/// Puts `what` on screen (its id is assigned) with the actions it takes.
std::shared_ptr<ShowHandle> put_on_screen(Shown what, ViewerActions actions);
/// Takes everything off screen (sdk::reset).
void clear_screen();

}  // namespace sdk
