// Messages by name, finding objects and components, copies of object trees, and objects kept
// across scene loads.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "probe.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine_test::CoreTest;
using engine_test::errors;
using engine_test::journal;
using engine_test::Lines;
using engine_test::lines_of;
using engine_test::Plain;
using engine_test::Probe;

// Checks how the engine looks things up and carries them along: fields and methods by name,
// objects by tag, type or path, copies of object trees, world placements, and objects kept across
// scene loads. The tests build small hierarchies in the fixture's world and read the results from
// handles, the probes' counters, the journal and the error log. Several of them make a change
// after an earlier find or read, to show that no stale answer comes back. Destruction is completed
// by stepping a frame or loading a scene, so the order of these calls matters.
class WithArgument : public engine::Component {
public:
    void ping(int) {}
    // Makes ping reachable by name, but with an int parameter that a plain send_message("ping")
    // does not supply.
    static void reflect(engine::TypeInfo<WithArgument>& t) { t.method("ping", &WithArgument::ping); }
};

class Finding : public CoreTest {
protected:
    // The tag is set after creation, so each object made here goes through a tag change as well.
    Ref<GameObject> tagged(std::string name, std::string tag, GameObject* parent = nullptr) {
        auto o = world.create_object(std::move(name), parent);
        o->set_tag(std::move(tag));
        return o;
    }
};

// The name-based pair the autopilot and the headless script read scene components through.
TEST_F(Finding, FieldsByNameGiveTheirValuesAndReferencedObjects) {
    auto target = world.create_object("Target", world.create_object("Root").get());
    auto p = probe("Box");
    p->flag = true;
    p->other = target;
    p->peer = probe("Peer");
    EXPECT_EQ(engine::field_value(*p, "flag"), nlohmann::json(true));
    EXPECT_EQ(engine::field_value(*p, "other"), nlohmann::json("Root/Target")) << "a reference reads as the object's path";
    // The result has two levels: nullopt means that there is no such field or that it holds no
    // reference, while a null pointer inside a filled optional means a reference field whose
    // target is gone.
    EXPECT_EQ(engine::field_target(*p, "other"), std::optional<GameObject*>(target.get()));
    EXPECT_EQ(engine::field_target(*p, "peer"), std::optional<GameObject*>(&p->peer->game_object())) << "a component reference";
    EXPECT_EQ(engine::field_value(*p, "nope"), std::nullopt);
    EXPECT_EQ(engine::field_target(*p, "nope"), std::nullopt);
    EXPECT_EQ(engine::field_target(*p, "count"), std::nullopt) << "not a reference field";

    world.destroy(p->peer->game_object());
    // Destruction takes effect at the end of a frame; until then the reference would still be
    // alive.
    frames(1);
    EXPECT_EQ(engine::field_target(*p, "peer"), std::optional<GameObject*>(nullptr)) << "a dead reference";
    EXPECT_EQ(engine::field_value(*p, "peer"), nlohmann::json(nullptr));
}

