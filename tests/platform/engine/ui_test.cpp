/*
 * Drives the UI of a live engine::World without a window: widgets are created in code, pointer
 * events are injected at a point or on a named object, and the effects are read back from
 * counters, the log and the input state. Events are queued when injected and run when the
 * fixture's step() advances the world, so a check placed before the step sees the old state. A
 * TouchKey needs a second step, because the key change it makes during dispatch is applied when
 * the next frame begins. The last group drives engine::Input alone, where begin_frame() plays the
 * part of the step.
 */
#include "platform/engine/ui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// Target component for event bindings, which reach it by type and method name through reflection.
// hit() and set() do not commute, so the final n shows the order in which they ran.
class Clicks : public engine::Component {
public:
    int n = 0;
    void hit() { ++n; }
    void set(int v) { n = v; }
    // Throws on purpose, so a test can see that an exception inside a bound method is caught and
    // logged instead of ending the event list.
    void fail() { throw std::runtime_error("boom"); }
    // The strings registered here are what call_on() passes as method names, so they must stay in
    // step with the names used in the bindings. The field n is not registered; tests read it
    // directly through the Ref.
    static void reflect(engine::TypeInfo<Clicks>& t) {
        t.method("hit", &Clicks::hit).method("set", &Clicks::set).method("fail", &Clicks::fail);
    }
};

// The component name is fixed to "Clicks", whether or not the target has one; a test relies on
// that to aim at an object without it. Leaving out arg passes a default Value, which suits hit()
// but makes set() fail for lack of an integer.
engine::Binding call_on(const Ref<GameObject>& target, std::string method, engine::Value arg = {}) {
    return {target, "Clicks", std::move(method), std::move(arg)};
}

// Gives each test its own World, since GoogleTest builds a new fixture object for every test. The
// type registry and the log are reached through global accessors and outlive the fixture, which is
// why SetUp() deals with them again each time.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::types().add<Clicks>("Clicks");
        engine::log().set_terminal(false);
        // Log checks search by substring, so a message left by an earlier test in the same process
        // could satisfy a later one if it were not cleared.
        engine::log().clear();
    }

    /// A button whose rectangle's top-left corner is at `pos` in reference pixels.
    Ref<Button> button(const std::string& name, Vector2 pos = {0, 0}, Vector2 size = {100, 100}, GameObject* parent = nullptr) {
        auto o = world.create_object(name, parent);
        auto rect = o->add_component<engine::RectTransform>();
        // With anchor and pivot both zero, neither the parent's size nor the widget's own size
        // shifts the rectangle, so position is the top-left corner measured from the parent's
        // corner.
        rect->anchor = rect->pivot = {0, 0};
        rect->position = pos;
        rect->size = size;
        return o->add_component<Button>();
    }

    // Advances one frame of 1/60 second. Queued pointer events are dispatched within it; key
    // changes made by that dispatch show only after another call.
    void step() { world.step(1.0f / 60); }

    engine::World world;
};

// Event lists -------------------------------------------------------------------------------------

TEST_F(UiTest, ClickRunsBindingsInOrderWithArgumentThenListeners) {
    auto target = world.create_object("Target");
    auto clicks = target->add_component<Clicks>();
    auto start = button("Start");
    // set(5) before hit twice gives 7; any other order gives 5 or 6.
    start->on_click.bindings = {call_on(target, "set", 5), call_on(target, "hit"), call_on(target, "hit")};
    // n is 0 before the click and 7 after it, so -1 tells a listener that never ran from one that
    // ran before the bindings.
    int seen_by_listener = -1;
    start->on_click.add_listener([&] { seen_by_listener = clicks->n; });

    // An empty string means the event was accepted; otherwise the result is the reason for
    // refusing it. The assertion stops the test here, as the later checks mean nothing without a
    // queued click.
    ASSERT_EQ(world.ui().click(start->game_object()), "");
    EXPECT_EQ(clicks->n, 0) << "clicks are queued until the next input phase";
    step();
    EXPECT_EQ(clicks->n, 7);
    EXPECT_EQ(seen_by_listener, 7);
}

