// The ads over the game, without a window: what is drawn for each shown ad, where banners go,
// what the drawn buttons do to the simulators, and the game's input kept away from a
// full-screen ad.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/ad_layout.h"
#include "platform/desktop/ad_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

using desktop::AdOverlay;
using engine::Rect;
using engine::Vector2;
using sdk::ShownFormat;
using sdk::ViewerAction;

// Runs the ad overlay against a real engine world, with a painter that records rectangles and
// texts instead of drawing them. The fixture plays the simulators: the overlay reads the shown ads
// from `shown` and hands viewer actions to a callback that stores them in `acted` and answers with
// `accept`. A test fills `shown`, draws, then presses points and looks at the recorded paint, the
// stored actions and the pages the application opened. After changing what is shown, the tests
// draw again before they press or ask whether the game is blocked. Banner placement is checked
// apart from the fixture, as plain arithmetic on a rectangle.
class FakePainter : public desktop::Painter {
public:
    // Must agree with the size given to set_screen() and to lay_out() in button(), or the computed
    // button centres would miss what the overlay laid out.
    [[nodiscard]] Vector2 screen() const override { return {1280, 720}; }
    // Fills and images go into one list in paint order, so front() is the first thing painted and
    // the entry after a match was painted later.
    void fill(const Rect& r, engine::Color) override { fills.push_back(r); }
    void outline(const Rect&, engine::Color, float) override {}
    void text(const Rect&, std::string_view t, float, engine::Color) override { texts.emplace_back(t); }
    void image(const Rect& r, std::string_view, engine::Color) override { fills.push_back(r); }
    // Matches a whole recorded text, not a part of it: "Closes in 5" is not found in "Closes in 5
    // s".
    [[nodiscard]] bool says(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
    std::vector<Rect> fills;
    std::vector<std::string> texts;
};

class AdOverlayTest : public ::testing::Test {
protected:
    // The callbacks read the fixture's members at the time of each call, so a test can change
    // `shown` or `accept` midway without building a new overlay.
    AdOverlayTest()
        : overlay(world, {[this] { return shown; },
                          [this](std::uint64_t id, ViewerAction a) {
                              acted.push_back({id, a});
                              return accept;
                          }}) {
        world.ui().set_screen(1280, 720);
    }
    // The id is set here by the test, and it is what `acted` and button() use to tell the ads
    // apart. For id 1 the unit is "unit-1".
    sdk::Shown ad(std::uint64_t id, const char* network, ShownFormat format, double duration = 5) {
        auto s = sdk::shown_ad(network, format, "unit-" + std::to_string(id), duration);
        s.id = id;
        return s;
    }
    // Each call starts with an empty painter, so a text from an earlier frame cannot satisfy a
    // later says().
    FakePainter draw() {
        FakePainter p;
        overlay.draw(p);
        return p;
    }
    /// A widget in the top left corner of the screen, `size` pixels large.
    engine::Ref<engine::GameObject> corner_widget(const char* name, Vector2 size) {
        auto o = world.create_object(name);
        auto rect = o->add_component<engine::RectTransform>();
        rect->anchor = rect->pivot = {0, 0};
        rect->size = size;
        return o;
    }
    // Press and release share one point, which makes a full click; the results of both calls are
    // dropped, so a test that cares who got the press calls pointer_down() itself.
    void tap(Vector2 at) {
        overlay.pointer_down(at);
        overlay.pointer_up(at);
    }
    /// The centre of the drawn part of `ad` whose press does `action`.
    Vector2 button(std::uint64_t id, ViewerAction action) {
        // The ad must be in `shown`, since the search result is dereferenced at once. Using the
        // overlay's own layout function keeps pixel positions of buttons out of the tests.
        const auto layout =
            desktop::lay_out(*std::find_if(shown.begin(), shown.end(), [&](auto& s) { return s.id == id; }), {1280, 720}, 0, world);
        // Searched from the back, so if several parts carry the same action the last one in the
        // layout is chosen.
        for (auto it = layout.parts.rbegin(); it != layout.parts.rend(); ++it)
            if (it->action == action) return {it->rect.x + it->rect.width / 2, it->rect.y + it->rect.height / 2};
        // This failure does not stop the test: the caller goes on with the point {0, 0}.
        ADD_FAILURE() << "no such button";
        return {};
    }