TEST_F(Finding, SendMessageCallsEveryComponentThatHasTheMethod) {
    auto o = world.create_object("Box");
    auto first = o->add_component<Probe>();
    // Has no ping, which is no error as long as another component on the object receives the
    // message.
    o->add_component<Plain>();
    auto disabled = o->add_component<Probe>();
    disabled->set_enabled(false);
    o->send_message("ping");
    EXPECT_EQ(first->pings, 1);
    // Disabling a component does not keep messages from it.
    EXPECT_EQ(disabled->pings, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Finding, SendMessageWithoutAReceiverIsAnErrorOnlyWhenOneIsRequired) {
    auto o = world.create_object("Box");
    o->add_component<Plain>();
    o->send_message("ping", false);
    EXPECT_TRUE(errors().empty());
    // The second argument defaults to requiring a receiver.
    o->send_message("ping");
    EXPECT_EQ(errors(), (Lines{"SendMessage ping has no receiver on 'Box'"}));
}

TEST_F(Finding, SendMessageSkipsMethodsThatNeedAnArgument) {
    // The type has to be registered for its method to be known by name. The single error below
    // then shows that a method needing an argument does not count as a receiver.
    engine::types().add<WithArgument>("Finding.WithArgument");
    auto o = world.create_object("Box");
    o->add_component<WithArgument>();
    o->send_message("ping");
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(Finding, FindWithTagReturnsTheFirstActiveObjectThenAllOfThem) {
    auto hidden = tagged("Hidden", "Zone");
    // Two ways of being inactive are covered: this object is switched off itself, while UnderOff
    // is only under a parent that is. Neither may be found, although both come before First.
    hidden->set_active(false);
    auto off_parent = world.create_object("OffParent");
    off_parent->set_active(false);
    tagged("UnderOff", "Zone", off_parent.get());
    auto first = tagged("First", "Zone");
    tagged("Other", "Untagged");
    auto second = tagged("Second", "Zone", first.get());

    EXPECT_EQ(world.find_with_tag("Zone"), first);
    const auto all = world.find_all_with_tag("Zone");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);
    EXPECT_FALSE(world.find_with_tag("Nothing"));

    // Objects on their way out are not found, nor their children, which go with them.
    world.destroy(*first);
    // No frame has run since destroy(), so being marked is enough to hide an object. Second goes
    // too because it is a child of First.
    EXPECT_FALSE(world.find_with_tag("Zone"));
    EXPECT_TRUE(world.find_all_with_tag("Zone").empty());
}

TEST_F(Finding, TheFirstTaggedObjectIsTheFirstOfAllInSceneOrder) {
    auto holder = world.create_object("Holder");
    auto loose = tagged("Loose", "Zone");
    auto inner = tagged("Inner", "Zone", holder.get());  // created later, but earlier in the hierarchy
    const auto all = world.find_all_with_tag("Zone");
    ASSERT_EQ(all.size(), 2u);
    // Scene order walks each root with everything below it before the next root. Holder was
    // created before Loose, so its child Inner comes first as well.
    EXPECT_EQ(all[0], inner);
    EXPECT_EQ(world.find_with_tag("Zone"), all[0]);
}

// Finds keep their answers between changes: every change after a find is seen by the next one.
TEST_F(Finding, TagFindsSeeEveryChangeMadeAfterAnEarlierFind) {
    auto a = tagged("A", "Zone");
    auto b = tagged("B", "Untagged");
    // This find matters for what follows: it gives the world an answer to keep, which each later
    // change must make invalid.
    ASSERT_EQ(world.find_with_tag("Zone"), a);

    b->set_tag("Zone");
    a->set_tag("Untagged");
    EXPECT_EQ(world.find_with_tag("Zone"), b) << "retagged objects";
    EXPECT_TRUE(world.find_all_with_tag("Untagged").size() == 1 && world.find_all_with_tag("Untagged")[0] == a);

    auto c = tagged("C", "Zone", a.get());
    // C sits under A, and A is a root ahead of B, so C precedes B although it was created last.
    EXPECT_EQ(world.find_with_tag("Zone"), c) << "a new object earlier in scene order";

    // The hierarchy is now A/C/B. Once C gives up its tag, B is the only object left in the zone.
    b->transform().set_parent(&c->transform());
    c->set_tag("Untagged");
    EXPECT_EQ(world.find_with_tag("Zone"), b) << "a moved object";
    // A carries no tag itself, but B hangs below it through C and becomes inactive with it.
    // Switching A back on must bring B back without any change to B.
    a->set_active(false);
    EXPECT_FALSE(world.find_with_tag("Zone")) << "its ancestor made inactive";
    a->set_active(true);
    EXPECT_EQ(world.find_with_tag("Zone"), b);
}

TEST_F(Finding, FindObjectOfTypeSkipsInactiveObjects) {
    auto off = probe("Off");
    off->game_object().set_active(false);
    auto on = probe("On");
    auto child = probe("Child", &on->game_object());
    EXPECT_EQ(world.find_object_of_type<Probe>(), on);
    // On and its child; Off does not count.
    EXPECT_EQ(world.find_objects_of_type<Probe>().size(), 2u);
    EXPECT_EQ(world.find_object_of_type("Probe"), on.get());
    EXPECT_EQ(world.find_object_of_type("Plain"), nullptr);
    // Switches off Child along with On, which leaves no active probe in the world.
    on->game_object().set_active(false);
    EXPECT_FALSE(world.find_object_of_type<Probe>());
    (void)child;
}

TEST_F(Finding, GetComponentInChildrenSearchesActiveObjectsDepthFirst) {
    auto root = world.create_object("Root");
    auto off = probe("Off", root.get());
    off->game_object().set_active(false);
    // Created before Later, so the search goes all the way down this branch to Deep before it
    // reaches Later, which is nearer to the root.
    auto branch = world.create_object("Branch", root.get());
    auto deep = probe("Deep", world.create_object("Leaf", branch.get()).get());
    auto later = probe("Later", root.get());

    EXPECT_EQ(root->get_component_in_children<Probe>(), deep);
    // With true the inactive objects are searched too, and Off is the first child.
    EXPECT_EQ(root->get_component_in_children<Probe>(true), off);
    EXPECT_EQ(root->get_components_in_children<Probe>().size(), 2u);
    EXPECT_EQ(root->get_components_in_children<Probe>(true).size(), 3u);
    EXPECT_EQ(later->game_object().get_component_in_children<Probe>(), later) << "the object itself comes first";

    root->set_active(false);
    // The starting object counts as well: when it is inactive, nothing below it is active and the
    // plain search comes back empty.
    EXPECT_FALSE(root->get_component_in_children<Probe>());
    EXPECT_EQ(root->get_component_in_children<Probe>(true), off);
}

TEST_F(Finding, FindPathWalksNamesFromARootActiveOrNot) {
    auto rig = world.create_object("Rig");
    auto cab = world.create_object("Cab", rig.get());
    auto seat = world.create_object("Seat", cab.get());
    // Unlike the finds by tag or type, a path leads through inactive objects.
    cab->set_active(false);
    EXPECT_EQ(world.find_path("Rig/Cab/Seat"), seat);
    EXPECT_EQ(world.find_path("Rig"), rig);
    EXPECT_EQ(seat->path(), "Rig/Cab/Seat");
    EXPECT_FALSE(world.find_path("Seat")) << "a path starts at a root";
    // No level may be left out: Seat is under Cab, not directly under Rig.
    EXPECT_FALSE(world.find_path("Rig/Seat"));
    EXPECT_FALSE(world.find_path("Rig/Cab/Seat/More"));
}

// Copies -------------------------------------------------------------------------------------------

TEST_F(Finding, InstantiateCopiesFieldsAndPointsReferencesInsideTheTreeToTheCopies) {
    auto outside = world.create_object("Outside");
    auto crate = probe("Crate");
    crate->count = 3;
    crate->speed = 2.5f;
    crate->label = "crate";
    crate->items = {1, 2};
    crate->flag = true;
    crate->transform().local_position = {1, 2, 3};
    auto lid = probe("Lid", &crate->game_object());
    lid->label = "lid";
    // Lid has a disabled component on an active object and Hinge an enabled one on an inactive
    // object. The copy must keep the two states apart: the first still gets its awake, the second
    // gets nothing yet.
    lid->set_enabled(false);
    auto hinge = probe("Hinge", &lid->game_object());
    hinge->label = "hinge";
    hinge->game_object().set_active(false);
    // Four references for the copy to sort out: one leads out of the tree, one down to the lid and
    // two from the lid back up to the crate.
    crate->other = outside;
    crate->peer = lid;
    lid->other = crate->game_object().ref();
    lid->peer = crate;
    // Lets the original run its start now, so that the start seen at the end can only come from
    // the copy.
    frames(1);
    // Original and copy share their labels, so journal lines of the two look alike; clearing
    // leaves only the copy's.
    journal().clear();

    Ref<GameObject> copy = world.instantiate(crate->game_object());
    // The copy's awake and on-enable ran before instantiate returned; its disabled and inactive
    // parts wait as the original's do.
    EXPECT_EQ(journal(), (Lines{"crate.awake", "crate.on_enable", "lid.awake"}));

    ASSERT_TRUE(copy);
    EXPECT_NE(copy, crate->game_object().ref());
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{1, 2, 3}));
    auto c = copy->get_component<Probe>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count, 3);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->label, "crate");
    EXPECT_EQ(c->items, (std::vector<int>{1, 2}));
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->other, outside) << "a reference out of the tree stays";

    // Paths given to find_child() are relative to the object, so the copy's new root name plays no
    // part.
    GameObject* copy_lid = copy->find_child("Lid");
    ASSERT_NE(copy_lid, nullptr);
    auto l = copy_lid->get_component<Probe>();
    EXPECT_FALSE(l->enabled());
    EXPECT_EQ(c->peer, l) << "a reference into the tree points to the copy";
    EXPECT_EQ(l->other, copy);
    EXPECT_EQ(l->peer, c);
    GameObject* copy_hinge = copy->find_child("Lid/Hinge");
    ASSERT_NE(copy_hinge, nullptr);
    // The object's own switch is copied, not just the effect of an inactive parent.
    EXPECT_FALSE(copy_hinge->active_self());

    // The original is untouched.
    EXPECT_EQ(crate->peer, lid);
    EXPECT_EQ(lid->other, crate->game_object().ref());

    journal().clear();
    frames(1);
    EXPECT_EQ(lines_of("crate.start"), (Lines{"crate.start"})) << "only the copy starts";
}

