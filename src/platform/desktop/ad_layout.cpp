/*
 * Turns one shown ad into a list of rectangles with colours, text and press actions, without
 * drawing anything itself. `lay_out` picks a builder by format: a full-screen page, a banner, or
 * marks over objects already in the scene. The builders append parts from back to front, because
 * later parts are drawn on top and are found first by a press. Sizes given in units become pixels
 * through `pixels_per_unit`.
 */
#include "platform/desktop/ad_layout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace desktop {

namespace {

using engine::Color;
using engine::Rect;
using sdk::ViewerAction;

constexpr Color white{1, 1, 1, 1};
constexpr Color badge_yellow{1.0f, 0.82f, 0.15f, 1};
constexpr Color badge_ink{0.1f, 0.1f, 0.1f, 1};
constexpr Color button_grey{0.25f, 0.27f, 0.3f, 0.95f};
constexpr Color action_green{0.15f, 0.6f, 0.3f, 1};

Color network_colour(const std::string& network) {
    if (network == "admob") return {0.10f, 0.16f, 0.28f, 1};
    if (network == "audiencenetwork") return {0.07f, 0.22f, 0.45f, 1};
    if (network == "orvix") return {0.28f, 0.10f, 0.30f, 1};
    return {0.2f, 0.2f, 0.2f, 1};
}

// Fill, border and action keep their defaults, so a label draws only its text and lets a press
// through to whatever lies beneath.
AdPart label(Rect r, std::string text, float pixels, Color ink = white) {
    AdPart p;
    p.rect = r;
    p.text = std::move(text);
    p.text_pixels = pixels;
    p.ink = ink;
    return p;
}

AdPart button(Rect r, std::string text, float pixels, Color fill, ViewerAction action) {
    AdPart p = label(r, std::move(text), pixels);
    p.fill = fill;
    p.border = white;
    p.action = action;
    return p;
}

// `unit` is the pixel size of one unit; callers pass a smaller one to shrink the box and its text
// together.
AdPart test_badge(float x, float y, float unit) {
    AdPart p = label({x, y, 70 * unit, 20 * unit}, "TEST AD", 12 * unit, badge_ink);
    p.fill = badge_yellow;
    return p;
}

void full_screen(AdLayout& out, const sdk::Shown& ad, engine::Vector2 screen, double elapsed) {
    const float w = screen.x, h = screen.y, u = pixels_per_unit(screen);
    const bool rewarded = ad.format == sdk::ShownFormat::rewarded;
    // Clamped at zero for an ad that stays up past its duration, and rounded up: a duration of 5
    // with 3.2 elapsed leaves 1.8, shown as 2.
    const double left = std::max(0.0, ad.duration - elapsed);
    const int seconds_left = static_cast<int>(std::ceil(left));
    out.full_screen = true;

    AdPart backdrop;
    backdrop.rect = {0, 0, w, h};
    backdrop.fill = network_colour(ad.network);
    // The backdrop has to go in first, or it would cover the other parts.
    out.parts.push_back(backdrop);
    out.parts.push_back(test_badge(8 * u, 8 * u, u));
    // The text rows are placed by shares of the screen height, while the buttons keep sizes in
    // units.
    out.parts.push_back(label({0, h * 0.2f, w, h * 0.14f}, network_title(ad.network), h * 0.09f));
    out.parts.push_back(label({0, h * 0.34f, w, h * 0.06f}, rewarded ? "Rewarded video" : "Interstitial", h * 0.045f));
    out.parts.push_back(label({0, h * 0.41f, w, h * 0.05f}, ad.unit, h * 0.028f, {0.75f, 0.78f, 0.82f, 1}));
    out.parts.push_back(button({w / 2 - 80 * u, h * 0.5f, 160 * u, 34 * u}, "Learn more", 14 * u, action_green, ViewerAction::click));

    const float close = 32 * u;
    out.parts.push_back(button({w - close - 8 * u, 8 * u, close, close}, "X", 18 * u, button_grey, ViewerAction::close));
    if (!rewarded) {
        // The text box ends 8 units short of the close button: it starts 150 units left of the
        // button's width and is 134 wide, and the button sits 8 units from the screen edge.
        out.parts.push_back(label({w - close - 150 * u, 8 * u, 134 * u, close}, fmt::format("Closes in {}", seconds_left), 13 * u));
        return;
    }
    // The video's progress, and what the viewer may do before its end.
    const float fraction = ad.duration > 0 ? static_cast<float>(std::clamp(elapsed / ad.duration, 0.0, 1.0)) : 1.0f;
    // The track spans 80% of the width, and the progress part lies over it from the same left
    // edge. After 3 of 12 seconds the fraction is 0.25, so on a screen 1000 pixels wide 200 of the
    // 800 are filled. A duration of zero counts as complete.
    const Rect bar{w * 0.1f, h * 0.86f, w * 0.8f, 8 * u};
    AdPart track;
    track.rect = bar;
    track.fill = {1, 1, 1, 0.25f};
    out.parts.push_back(track);
    AdPart progress;
    progress.rect = {bar.x, bar.y, bar.width * fraction, bar.height};
    progress.fill = action_green;
    out.parts.push_back(progress);
    out.parts.push_back(label({bar.x, bar.y - 22 * u, bar.width, 18 * u}, fmt::format("Reward in {} s", seconds_left), 12 * u));
    out.parts.push_back(button({bar.x, h * 0.66f, 90 * u, 34 * u}, "Skip", 14 * u, button_grey, ViewerAction::skip));
    out.parts.push_back(button({bar.x + bar.width - 150 * u, h * 0.66f, 150 * u, 34 * u}, "Watch to the end", 13 * u, action_green,
                               ViewerAction::watch_to_end));
}

// The body carries the click for the whole rectangle. The title and the badge on top have no
// action, so a press on them still reaches the body.
void banner(AdLayout& out, const sdk::Shown& ad, engine::Vector2 screen) {
    const float u = pixels_per_unit(screen);
    const Rect r = banner_rect(ad.banner, screen);
    AdPart body;
    body.rect = r;
    body.fill = {0.96f, 0.96f, 0.94f, 1};
    body.border = network_colour(ad.network);
    body.action = ViewerAction::click;
    out.parts.push_back(body);
    out.parts.push_back(
        label(r, network_title(ad.network) + " test banner", std::min(14 * u, r.height * 0.4f), network_colour(ad.network)));
    // The badge shrinks on banners lower than 50 units. At 30 pixels high the unit becomes 0.6,
    // giving a badge 42 by 12 pixels.
    out.parts.push_back(test_badge(r.x + 2 * u, r.y + 2 * u, std::min(u, r.height / 50)));
}

/// Marks the ad drawn by the scene objects of `ad` with the test badge; a native ad's objects
/// also take its clicks, while the house-ad icon's own button keeps its clicks.
void on_scene_objects(AdLayout& out, const sdk::Shown& ad, engine::World& world) {
    const bool clickable = ad.format == sdk::ShownFormat::native;
    bool badged = false;
    for (const auto& path : ad.objects) {
        auto object = world.find_path(path);
        // Paths that lead to no object, or to an inactive one, add nothing, so an ad with no
        // visible objects yields an empty layout.
        if (!object || !object->active_in_hierarchy()) continue;
        const Rect r = world.ui().screen_rect(*object);
        if (r.width <= 0 || r.height <= 0) continue;
        // The widgets draw the ad; the overlay only marks it and takes a native ad's clicks.
        if (clickable) {
            // This part has no fill, border or text, so it catches presses without being seen.
            AdPart hit;
            hit.rect = r;
            hit.action = ViewerAction::click;
            out.parts.push_back(hit);
        }
        // One badge per ad, on the first object that passes the checks above; if the first path is
        // hidden, the next visible one gets it.
        if (!badged) {
            const float u = pixels_per_unit(world.ui().screen());
            // no wider than the widget it marks (the badge is 70 by 20 units)
            out.parts.push_back(test_badge(r.x, r.y, std::min({u, r.height / 20, r.width / 70})));
            badged = true;
        }
    }
}

}  // namespace

