// Scene and prefab files: parse, lint, strict load, two frames, and the same data instantiated as a
// prefab. Any input may be refused; none may crash, hang or touch memory it does not own.

#include <memory>

#include "fuzz_input.h"
#include "platform/engine/prefab.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepare();
    engine::SceneData scene{"Fuzz", "fuzz.json", {}};
    try {
        scene.json = engine::strict_json::parse(fuzz::text(data, size), scene.file);
    } catch (const engine::StrictJsonError&) {
        return 0;
    }
    engine::World world;
    (void)engine::SceneBuilder(world).lint(scene);
    constexpr float frame = 1.0f / 60;
    if (world.scenes().load_data(scene)) {
        world.step(frame);
        world.step(frame);
    }
    const auto prefab = std::make_shared<const engine::Prefab>(engine::Prefab{"Fuzz", scene.json});
    try {
        (void)world.instantiate(prefab);
        world.step(frame);
    } catch (const engine::SceneError&) {
    }
    return 0;
}
