/*
 * Turns the train controller's state into panel texts, bar fills and colours once per frame. start
 * caches the train, the front marker and the boards; update then advances the clock and, when
 * there is a train, refreshes the limit before the speed display that compares against it. The
 * limit is kept between frames, so it still holds after the marker has left a board's zone. A
 * widget that is not assigned is skipped.
 */
#include "level/driving_instruments.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "level/zone_geometry.h"
#include "platform/engine/world.h"

namespace level {

namespace {
// The sign is dropped and the size capped at 1 before scaling: -0.426 gives 43 and 1.5 gives 100.
// Callers put the direction into words.
int percent(float v) { return static_cast<int>(std::lround(std::clamp(std::abs(v), 0.0f, 1.0f) * 100)); }
}  // namespace

std::string driving_instruments::clock_text(float seconds) {
    // The fraction is cut off, so 83.9 gives 01:23. Minutes do not roll over into hours: 6000
    // gives 100:00.
    const int s = std::max(0, static_cast<int>(seconds));
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void driving_instruments::start() {
    if (auto player = world().find_with_tag("Player")) train_ = player->get_component<rail::TrainController>();
    front_ = world().find_with_tag("font");
    boards_ = world().find_objects_of_type<speed_board>();
    limit_kmh_ = train_ ? train_->max_speed : 0;
}

void driving_instruments::follow_limit() {
    if (!front_) return;
    const engine::Vector3 nose = front_->transform().position();
    // There is no early exit, so where zones overlap the last board in the list that contains the
    // marker sets the limit.
    for (const auto& b : boards_) {
        if (!b) continue;
        const auto place = place_in_zone(b->game_object(), nose);
        if (!place || !place->inside) continue;
        limit_kmh_ = static_cast<float>(b->limit_kmh);
        if (speed_hint) {
            std::string hint = speed_hint_format;
            // 5 is the length of "{kmh}". Just the first occurrence is replaced, and a format
            // without it is shown unchanged.
            if (const auto at = hint.find("{kmh}"); at != std::string::npos) hint.replace(at, 5, std::to_string(b->limit_kmh));
            speed_hint->text = std::move(hint);
        }
    }
}

void driving_instruments::show_speed(const rail::TrainController& train) {
    const float kmh = std::abs(train.speed_kmh());
    // The half km/h of slack matches the rounded readout: at a limit of 30, a speed of 30.4 shows
    // as 30 and is not over, while 30.6 shows as 31 and is.
    const bool over = kmh > limit_kmh_ + 0.5f;
    if (over) over_limit_ += delta_time();
    if (speed_text) {
        speed_text->text = fmt::format("{}", static_cast<int>(std::lround(kmh)));
        speed_text->color = over ? over_limit_color : normal_color;
    }
    // Protects the divisions by gauge_kmh below; such a gauge also leaves the limit text
    // unwritten.
    if (gauge_kmh <= 0) return;
    if (speed_bar) {
        speed_bar->set_fill_amount(kmh / gauge_kmh);
        speed_bar->color = over ? over_limit_color : engine::Color{0.3f, 0.8f, 0.4f, 1};
    }
    if (limit_text) limit_text->text = fmt::format("LIMIT {}", static_cast<int>(std::lround(limit_kmh_)));
    if (limit_mark && speed_bar) {
        auto mark = limit_mark->get_component<engine::RectTransform>();
        auto bar = speed_bar->game_object().get_component<engine::RectTransform>();
        if (mark && bar) {
            const float t = std::clamp(limit_kmh_ / gauge_kmh, 0.0f, 1.0f);
            // t is measured from the middle of the bar: with a gauge of 120, a limit of 30 and a
            // bar 200 wide, t is 0.25 and the mark lands 50 to the left of the bar's position.
            mark->position.x = bar->position.x + (t - 0.5f) * bar->size.x;
        }
    }
}

void driving_instruments::show_controls(const rail::TrainController& train) {
    if (engine_text) engine_text->text = train.engine_on ? "ENGINE ON" : "ENGINE OFF";
    if (throttle_text) {
        const float a = train.acceleration;
        throttle_text->text = a > 0.01f    ? fmt::format("FORWARD {}%", percent(a))
                              : a < -0.01f ? fmt::format("REVERSE {}%", percent(a))
                                           : "IDLE";
    }
    if (throttle_bar) throttle_bar->set_fill_amount(std::abs(train.acceleration));
    if (brake_text) brake_text->text = train.brake > 0.01f ? fmt::format("BRAKE {}%", percent(train.brake)) : "BRAKE OFF";
    if (brake_bar) brake_bar->set_fill_amount(train.brake);
}

void driving_instruments::update() {
    running_ += delta_time();
    if (time_text) time_text->text = clock_text(running_);
    if (!train_) return;
    follow_limit();
    show_speed(*train_);
    show_controls(*train_);
}

void driving_instruments::reflect(engine::TypeInfo<driving_instruments>& t) {
    t.field("speed_text", &driving_instruments::speed_text)
        .field("speed_bar", &driving_instruments::speed_bar)
        .field("limit_mark", &driving_instruments::limit_mark)
        .field("limit_text", &driving_instruments::limit_text)
        .field("engine_text", &driving_instruments::engine_text)
        .field("throttle_text", &driving_instruments::throttle_text)
        .field("throttle_bar", &driving_instruments::throttle_bar)
        .field("brake_text", &driving_instruments::brake_text)
        .field("brake_bar", &driving_instruments::brake_bar)
        .field("time_text", &driving_instruments::time_text)
        .field("speed_hint", &driving_instruments::speed_hint)
        .field("speed_hint_format", &driving_instruments::speed_hint_format)
        .field("gauge_kmh", &driving_instruments::gauge_kmh)
        .field("normal_color", &driving_instruments::normal_color)
        .field("over_limit_color", &driving_instruments::over_limit_color);
}

}  // namespace level