// A network not listed here is shown by the name it came with.
std::string network_title(const std::string& network) {
    if (network == "admob") return "AdMob";
    if (network == "audiencenetwork") return "Audience Network";
    if (network == "orvix") return "Orvix";
    return network;
}

// A height of 1080 gives 3 pixels per unit; heights below 360 stay at 1, so text does not shrink
// further.
float pixels_per_unit(engine::Vector2 screen) { return std::max(1.0f, screen.y / 360.0f); }

// A 320 by 50 spot, centred at the bottom of a 1920 by 1080 screen, has 3 pixels per unit: 960 by
// 150 pixels at x 480, y 930. A width of zero or less means the full screen width.
Rect banner_rect(const sdk::BannerSpot& spot, engine::Vector2 screen) {
    using Edge = sdk::BannerSpot::Edge;
    using Align = sdk::BannerSpot::Align;
    const float u = pixels_per_unit(screen);
    // The desktop window has no cut-outs: the safe area is the whole screen.
    const float w = spot.width <= 0 ? screen.x : std::min(static_cast<float>(spot.width) * u, screen.x);
    const float h = std::min(static_cast<float>(spot.height) * u, screen.y);
    float x = 0;
    switch (spot.align) {
        case Align::left: x = 0; break;
        case Align::center: x = (screen.x - w) / 2; break;
        case Align::right: x = screen.x - w; break;
        case Align::at_x: x = static_cast<float>(spot.x) * u; break;
    }
    // An edge that is neither top nor bottom centres the banner vertically.
    const float y = spot.edge == Edge::top ? 0 : spot.edge == Edge::bottom ? screen.y - h : (screen.y - h) / 2;
    // Width was capped at the screen's above, so the upper bound cannot fall below zero, which
    // `std::clamp` requires.
    return {std::clamp(x, 0.0f, screen.x - w), y, w, h};
}

// `elapsed` matters only to the two full-screen formats. Native and icon ads take their positions
// and scale from the world's UI instead of `screen`.
AdLayout lay_out(const sdk::Shown& ad, engine::Vector2 screen, double elapsed, engine::World& world) {
    AdLayout out;
    out.ad = ad.id;
    out.link = ad.link;
    switch (ad.format) {
        case sdk::ShownFormat::interstitial:
        case sdk::ShownFormat::rewarded: full_screen(out, ad, screen, elapsed); break;
        case sdk::ShownFormat::banner: banner(out, ad, screen); break;
        case sdk::ShownFormat::native:
        case sdk::ShownFormat::icon: on_scene_objects(out, ad, world); break;
    }
    return out;
}

}  // namespace desktop