TEST_F(UiTest, FailingBindingsAreLoggedAndTheRestStillRun) {
    auto target = world.create_object("Target");
    auto clicks = target->add_component<Clicks>();
    auto plain = world.create_object("Plain");
    auto gone = world.create_object("Gone");
    gone->add_component<Clicks>();
    // A second Ref to the same object. Destruction takes effect during the step below, after which
    // the Ref tests false and can stand in a binding as a missing target.
    auto dead = gone;
    world.destroy(*gone);
    step();
    ASSERT_FALSE(dead);

    engine::EventList list;
    // Five bindings that fail in different ways come before one that works. Since hit is last, n
    // reaches 1 only if none of the failures stopped the loop. A set() wrongly run with 0 would
    // also leave n at 1, so the log check below is what proves that call failed.
    list.bindings = {call_on(target, "fail"), call_on(target, "nope"), call_on(dead, "hit"),
                     call_on(plain, "hit"),   call_on(target, "set"),  call_on(target, "hit")};
    int listener_calls = 0;
    // The throwing listener is added before the counting one, so listener_calls shows that one
    // listener's exception does not cost the next its call.
    list.add_listener([] { throw std::runtime_error("listener boom"); });
    list.add_listener([&] { ++listener_calls; });
    // Called directly on the list, so everything runs at once and no step is needed before the
    // checks.
    list.invoke();

    EXPECT_EQ(clicks->n, 1);
    EXPECT_EQ(listener_calls, 1);
    auto& log = engine::log();
    EXPECT_TRUE(log.contains("button fail in Clicks on 'Target': boom"));
    EXPECT_TRUE(log.contains("has no method 'nope'"));
    EXPECT_TRUE(log.contains("Clicks.hit: the target object is missing"));
    EXPECT_TRUE(log.contains("object 'Plain' has no Clicks"));
    EXPECT_TRUE(log.contains("button set in Clicks on 'Target'")) << "a missing integer argument fails that call only";
    EXPECT_TRUE(log.contains("listener boom"));
}

// Rectangles and hits -----------------------------------------------------------------------------

TEST_F(UiTest, RectanglesNestInParentsAndScaleToTheScreen) {
    // button() is used here only as a quick way to get a rectangle with its corner at (100, 50)
    // and a size of 200 x 100.
    auto panel = button("Panel", {100, 50}, {200, 100});
    auto child = world.create_object("Close", &panel->game_object());
    auto rect = child->add_component<engine::RectTransform>();
    rect->anchor = {1, 1};  // bottom right of the panel
    rect->pivot = {1, 1};
    rect->position = {-10, 0};
    rect->size = {50, 40};

    // Along each axis the corner is parent corner + anchor * parent size + position - pivot * own
    // size. For x that is 100 + 200 - 10 - 50 = 240, for y 50 + 100 + 0 - 40 = 110; the screen
    // checks below start from these two numbers.
    const engine::Rect r = rect->reference_rect();
    EXPECT_FLOAT_EQ(r.x, 100 + 200 - 10 - 50);
    EXPECT_FLOAT_EQ(r.y, 50 + 100 - 40);
    EXPECT_FLOAT_EQ(r.width, 50);

    // A root rectangle with centred anchor and pivot sits in the middle of the reference screen.
    auto centred = world.create_object("Centred");
    // Nothing is set on this rectangle, so the numbers also pin the defaults: a size of 100 x 100,
    // centred in a reference screen of 1280 x 720.
    const engine::Rect c = centred->add_component<engine::RectTransform>()->reference_rect();
    EXPECT_FLOAT_EQ(c.x, 640 - 50);
    EXPECT_FLOAT_EQ(c.y, 360 - 50);

    // Widgets scale with the screen's height and keep their anchors on a wider screen: the
    // top-left panel stays at the left, the centred one in the middle.
    world.ui().set_screen(2560, 1080);
    const engine::Rect s = world.ui().screen_rect(*child);
    EXPECT_FLOAT_EQ(s.x, 240 * 1.5f);
    EXPECT_FLOAT_EQ(s.y, 110 * 1.5f);
    EXPECT_FLOAT_EQ(s.width, 75);
    EXPECT_FLOAT_EQ(s.height, 60);
    const engine::Rect wide = world.ui().screen_rect(*centred);
    // Half of the real width, 2560 / 2. Scaling the old centre of 640 by 1.5 would give 960, so
    // this fails if the anchor is resolved against the fixed reference width.
    EXPECT_FLOAT_EQ(wide.x + wide.width / 2, 1280);
    EXPECT_FLOAT_EQ(wide.width, 150);
    // A phone-sized screen: half the height, everything at half size, still centred.
    world.ui().set_screen(800, 360);
    const engine::Rect phone = world.ui().screen_rect(*centred);
    EXPECT_FLOAT_EQ(phone.x + phone.width / 2, 400);
    EXPECT_FLOAT_EQ(phone.height, 50);
}

