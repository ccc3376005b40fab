#pragma once
// The engine's demo scene: a start button opens a panel and sets the game running, a body slides
// through trigger zones, and a delayed call reports when the run is done. It exercises the engine
// end to end until the game's own scenes take over `./run play`.

#include <string>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace app::demo {

class DemoController : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> status;
    float run_seconds = 2;
    int passes = 0;

    void start() override;
    void start_pressed();
    void finish();
    void add_pass();
    static void reflect(engine::TypeInfo<DemoController>& t);
};

/// Moves its object along its forward axis while the game runs.
class DemoMover : public engine::Component {
public:
    float speed = 5;  // m/s
    void update() override;
    static void reflect(engine::TypeInfo<DemoMover>& t);
};

/// A trigger zone that counts the bodies passing through it.
class DemoZone : public engine::Component {
public:
    engine::Ref<DemoController> controller;
    void on_trigger_enter(engine::Collider& other) override;
    static void reflect(engine::TypeInfo<DemoZone>& t);
};

void register_types();

}  // namespace app::demo