    engine::World world;
    std::vector<sdk::Shown> shown;
    std::vector<std::pair<std::uint64_t, ViewerAction>> acted;
    // The simulator's answer to a viewer action; false stands for an ad that is no longer shown
    // there.
    bool accept = true;
    // Declared last because its callbacks use the members above: they are built before it and
    // destroyed after it.
    AdOverlay overlay;
};

TEST_F(AdOverlayTest, AnInterstitialCoversTheScreenWithTheNetworksNameACountdownAndAClose) {
    shown = {ad(1, "audiencenetwork", ShownFormat::interstitial, 5)};
    auto p = draw();
    // The first fill spans all 1280 by 720 pixels, so nothing painted before it can be left
    // showing at the sides.
    EXPECT_EQ(p.fills.front().width, 1280);
    EXPECT_EQ(p.fills.front().height, 720);
    EXPECT_TRUE(p.says("Audience Network"));
    EXPECT_TRUE(p.says("TEST AD"));
    EXPECT_TRUE(p.says("Closes in 5"));
    // 120 steps of a sixtieth are two seconds, which leaves 3 of the 5.
    for (int i = 0; i < 120; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(draw().says("Closes in 3")) << "counts down on the unscaled clock";
    world.time().set_time_scale(0);
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(draw().says("Closes in 2")) << "also while the game is paused";

    EXPECT_TRUE(overlay.blocks_game());
    EXPECT_TRUE(overlay.pointer_down({640, 700})) << "the game underneath gets nothing";
    EXPECT_TRUE(overlay.pointer_up({640, 700}));
    EXPECT_TRUE(acted.empty()) << "a press beside the buttons does nothing to the ad";
    tap(button(1, ViewerAction::click));
    // The whole list is compared, so this also shows that the earlier press beside the buttons
    // opened no page.
    EXPECT_EQ(world.application().opened(), (std::vector<std::string>{"https://example.com/test-ad/audiencenetwork/interstitial"}));
    tap(button(1, ViewerAction::close));
    EXPECT_EQ(acted.back(), (std::pair<std::uint64_t, ViewerAction>{1, ViewerAction::close}));
}

TEST_F(AdOverlayTest, ARewardedVideoShowsItsProgressAndItsButtonsDriveTheSimulator) {
    shown = {ad(7, "admob", ShownFormat::rewarded, 4)};
    // Drawn once before time runs, so the second stepped below passes after the overlay has first
    // seen the ad.
    draw();
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    auto p = draw();
    EXPECT_TRUE(p.says("Rewarded video"));
    EXPECT_TRUE(p.says("Reward in 3 s"));
    // The track, then the progress drawn over it: a quarter of the way.
    const auto track = std::find_if(p.fills.begin(), p.fills.end(), [](const Rect& r) { return r.width == 1024; });
    ASSERT_NE(track, p.fills.end());
    // One of four seconds has passed: 1024 / 4 = 256 pixels. A single frame moves the bar by about
    // 4.3 pixels, so the tolerance of 6 allows for one frame more or less.
    EXPECT_NEAR((track + 1)->width, 256, 6);

    for (const auto action : {ViewerAction::skip, ViewerAction::watch_to_end, ViewerAction::close}) tap(button(7, action));
    ASSERT_EQ(acted.size(), 3u);
    EXPECT_EQ(acted[0].second, ViewerAction::skip);
    EXPECT_EQ(acted[1].second, ViewerAction::watch_to_end);
    EXPECT_EQ(acted[2].second, ViewerAction::close);
    EXPECT_TRUE(world.application().opened().empty());

    // A press that starts on one button and ends on another does nothing.
    overlay.pointer_down(button(7, ViewerAction::skip));
    overlay.pointer_up(button(7, ViewerAction::close));
    EXPECT_EQ(acted.size(), 3u);

    shown.clear();
    draw();
    EXPECT_FALSE(overlay.blocks_game()) << "gone with the simulator's show";
    EXPECT_FALSE(overlay.pointer_down({640, 360}));
}

TEST(BannerRect, BannersSitAtTheirEdgeAndAlignmentInsideTheScreen) {
    using Spot = sdk::BannerSpot;
    struct Case {
        Spot spot;
        Rect expected;
    };
    const Vector2 screen{1280, 720};  // two pixels a unit
    // A 320 by 50 spot becomes 640 by 100 pixels, centred at x = (1280 - 640) / 2 = 320. A width
    // of 0 takes the full width, and 2000 units are cut to 1280 pixels. With at_x, 160 units give
    // x = 320, while 600 would give 1200 and is pulled back to 1280 - 640 = 640. The middle edge
    // gives y = (720 - 100) / 2 = 310.
    for (const auto& c : {
             Case{{Spot::Edge::bottom, Spot::Align::center, 0, 320, 50}, {320, 620, 640, 100}},
             Case{{Spot::Edge::top, Spot::Align::right, 0, 320, 50}, {640, 0, 640, 100}},
             Case{{Spot::Edge::top, Spot::Align::left, 0, 0, 50}, {0, 0, 1280, 100}},
             Case{{Spot::Edge::bottom, Spot::Align::at_x, 160, 320, 90}, {320, 540, 640, 180}},
             Case{{Spot::Edge::bottom, Spot::Align::at_x, 600, 320, 50}, {640, 620, 640, 100}},
             Case{{Spot::Edge::middle, Spot::Align::center, 0, 2000, 50}, {0, 310, 1280, 100}},
         }) {
        const Rect r = desktop::banner_rect(c.spot, screen);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST_F(AdOverlayTest, ABannerAndANativeAdTakeClicksThatOpenTheirPageAndLeaveTheRestToTheGame) {
    auto headline = corner_widget("Headline", {200, 40});
    auto banner = ad(2, "orvix", ShownFormat::banner);
    banner.banner = {sdk::BannerSpot::Edge::bottom, sdk::BannerSpot::Align::center, 0, 320, 50};
    auto native = ad(3, "admob", ShownFormat::native);
    // A native ad has no rectangle of its own here: it names the game's widgets by path, and the
    // place of the headline decides where it takes clicks.
    native.objects = {headline->path()};
    shown = {banner, native};
    auto p = draw();
    EXPECT_TRUE(p.says("Orvix test banner"));
    EXPECT_FALSE(overlay.blocks_game());

    // The banner covers x 320 to 960 and y 620 to 720, the headline x 0 to 200 and y 0 to 40, so
    // each tap falls in exactly one ad.
    tap({640, 680});
    tap({50, 20});
    ASSERT_EQ(acted.size(), 2u);
    EXPECT_EQ(acted[0], (std::pair<std::uint64_t, ViewerAction>{2, ViewerAction::click}));
    EXPECT_EQ(acted[1], (std::pair<std::uint64_t, ViewerAction>{3, ViewerAction::click}));
    EXPECT_EQ(world.application().opened().size(), 2u);
    EXPECT_FALSE(overlay.pointer_down({640, 300})) << "outside the ads the game gets the press";

    headline->set_active(false);
    draw();
    EXPECT_FALSE(overlay.pointer_down({50, 20})) << "a hidden native ad takes no clicks";
    // The banner is still in `shown` and still laid out; only the refusal keeps its page from
    // opening, so the count stays at the two from before.
    accept = false;
    tap({640, 680});
    EXPECT_EQ(world.application().opened().size(), 2u) << "an ad the simulator no longer shows opens nothing";
}

TEST_F(AdOverlayTest, TheHouseIconIsLabelledAsATestAdAndKeepsItsClicksForItsOwnButton) {
    auto icon = corner_widget("Icon", {120, 120});
    auto house = ad(4, "pelmora", ShownFormat::icon);
    house.objects = {icon->path()};
    shown = {house};
    auto p = draw();
    ASSERT_TRUE(p.says("TEST AD"));
    ASSERT_FALSE(p.fills.empty());
    // The icon spans x 0 to 120, so the first fill, taken as the badge, must end within it.
    EXPECT_LE(p.fills[0].x + p.fills[0].width, 120) << "the badge on the icon";
    EXPECT_FALSE(overlay.blocks_game());
    EXPECT_FALSE(overlay.pointer_down({60, 60})) << "the icon's own button opens its link";

    icon->set_active(false);
    EXPECT_FALSE(draw().says("TEST AD")) << "no badge on a hidden icon";
}

}  // namespace