// Stretching is checked through two levels, since the panel can only fill the screen if the canvas
// above it already does. The 800-pixel width is what tells it apart from a fixed 1280-wide canvas,
// which would come out 640 wide at this scale.
TEST_F(UiTest, AStretchedRectangleFillsItsParentOnEveryAspect) {
    auto canvas = world.create_object("Canvas");
    auto canvas_rect = canvas->add_component<engine::RectTransform>();
    canvas_rect->stretch = true;
    canvas_rect->size = {1280, 720};  // unused once stretched
    auto panel = world.create_object("Panel", canvas.get());
    panel->add_component<engine::RectTransform>()->stretch = true;
    auto button = world.create_object("Button", panel.get());
    // Anchor and pivot keep their centred defaults. At half scale the 200-pixel width becomes 100,
    // and the centre lands at 800 reference pixels, which is 400 on the screen.
    button->add_component<engine::RectTransform>()->size = {200, 100};

    world.ui().set_screen(800, 360);  // 1600 reference pixels wide
    const engine::Rect p = world.ui().screen_rect(*panel);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.width, 800);
    EXPECT_FLOAT_EQ(p.height, 360);
    const engine::Rect b = world.ui().screen_rect(*button);
    EXPECT_FLOAT_EQ(b.x + b.width / 2, 400) << "a centred child stays in the middle";
    EXPECT_FLOAT_EQ(b.width, 100);
}

TEST_F(UiTest, HitFindsTopmostUsableWidget) {
    // One way of making the top widget unusable, with the widget that should then take the hit.
    // The spoil functions are lambdas without captures, so they convert to a plain function
    // pointer.
    struct Case {
        const char* name;
        void (*spoil)(Button& top);  // applied to the topmost widget
        const char* expected;        // name of the widget hit
    };
    const Case cases[] = {
        {"all usable", [](Button&) {}, "Top"},
        {"top inactive", [](Button& b) { b.game_object().set_active(false); }, "Middle"},
        {"top not interactable", [](Button& b) { b.interactable = false; }, "Middle"},
        {"top disabled", [](Button& b) { b.set_enabled(false); }, "Middle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because spoil changes the top widget for good. The
        // fixture's own world is not used in this test.
        engine::World w;
        auto add = [&](const char* name, Vector2 pos) {
            auto o = w.create_object(name);
            auto rect = o->add_component<engine::RectTransform>();
            rect->anchor = rect->pivot = {0, 0};
            rect->position = pos;
            return o->add_component<Button>();
        };
        // Three squares of the default 100 x 100 size, each shifted by 20, so (60, 60) lies in all
        // of them and (10, 10) only in Bottom. Creation order decides the stacking: the last one
        // created is on top.
        add("Bottom", {0, 0});
        add("Middle", {20, 20});
        auto top = add("Top", {40, 40});
        c.spoil(*top);
        auto* hit = w.ui().hit(w, {60, 60});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->game_object().name, c.expected);
        EXPECT_EQ(w.ui().hit(w, {10, 10})->game_object().name, "Bottom");
        // Outside every rectangle the result is null, so callers have to test it before use.
        EXPECT_EQ(w.ui().hit(w, {500, 500}), nullptr);
    }
}

// Each change is made after an earlier hit on the same world. An answer kept from the previous
// call and not refreshed would therefore show up as the wrong name.
TEST_F(UiTest, HitSeesWidgetsSwitchedOnOffAddedOrRemovedSinceTheLastHit) {
    auto under = button("Under", {0, 0});
    auto over = button("Over", {0, 0});
    auto name_at_corner = [&] {
        auto* hit = world.ui().hit(world, {10, 10});
        // Turning null into a name makes a miss a readable mismatch instead of a null dereference.
        return hit ? hit->game_object().name : std::string("nothing");
    };
    EXPECT_EQ(name_at_corner(), "Over");
    over->game_object().set_active(false);
    EXPECT_EQ(name_at_corner(), "Under");
    over->game_object().set_active(true);
    // The object is active again by now, so the component's own enabled flag is what hides it. It
    // stays off for the rest of the test.
    over->set_enabled(false);
    EXPECT_EQ(name_at_corner(), "Under");
    auto newest = button("Newest", {0, 0});
    EXPECT_EQ(name_at_corner(), "Newest");
    world.destroy(newest->game_object());
    // Completes the removal without running a frame, so the next hit can no longer meet the
    // destroyed widget.
    world.flush_destroyed();
    EXPECT_EQ(name_at_corner(), "Under");
    EXPECT_EQ(world.ui().widgets(world).size(), 2u) << "Under and the disabled Over";
}