TEST_F(Finding, InstantiateTellsApartComponentsOfOneTypeOnOneObject) {
    auto o = world.create_object("Pair");
    auto a = o->add_component<Probe>();
    auto b = o->add_component<Probe>();
    a->label = "a";
    b->label = "b";
    a->peer = b;
    b->peer = a;
    auto copy = world.instantiate(*o);
    const auto probes = copy->get_components<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->label, "a");
    // Going by type alone could not tell the two probes apart and might send both references to
    // the same one. Each has to be matched to its own counterpart.
    EXPECT_EQ(probes[0]->peer, probes[1]);
    EXPECT_EQ(probes[1]->peer, probes[0]);
}

TEST_F(Finding, InstantiateUnderAParentKeepsTheLocalPlacement) {
    auto original = probe("Part");
    original->transform().local_position = {1, 0, 0};
    auto holder = world.create_object("Holder");
    holder->transform().local_position = {10, 0, 0};
    auto copy = world.instantiate(original->game_object(), holder.get());
    EXPECT_EQ(copy->parent(), holder.get());
    // The local offset of 1 is kept and added to the holder's 10; keeping the world placement
    // would have left the copy at 1.
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{11, 0, 0}));
}

TEST_F(Finding, WorldPlacementsBelowFollowEveryKindOfWriteAbove) {
    auto root = world.create_object("Root");
    auto mid = world.create_object("Mid", root.get());
    auto leaf = world.create_object("Leaf", mid.get());
    leaf->transform().local_position = {1, 0, 0};
    engine::Transform& below = leaf->transform();
    const auto read_all = [&] { return std::tuple{below.position(), below.rotation(), below.lossy_scale()}; };
    // Without this first read there would be no stored placement that the writes above could leave
    // stale.
    read_all();  // the leaf keeps its world placement from here on

    root->transform().local_position = {10, 0, 0};
    EXPECT_EQ(below.position(), (engine::Vector3{11, 0, 0}));
    EXPECT_EQ(below.rotation(), engine::Quaternion::identity());

    // Two writes in a row, the second without a read between them.
    root->transform().local_position = {20, 0, 0};
    // Turning the root by 90 degrees about y carries the leaf's offset (1, 0, 0) to (0, 0, -1), so
    // the leaf ends up at (20, 0, -1).
    root->transform().local_rotation = engine::Quaternion::euler(0, 90, 0);
    const auto [position, rotation, scale] = read_all();
    EXPECT_NEAR(position.x, 20, 1e-5f);
    EXPECT_NEAR(position.z, -1, 1e-5f);
    EXPECT_EQ(rotation, engine::Quaternion::euler(0, 90, 0));

    mid->transform().local_position = {0, 5, 0};
    // The scale doubles the leaf's offset before the root turns it to (0, 0, -2). With the middle
    // object's 5 in y the leaf is at (20, 5, -2).
    mid->transform().local_scale = engine::Vector3{2, 2, 2};
    EXPECT_EQ(below.lossy_scale(), (engine::Vector3{2, 2, 2}));
    EXPECT_NEAR(below.position().y, 5, 1e-5f);
    EXPECT_NEAR(below.position().z, -2, 1e-5f);
}

