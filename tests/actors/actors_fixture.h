#pragma once
// A world with the actor types registered, quiet logs, the start flag cleared, and helpers that
// step fixed-length frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace actors_test {

inline constexpr float frame = engine::Time::fixed_delta;  // one physics step a frame

class ActorWorld : public testing::Test {
protected:
    ActorWorld() {
        actors::register_types();
        engine::log().set_terminal(false);
        engine::log().clear();
        state::GameController_flags::is_start_game = false;
    }
    ~ActorWorld() override { state::GameController_flags::is_start_game = false; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(frame);
    }
    /// Steps frames until `seconds` more of game time have passed.
    void run_for(float seconds) {
        const float until = world.time().time() + seconds - 1e-4f;
        while (world.time().time() < until) world.step(frame);
    }
    engine::Ref<engine::GameObject> object(const std::string& name, engine::Vector3 at = {}, engine::GameObject* parent = nullptr) {
        auto o = world.create_object(name, parent);
        o->transform().set_position(at);
        return o;
    }
    [[nodiscard]] static std::vector<std::string> errors() { return support::errors(); }

    engine::World world;
};

}  // namespace actors_test