// A click belongs to the widget and not to the exact point: down and up may differ in position as
// long as both land on the same usable widget. Pointer up always goes to the widget that was
// pressed.
TEST_F(UiTest, PointerClickNeedsDownAndUpOnTheSameWidget) {
    auto target = world.create_object("Target");
    auto clicks = target->add_component<Clicks>();
    auto ok = button("Ok", {0, 0});
    auto cancel = button("Cancel", {200, 0});
    ok->on_click.bindings = {call_on(target, "hit")};
    int downs = 0, ups = 0;
    ok->on_pointer_down.add_listener([&] { ++downs; });
    ok->on_pointer_up.add_listener([&] { ++ups; });

    auto& ui = world.ui();
    // Both events wait in the queue and are handled in order by a single step, so a press and its
    // release within one frame still make a click.
    ui.pointer_down({50, 50});
    ui.pointer_up({60, 60});
    step();
    EXPECT_EQ(clicks->n, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Released over another widget: the pressed one gets its pointer up, nobody a click.
    ui.pointer_down({50, 50});
    ui.pointer_up({250, 50});
    step();
    EXPECT_EQ(clicks->n, 1);
    EXPECT_EQ(ups, 2);

    // Disabled while held: no click on release.
    ui.pointer_down({50, 50});
    // Dispatches the press before the button is switched off, so the release meets a widget that
    // is already held.
    step();
    ok->interactable = false;
    ui.pointer_up({50, 50});
    step();
    EXPECT_EQ(clicks->n, 1);
    // The up still arrives although the click is withheld. Code that acts while a widget is held
    // depends on this to stop.
    EXPECT_EQ(ups, 3);
}

// Events aimed at an object are checked when queued, and the caller gets the reason for a refusal.
// Messages name the object by its path from the root, so Start appears as 'Canvas/Start'.
TEST_F(UiTest, ScriptedEventsOnUnusableObjectsReportWhy) {
    auto canvas = world.create_object("Canvas");
    auto start = button("Start", {}, {100, 100}, canvas.get());
    auto label = world.create_object("Label", canvas.get());
    int fired = 0;
    start->on_click.add_listener([&] { ++fired; });
    auto& ui = world.ui();

    // Only the parent is switched off; the child counts as inactive through it.
    canvas->set_active(false);
    EXPECT_EQ(ui.click(start->game_object()), "object 'Canvas/Start' is inactive");
    canvas->set_active(true);
    EXPECT_EQ(ui.pointer_down(*label), "object 'Canvas/Label' has no interactable widget");
    start->interactable = false;
    EXPECT_EQ(ui.click(start->game_object()), "object 'Canvas/Start' is not interactable");
    start->interactable = true;
    start->set_enabled(false);
    // Start is not being held here, so its pointer up is refused. A held widget is treated
    // differently, as the touch key test shows.
    EXPECT_EQ(ui.pointer_up(start->game_object()), "object 'Canvas/Start' is not interactable");
    // Shows that the refused events were not queued: a frame passes and the listener stays silent.
    step();
    EXPECT_EQ(fired, 0);

    // Usable when queued but not when dispatched: dropped with a warning.
    start->set_enabled(true);
    // Accepted while usable, then made unusable before the frame runs. Usability is thus tested a
    // second time at dispatch, and as the caller has already had its empty result, the log is the
    // place where the drop is reported.
    ASSERT_EQ(ui.click(start->game_object()), "");
    canvas->set_active(false);
    step();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(engine::log().contains("'Canvas/Start' is no longer interactable"));
}

TEST_F(UiTest, ScriptedDownThenUpIsAClick) {
    auto ok = button("Ok");
    int fired = 0;
    ok->on_click.add_listener([&] { ++fired; });
    ASSERT_EQ(world.ui().pointer_down(ok->game_object()), "");
    // The press is dispatched in a frame of its own, so the click further down depends on the UI
    // remembering the held widget between frames.
    step();
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(world.ui().pointer_up(ok->game_object()), "");
    step();
    EXPECT_EQ(fired, 1);
}

// Widgets -----------------------------------------------------------------------------------------

TEST_F(UiTest, SliderClampsAndNotifiesOnlyOnChange) {
    auto slider = world.create_object("Speed")->add_component<engine::Slider>();
    slider->min_value = 0;
    slider->max_value = 10;
    int changes = 0;
    slider->on_value_changed.add_listener([&] { ++changes; });

    // 15 is stored as 10 and fires once. 12 also clamps to 10, and as the comparison uses the
    // clamped value, no second event follows.
    slider->set_value(15);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->set_value(12);  // clamps to the same value
    EXPECT_EQ(changes, 1);
    slider->set_value(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(changes, 2);
    // Stores 5 silently; its place in the range is (5 - 0) / (10 - 0) = 0.5.
    slider->set_value_without_notify(5);
    EXPECT_FLOAT_EQ(slider->normalized_value(), 0.5f);
    EXPECT_EQ(changes, 2);

    // Rounding also comes before the comparison: 2.6 becomes 3 and fires the third event, while
    // 3.2 becomes 3 again and fires none.
    slider->whole_numbers = true;
    slider->set_value(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->set_value(3.2f);
    EXPECT_EQ(changes, 3);
}

TEST_F(UiTest, ToggleFlipsOnClickAndNotifiesOnChange) {
    auto toggle = world.create_object("Sound")->add_component<engine::Toggle>();
    int changes = 0;
    toggle->on_value_changed.add_listener([&] { ++changes; });
    // A new toggle is already off, so this assignment changes nothing and must stay silent.
    toggle->set_is_on(false);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(world.ui().click(toggle->game_object()), "");
    step();
    EXPECT_TRUE(toggle->is_on());
    EXPECT_EQ(changes, 1);
}

TEST_F(UiTest, ImageFillClampsAndSizeGoesThroughRectTransform) {
    auto image = world.create_object("Bar")->add_component<engine::Image>();
    const std::pair<float, float> cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}};
    for (auto [in, out] : cases) {
        image->set_fill_amount(in);
        EXPECT_FLOAT_EQ(image->fill_amount(), out) << in;
    }
    // A new RectTransform is 100 x 100, so a size of zero means the image has none yet. set_size()
    // adds one, which get_component() then finds.
    EXPECT_EQ(image->size(), Vector2(0, 0));
    image->set_size({30, 40});
    auto rect = image->game_object().get_component<engine::RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size, Vector2(30, 40));
    EXPECT_EQ(image->size(), Vector2(30, 40));
}

