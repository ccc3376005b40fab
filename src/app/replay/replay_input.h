#pragma once
// Hands a replay's window inputs to the game as the window handed them over when they were
// recorded: keys, pointers (the recorded answer of the ads over the game decides who takes a
// press), the screen's size and the viewer's choices on the ads.

#include "app/replay/replay_file.h"
#include "platform/desktop/pointer_capture.h"
#include "platform/desktop/pointer_router.h"

namespace engine {
class World;
}

namespace app {

class ReplayInput {
public:
    /// `world` must outlive this.
    explicit ReplayInput(engine::World& world);
    ReplayInput(const ReplayInput&) = delete;
    ReplayInput& operator=(const ReplayInput&) = delete;

    /// Applies a key, pointer, screen or ad entry; other kinds are not window inputs and are
    /// left alone.
    void apply(const ReplayEntry& entry);

private:
    /// Answers for the ads as recorded: whether they took the press being replayed.
    class RecordedAnswers final : public desktop::PointerCapture {
    public:
        bool took = false;
        bool pointer_down(engine::Vector2) override { return took; }
        bool pointer_up(engine::Vector2) override { return false; }
        [[nodiscard]] bool blocks_game() const override { return false; }
    };

    engine::World& world_;
    RecordedAnswers answers_;
    desktop::PointerRouter router_;
};

}  // namespace app
