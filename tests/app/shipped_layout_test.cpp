// The shipped screens' layout. Every screen of the menu and the level keeps its widgets clear of
// the banner its screen is configured to show (position and size from the ad configuration), on
// a wide window and on a phone-shaped one: the panels' backdrops may run under the banner,
// nothing drawn on them may. The driving screen's blocks do not overlap on either hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/so/AdSequence.h"
#include "app/register_all.h"
#include "platform/desktop/ad_layout.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace {

using engine::GameObject;
using engine::Rect;
using Pelmora::Base::NetworkType::BannerPosition;
using Pelmora::Base::NetworkType::BannerSize;

/// The spot a banner of the configured record takes: a standard banner is 320 by 50 units, a
/// smart banner the full width.
sdk::BannerSpot spot_of(const Pelmora::Base::NetworkType::Banner& banner) {
    using Edge = sdk::BannerSpot::Edge;
    using Align = sdk::BannerSpot::Align;
    sdk::BannerSpot s;
    switch (banner.bannerPosition) {
        case BannerPosition::Top_Center: s.edge = Edge::top, s.align = Align::center; break;
        case BannerPosition::Top_Right: s.edge = Edge::top, s.align = Align::right; break;
        case BannerPosition::Top_Left: s.edge = Edge::top, s.align = Align::left; break;
        case BannerPosition::Bottom_Center: s.edge = Edge::bottom, s.align = Align::center; break;
        case BannerPosition::Bottom_Right: s.edge = Edge::bottom, s.align = Align::right; break;
        case BannerPosition::Bottom_Left: s.edge = Edge::bottom, s.align = Align::left; break;
    }
    s.width = banner.BannerSize == BannerSize::SmartBanner ? 0 : 320;
    s.height = 50;
    return s;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool drawn(const GameObject& o) {
    return o.get_component<engine::Image>() || o.get_component<engine::Text>() || o.get_component<engine::RawImage>() ||
           o.get_component<engine::Selectable>();
}

/// Every widget below `root`, shown or not, whose rectangle meets the banner's; full-screen
/// layers (backdrops) excepted.
void under_banner(engine::World& world, const GameObject& root, const Rect& banner, engine::Vector2 screen, std::vector<std::string>& out,
                  const std::string& path) {
    for (GameObject* child : root.children()) {
        const std::string here = path + "/" + child->name;
        if (drawn(*child)) {
            const Rect r = world.ui().screen_rect(*child);
            const bool full_screen = r.width >= screen.x - 1 && r.height >= screen.y - 1;
            if (!full_screen && r.width > 0 && r.height > 0 && overlap(r, banner)) out.push_back(here);
        }
        under_banner(world, *child, banner, screen, out, here);
    }
}

struct Screen {
    const char* scene;
    int sequence;  // the scene sequence number its banner request passes
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.scene; }

class BannerClearance : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        app::register_all();
        engine::log().set_terminal(false);
    }
};

TEST_P(BannerClearance, NoWidgetOfAnyPanelLiesUnderTheConfiguredBanner) {
    const Screen screen_case = GetParam();
    auto config = Pelmora::SO::AdSequence::LoadFile(Pelmora::SO::AdSequence::ResourceFile());
    ASSERT_TRUE(config);
    ASSERT_LT(screen_case.sequence, static_cast<int>(config->sequence.size()));
    const sdk::BannerSpot spot = spot_of(config->sequence[static_cast<std::size_t>(screen_case.sequence)].banner);

    engine::World world;
    ASSERT_TRUE(world.scenes().load_now(screen_case.scene));
    auto canvas = world.find_path("Canvas");
    ASSERT_TRUE(canvas);
    for (const engine::Vector2 size : {engine::Vector2{1280, 720}, engine::Vector2{800, 360}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        world.ui().set_screen(size.x, size.y);
        const Rect banner = desktop::banner_rect(spot, size);
        ASSERT_GT(banner.height, 0);
        std::vector<std::string> found;
        under_banner(world, *canvas, banner, size, found, "Canvas");
        EXPECT_EQ(found, std::vector<std::string>{});
    }
}

TEST(DrivingScreen, ItsBlocksAndButtonsDoNotOverlapOnEitherHand) {
    app::register_all();
    engine::log().set_terminal(false);
    for (const int hand : {0, 1}) {
        SCOPED_TRACE(hand ? "left-handed" : "right-handed");
        engine::World world;
        state::keys::left_handed.set(world.prefs(), hand);
        ASSERT_TRUE(world.scenes().load_now("Level"));
        world.step(1.0f / 60);
        ASSERT_EQ(world.ui().click(*world.find_path("Canvas/StartPanel/START")), "");
        world.step(1.0f / 60);  // the driving panel's start mirrors it
        ASSERT_TRUE(world.find_path("Canvas/IngamePanel/DrivingPanel")->active_in_hierarchy());
        world.ui().set_screen(1280, 720);
        std::vector<std::pair<std::string, Rect>> blocks;
        const auto take = [&](const char* parent) {
            auto p = world.find_path(parent);
            ASSERT_TRUE(p) << parent;
            for (GameObject* child : p->children())
                if (child->active_self() && drawn(*child)) blocks.emplace_back(child->name, world.ui().screen_rect(*child));
        };
        take("Canvas/IngamePanel");
        take("Canvas/IngamePanel/DrivingPanel/Controls");
        take("Canvas/IngamePanel/DrivingPanel/Controls/ButtonControls");
        ASSERT_GT(blocks.size(), 10u);
        for (std::size_t a = 0; a < blocks.size(); ++a)
            for (std::size_t b = a + 1; b < blocks.size(); ++b)
                EXPECT_FALSE(overlap(blocks[a].second, blocks[b].second)) << blocks[a].first << " and " << blocks[b].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BannerClearance, testing::Values(Screen{"MainMenu", 0}, Screen{"Level", 1}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.scene); });

}  // namespace