// Context for properties that hold plain values. Looking up an object or an asset throws, so a
// scalar property that tried to would fail the test at once.
struct NoRefs : engine::LoadContext, engine::SaveContext {
    engine::GameObject& resolve(const nlohmann::json&) override { throw engine::FieldError("no references here"); }
    engine::GameObject& resolve_id(const std::string&) override { throw engine::FieldError("no references here"); }
    const engine::AssetDatabase& assets() const override { throw engine::FieldError("no assets here"); }
    nlohmann::json reference(const engine::GameObject*) override { return nullptr; }
};

TEST_F(UiTest, PropertiesLoadThroughSettersWithoutEvents) {
    auto o = world.create_object("Widgets");
    auto image = o->add_component<engine::Image>();
    auto toggle = o->add_component<engine::Toggle>();
    auto slider = o->add_component<engine::Slider>();
    int events = 0;
    toggle->on_value_changed.add_listener([&] { ++events; });
    slider->on_value_changed.add_listener([&] { ++events; });
    NoRefs ctx;

    // Going through the setter is what turns 3.0 into 1; a raw write to the member would keep 3.
    // The write below then returns the stored, clamped value.
    image->type().field("fill_amount")->read(*image, 3.0, ctx);
    EXPECT_FLOAT_EQ(image->fill_amount(), 1);
    EXPECT_EQ(image->type().field("fill_amount")->write(*image, ctx), 1.0);
    toggle->type().field("is_on")->read(*toggle, true, ctx);
    EXPECT_TRUE(toggle->is_on());
    // The slider keeps its default bounds here, whose upper end is 1, so 7 is cut down to 1.
    slider->type().field("value")->read(*slider, 7.0, ctx);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "clamped to the bounds";
    // Both the toggle and the slider changed value above, so a count of zero shows that loading
    // uses the silent path and does not run handlers.
    EXPECT_EQ(events, 0);
    EXPECT_THROW(image->type().field("fill_amount")->read(*image, "full", ctx), engine::FieldError);
}

