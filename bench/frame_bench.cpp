// Cost of one frame of a busy scene: 2,000 objects that update every frame, and a body crossing a
// line of 200 trigger zones, as a train crosses the sensors along a track.

#include <benchmark/benchmark.h>

#include "min_max.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace {

using engine::Vector3;

constexpr int kUpdaters = 2000;
constexpr int kZones = 200;
constexpr float kZoneSpacing = 10;  // metres
constexpr float kLineLength = kZones * kZoneSpacing;

/// A trivial update that touches its transform.
class Bobber : public engine::Component {
public:
    void update() override {
        auto& t = transform();
        Vector3 p = t.local_position;
        p.y = p.y > 1 ? 0 : p.y + 0.01f;
        t.local_position = p;
    }
    static void reflect(engine::TypeInfo<Bobber>&) {}
};

/// Moves its body along the zone line and starts over at the far end.
class Runner : public engine::Component {
public:
    float speed = 40;  // m/s
    void update() override {
        auto& t = transform();
        Vector3 p = t.local_position;
        p.x = std::fmod(p.x + speed * delta_time(), kLineLength);
        t.local_position = p;
    }
    static void reflect(engine::TypeInfo<Runner>&) {}
};

/// Counts trigger messages, so the benchmark can tell that the zones were crossed.
class ZoneCounter : public engine::Component {
public:
    long long enters = 0;
    void on_trigger_enter(engine::Collider&) override { ++enters; }
    static void reflect(engine::TypeInfo<ZoneCounter>&) {}
};

void build_scene(engine::World& world, engine::Ref<ZoneCounter>& counter) {
    for (int i = 0; i < kUpdaters; ++i) {
        auto o = world.create_object("Updater " + std::to_string(i));
        const int row = i / 50, column = i % 50;
        o->transform().local_position = {static_cast<float>(column), 0, 20.0f + static_cast<float>(row)};
        o->add_component<Bobber>();
    }
    for (int i = 0; i < kZones; ++i) {
        auto zone = world.create_object("Zone " + std::to_string(i));
        zone->transform().local_position = {static_cast<float>(i) * kZoneSpacing, 0, 0};
        auto box = zone->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {2, 4, 4};
    }
    auto body = world.create_object("Body");
    body->add_component<engine::Rigidbody>();
    body->add_component<engine::BoxCollider>();
    body->add_component<Runner>();
    counter = body->add_component<ZoneCounter>();
}

void BM_Frame(benchmark::State& state) {
    engine::log().set_terminal(false);
    engine::types().add<Bobber>("Bench.Bobber");
    engine::types().add<Runner>("Bench.Runner");
    engine::types().add<ZoneCounter>("Bench.ZoneCounter");

    engine::World world;
    engine::Ref<ZoneCounter> counter;
    build_scene(world, counter);
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);  // past the starts
    const long long enters_before = counter->enters;

    for (auto _ : state) world.step(1.0f / 60);

    state.counters["zone_enters"] = static_cast<double>(counter->enters - enters_before);
    state.counters["objects"] = static_cast<double>(world.object_count());
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