// Kept objects ------------------------------------------------------------------------------------

TEST_F(Finding, KeptObjectsSurviveASceneLoadAndTheRestGoes) {
    auto kept = probe("Kept");
    auto kept_child = probe("KeptChild", &kept->game_object());
    auto scene_object = probe("SceneObject");
    // Only the parent is named; its child is kept along with it.
    world.dont_destroy_on_load(kept->game_object());
    EXPECT_TRUE(world.is_kept(kept->game_object()));
    kept->start_routine("forever");
    // A routine and a delayed call are both pending during the load, to show that neither is
    // dropped.
    kept->invoke("ping", 0.1f);

    nlohmann::json next = {{"objects", {{{"id", "n"}, {"name", "Next"}}}}};
    // The test runs no frame between the load and the checks, so the old scene's objects must be
    // gone when this returns.
    ASSERT_TRUE(world.scenes().load_data({"Next", "next.json", next}));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept_child);
    EXPECT_FALSE(scene_object);
    EXPECT_EQ(lines_of("SceneObject."),
              (Lines{"SceneObject.awake", "SceneObject.on_enable", "SceneObject.on_disable", "SceneObject.on_destroy"}));
    // No disable, destroy or second awake: the kept object does not notice the load.
    EXPECT_EQ(lines_of("Kept."), (Lines{"Kept.awake", "Kept.on_enable"}));
    const auto roots = world.roots();
    // The kept child stays under its parent and so is not a root. Kept objects come before those
    // of the new scene.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name, "Kept");
    EXPECT_EQ(roots[1]->name, "Next");

    frames(6);
    // Seven ticks for six frames, one more than the frames run here.
    EXPECT_EQ(kept->ticks, 7) << "its routines go on";
    EXPECT_EQ(kept->pings, 1) << "and its delayed calls";
}

TEST_F(Finding, KeepingAChildMakesItARoot) {
    auto parent = world.create_object("Parent");
    auto child = world.create_object("Child", parent.get());
    world.dont_destroy_on_load(*child);
    // The child has to leave its parent, which the load below destroys while the child lives on.
    EXPECT_EQ(child->parent(), nullptr);
    ASSERT_TRUE(world.scenes().load_data({"Empty", "empty.json", {{"objects", nlohmann::json::array()}}}));
    EXPECT_TRUE(child);
    EXPECT_FALSE(parent);
}

}  // namespace