// Follows a key through the ways a hold can end. Most phases step twice after a pointer event: the
// first step dispatches it and the TouchKey reports the key, the second begins a frame with that
// report applied.
TEST_F(UiTest, TouchKeyHoldsItsKeyWhilePressed) {
    auto brake = button("Brake");
    auto key = brake->game_object().add_component<engine::TouchKey>();
    key->key = "s";
    auto& input = world.input();
    auto& ui = world.ui();

    // Presses made while dispatching reach the input state at the next frame.
    ui.pointer_down({10, 10});
    step();
    step();
    EXPECT_TRUE(input.get_key("s"));
    step();
    EXPECT_TRUE(input.get_key("s")) << "held between down and up";
    ui.pointer_up({10, 10});
    step();
    step();
    EXPECT_FALSE(input.get_key("s"));

    // The keyboard holding the same key keeps it down after the touch release.
    input.set_key("s", true);
    ui.pointer_down({10, 10});
    step();
    step();
    ui.pointer_up({10, 10});
    step();
    step();
    EXPECT_TRUE(input.get_key("s"));
    // Lets go of the keyboard hold so that the next phase starts with the key up. One step is
    // enough, as this call is made outside dispatch.
    input.set_key("s", false);
    step();

    // A widget made non-interactable while held still takes its up.
    ASSERT_EQ(ui.pointer_down(brake->game_object()), "");
    step();
    step();
    ASSERT_TRUE(input.get_key("s"));
    brake->interactable = false;
    // Accepted because the press above is still held. Refusing it, as happens for a widget that is
    // not held, would leave the key stuck down.
    EXPECT_EQ(ui.pointer_up(brake->game_object()), "");
    step();
    step();
    EXPECT_FALSE(input.get_key("s"));
    brake->interactable = true;

    // Disabling the touch key releases it.
    ASSERT_EQ(ui.pointer_down(brake->game_object()), "");
    step();
    step();
    ASSERT_TRUE(input.get_key("s"));
    // The pointer is still down at this point. Disabling reports the release straight away, so a
    // single step is enough for it to show.
    key->set_enabled(false);
    step();
    EXPECT_FALSE(input.get_key("s"));
}

TEST_F(UiTest, EachPointerHoldsItsOwnWidgetAndASecondPressOfOnePointerEndsItsFirst) {
    auto forward = button("Forward", {0, 0});
    forward->game_object().add_component<engine::TouchKey>()->key = "w";
    auto horn = button("Horn", {200, 0});
    horn->game_object().add_component<engine::TouchKey>()->key = "h";
    auto& input = world.input();
    auto& ui = world.ui();

    // The second argument identifies the pointer. Holds are kept per pointer, so pointer 2
    // pressing Horn does not disturb what pointer 1 holds.
    ui.pointer_down({10, 10}, 1);
    ui.pointer_down({210, 10}, 2);
    step();
    step();
    EXPECT_TRUE(input.get_key("w"));
    EXPECT_TRUE(input.get_key("h")) << "two fingers hold two keys";
    ui.pointer_up({210, 10}, 2);
    step();
    step();
    EXPECT_TRUE(input.get_key("w")) << "lifting one finger leaves the other's key held";
    EXPECT_FALSE(input.get_key("h"));

    // Pointer 1 has not been released from Forward. This one event both ends that hold and starts
    // the one on Horn, so w goes up and h goes down in the same frame.
    ui.pointer_down({210, 10}, 1);
    step();
    step();
    EXPECT_FALSE(input.get_key("w")) << "the same finger pressing elsewhere lets go of Forward";
    EXPECT_TRUE(input.get_key("h"));
    ui.pointer_up({210, 10}, 1);
    step();
    step();
    EXPECT_FALSE(input.get_key("h"));
}

