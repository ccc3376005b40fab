// The type registry's overrides: a stand-in holds a registered name while its guard lives, and
// the type that held the name before holds it again afterwards.

#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "probe.h"

namespace {

using engine_test::CoreTest;
using engine_test::Probe;
using nlohmann::json;

// Records the count the scene gave it in a field of its own.
class CountingProbe : public Probe {
public:
    int seen = 0;
    // The copy is taken at awake, so seen equals 3 for a scene count of 3 only if the fields were
    // loaded before awake ran.
    void awake() override { seen = count; }
    static void reflect(engine::TypeInfo<CountingProbe>& t) { t.field("seen", &CountingProbe::seen); }
};

class Other : public engine::Component {
public:
    static void reflect(engine::TypeInfo<Other>&) {}
};

// The doubled braces matter: the outer pair makes a one-element array, the inner one the object in
// it. The component is always named "Probe", so the registry alone decides which class is made.
json yard(const json& fields) {
    return {{"name", "Yard"}, {"objects", {{{"id", "p"}, {"name", "P"}, {"components", {{{"type", "Probe"}, {"fields", fields}}}}}}}};
}

class TypeOverride : public CoreTest {};

TEST_F(TypeOverride, AStandInHoldsTheNameWhileItLivesThenTheRealTypeComesBack) {
    // Declared outside the block so that the component can still be asked for its type once the
    // guard has ended.
    engine::Ref<CountingProbe> made;
    {
        const auto guard = engine::types().override_type<CountingProbe, Probe>("Probe");
        ASSERT_TRUE(world.scenes().load_data({"Yard", "yard.json", yard({{"count", 3}})})) << testing::PrintToString(engine_test::errors());
        made = world.find_object_of_type<CountingProbe>();
        ASSERT_TRUE(made) << "scene data naming Probe makes the stand-in";
        EXPECT_EQ(made->seen, 3) << "the fields of the type it stands in for still load";
        EXPECT_EQ(engine::component_type<CountingProbe>().name, "Probe");
        EXPECT_TRUE(engine::types().find("Probe")->field("seen"));
    }
    EXPECT_EQ(made->type_name(), "Probe") << "a component made under the override keeps its type";
    EXPECT_EQ(&engine::types().get<Probe>(), engine::types().find("Probe"));
    EXPECT_THROW((void)engine::types().get<CountingProbe>(), std::logic_error);
    // Probe has no field named seen, so an unknown field fails the whole load.
    EXPECT_FALSE(world.scenes().load_data({"Yard", "yard.json", yard({{"seen", 3}})})) << "the stand-in's field is gone with it";
    ASSERT_TRUE(world.scenes().load_data({"Yard", "yard.json", yard({{"count", 3}})}));
    // The successful load replaced the earlier scene, so the component made under the override is
    // no longer found.
    EXPECT_FALSE(world.find_object_of_type<CountingProbe>());
    EXPECT_TRUE(world.find_object_of_type<Probe>());
}

TEST_F(TypeOverride, OverridesOfOneNameEndInReverseOrderAndANewNameGoesAgain) {
    constexpr const char* name = "TypeOverride.Unregistered";
    // The name must start out free, or the last lookup could not show that the outer guard removed
    // it.
    ASSERT_FALSE(engine::types().find(name));
    {
        const auto outer = engine::types().override_type<Probe>(name);
        EXPECT_EQ(engine::types().find(name)->type, typeid(Probe));
        // Probe is already registered under its own name; the override renames it for as long as
        // the guard lives.
        EXPECT_EQ(engine::component_type<Probe>().name, name);
        {
            // The inner block ends this guard before the outer one, handing the name back to Probe
            // rather than freeing it.
            const auto inner = engine::types().override_type<Other>(name);
            EXPECT_EQ(engine::types().find(name)->type, typeid(Other));
        }
        EXPECT_EQ(engine::types().find(name)->type, typeid(Probe));
        // Other had no registration before its override, so nothing is left to return.
        EXPECT_THROW((void)engine::types().get<Other>(), std::logic_error);
    }
    EXPECT_FALSE(engine::types().find(name));
    EXPECT_EQ(engine::component_type<Probe>().name, "Probe") << "Probe's own registration is back";
}

}  // namespace