TEST_F(UiTest, ScriptedClickOnTouchKeyTapsTheKey) {
    auto horn = button("Horn");
    horn->game_object().add_component<engine::TouchKey>()->key = "h";
    auto& input = world.input();
    ASSERT_EQ(world.ui().click(horn->game_object()), "");
    // The click puts down and up into one dispatch. Input spreads them out again: the second step
    // shows the press, the third the release.
    step();
    step();
    EXPECT_TRUE(input.get_key_down("h"));
    EXPECT_TRUE(input.get_key("h")) << "a tap reads as held for one frame";
    step();
    EXPECT_TRUE(input.get_key_up("h"));
    EXPECT_FALSE(input.get_key("h"));
}

// Input -------------------------------------------------------------------------------------------

TEST(InputTest, EdgesLastOneFrame) {
    engine::Input input;
    input.set_key("w", true);
    EXPECT_FALSE(input.get_key("w")) << "applied at the next frame";
    input.begin_frame();
    EXPECT_TRUE(input.get_key("w"));
    EXPECT_TRUE(input.get_key_down("w"));
    EXPECT_FALSE(input.get_key_up("w"));
    // With nothing new queued, the frame keeps the held state and clears only the edge.
    input.begin_frame();
    EXPECT_TRUE(input.get_key("w"));
    EXPECT_FALSE(input.get_key_down("w"));
    input.set_key("w", true);  // a repeat is no new edge
    input.begin_frame();
    EXPECT_FALSE(input.get_key_down("w"));
    input.set_key("w", false);
    input.begin_frame();
    EXPECT_FALSE(input.get_key("w"));
    EXPECT_TRUE(input.get_key_up("w"));
    input.begin_frame();
    EXPECT_FALSE(input.get_key_up("w"));
}

// A key counts its holders by source name. It goes up when the last one lets go, and the up edge
// appears in that frame only, not when the keyboard leaves first.
TEST(InputTest, KeyIsDownWhileAnySourceHoldsIt) {
    engine::Input input;
    input.set_key("space", true, "keyboard");
    input.set_key("space", true, "touch 1");
    input.begin_frame();
    input.set_key("space", false, "keyboard");
    // This source never pressed the key, so its release has no effect on the hold of "touch 1".
    input.set_key("space", false, "nobody");
    input.begin_frame();
    EXPECT_TRUE(input.get_key("space"));
    EXPECT_FALSE(input.get_key_up("space"));
    input.set_key("space", false, "touch 1");
    input.begin_frame();
    EXPECT_FALSE(input.get_key("space"));
    EXPECT_TRUE(input.get_key_up("space"));
}

// Applying both changes in one frame would lose the tap. The release of h is instead kept for the
// following frame, and only for the key pressed since the last one.
TEST(InputTest, TapBetweenFramesReadsAsHeldForOneFrame) {
    engine::Input input;
    input.set_key("h", true);
    input.set_key("h", false);
    input.set_key("x", true);  // other keys are not held back
    input.begin_frame();
    EXPECT_TRUE(input.get_key_down("h"));
    EXPECT_TRUE(input.get_key("h"));
    EXPECT_TRUE(input.get_key("x"));
    // Nothing was set in between, so the up edge here comes from the release that was held back.
    input.begin_frame();
    EXPECT_TRUE(input.get_key_up("h"));
    EXPECT_FALSE(input.get_key("h"));
}

TEST(InputTest, ReleaseAllReleasesEverySourceAtTheNextFrame) {
    engine::Input input;
    input.set_key("a", true, "keyboard");
    input.set_key("a", true, "touch 1");
    input.set_key("b", true);
    input.begin_frame();
    // This press has not reached a frame yet when release_all() is called. It is dropped and does
    // not read as a one-frame tap, unlike a press followed by an ordinary release.
    input.set_key("c", true);
    input.release_all();
    input.begin_frame();
    EXPECT_FALSE(input.get_key("a"));
    EXPECT_FALSE(input.get_key("b"));
    EXPECT_FALSE(input.get_key("c"));
    // Keys that were down still get their up edge, so code waiting for it is told about the
    // release. Key a needs both of its sources cleared for this.
    EXPECT_TRUE(input.get_key_up("a"));
    EXPECT_TRUE(input.get_key_up("b"));
}

}  // namespace
