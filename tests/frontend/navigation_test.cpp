// The back key's one step back, the quit question, and the settings that show their own state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/back_key.h"
#include "frontend/left_handed_setting.h"
#include "frontend/quit_confirm.h"
#include "frontend/register_menu.h"
#include "frontend/setting_state_label.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Gives each test a fresh world and a fresh click list. Objects are built straight in the world
// with no scene file, then driven by stepping frames.
class Navigation : public testing::Test {
protected:
    // The log is reached through a free function and does not belong to the fixture's world, so it
    // is emptied here; the exact error count checked below relies on starting from zero.
    void SetUp() override {
        frontend::register_menu();
        engine::log().set_terminal(false);
        engine::log().clear();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    // Holds the key down for one frame and releases it for another, so two calls in a row count as
    // two separate presses.
    void press_back() {
        world.input().set_key("escape", true, "keyboard");
        frame();
        world.input().set_key("escape", false, "keyboard");
        frame();
    }
    /// A panel with a button that counts its clicks in `clicks[name]`.
    Ref<engine::Button> panel_with_button(const std::string& name, Ref<GameObject>& panel, GameObject* parent = nullptr) {
        panel = world.create_object(name, parent);
        auto button = world.create_object(name + " Back", panel.get())->add_component<engine::Button>();
        // Appends the panel's name to `clicked`, which records the order of clicks across panels
        // as well as their number. The name is captured by value because the listener outlives the
        // argument.
        button->on_click.add_listener([this, name] { clicked.push_back(name); });
        return button;
    }

    engine::World world;
    std::vector<std::string> clicked;
};

TEST_F(Navigation, BackClicksTheButtonOfTheFirstOpenPanelElseAsksAtTheRoot) {
    Ref<GameObject> outer, inner, root;
    auto outer_back = panel_with_button("outer", outer);
    auto inner_back = panel_with_button("inner", inner, outer.get());
    root = world.create_object("Root");
    auto back = world.create_object("Menu")->add_component<frontend::back_key>();
    // List order decides which panel counts as first. `inner` is a child of `outer`, so both are
    // open at the start and `inner` must come first to be closed first. Entry i of `buttons`
    // belongs to entry i of `panels`.
    back->panels = {inner, outer};
    back->buttons = {inner_back, outer_back};
    back->root_panel = root;
    back->on_root.add_listener([this] { clicked.push_back("root"); });

    // Four presses with one panel closed after each: inner's button, outer's button, the root
    // event, then nothing, because the root is closed too.
    press_back();
    inner->set_active(false);
    press_back();
    outer->set_active(false);
    press_back();
    root->set_active(false);
    press_back();
    EXPECT_EQ(clicked, (std::vector<std::string>{"inner", "outer", "root"})) << "one step per press, nothing with nothing open";

    // Only `outer` is open again, so its button is the one candidate; the count staying at 3 shows
    // that the press was swallowed.
    outer->set_active(true);
    outer_back->interactable = false;
    press_back();
    EXPECT_EQ(clicked.size(), 3u) << "a button the player could not press is not pressed either";
}

TEST_F(Navigation, APanelWithoutItsButtonIsALoggedErrorNotACrash) {
    Ref<GameObject> a, b;
    auto a_back = panel_with_button("a", a);
    panel_with_button("b", b);
    auto back = world.create_object("Menu")->add_component<frontend::back_key>();
    back->panels = {a, b};
    back->buttons = {a_back};
    // Closing `a` makes the search move on to `b` at index 1, which has no entry in the
    // one-element `buttons` list. The index in the message counts from zero.
    a->set_active(false);
    press_back();
    EXPECT_TRUE(clicked.empty());
    const auto errors = engine::log().texts(engine::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("panel 1 has no button"), std::string::npos) << errors[0];
}

TEST_F(Navigation, QuitQuestionOpensAndCloses) {
    auto panel = world.create_object("Quit Panel");
    // The panel starts closed so that `ask` has a visible effect; cancelling must close it again
    // without requesting a quit.
    panel->set_active(false);
    auto quit = world.create_object("Menu")->add_component<frontend::quit_confirm>();
    quit->confirm_panel = panel;
    quit->ask();
    EXPECT_TRUE(panel->active_self());
    quit->cancel();
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(world.application().quit_requested());
}

TEST_F(Navigation, LeftHandedSettingStoresItsNewKeyAndShowsIt) {
    auto label = world.create_object("Label")->add_component<engine::Text>();
    auto setting = world.create_object("Left Handed")->add_component<frontend::left_handed_setting>();
    setting->label = label;
    // The label gets its first text during this frame. The later checks follow `toggle_pressed`
    // directly, so a toggle has to refresh the label itself without waiting for a step.
    frame();
    EXPECT_EQ(label->text, "LEFT-HANDED: OFF");
    EXPECT_FALSE(world.prefs().get("left_handed")) << "showing the choice stores nothing";
    setting->toggle_pressed();
    EXPECT_EQ(state::keys::left_handed.get(world.prefs()), 1);
    EXPECT_EQ(label->text, "LEFT-HANDED: ON");
    setting->toggle_pressed();
    EXPECT_EQ(state::keys::left_handed.get(world.prefs()), 0);
    EXPECT_EQ(label->text, "LEFT-HANDED: OFF");
}

TEST_F(Navigation, SoundAndMusicLabelsFollowTheSessionVolumes) {
    using G = state::GameManager_1_flags;
    // The volumes are static and shared with whatever else runs in this process, so they are saved
    // here and put back at the end. The checks between are EXPECTs, which do not return early and
    // skip the restore.
    const float sound = G::Sound_value, music = G::Music_value;
    auto sound_label = world.create_object("Sound State")->add_component<engine::Text>();
    auto music_label = world.create_object("Music State")->add_component<engine::Text>();
    auto s = world.create_object("Sound")->add_component<frontend::setting_state_label>();
    s->label = sound_label;
    s->is_sound = true;
    auto m = world.create_object("Music")->add_component<frontend::setting_state_label>();
    m->label = music_label;
    m->is_music = true;
    G::Sound_value = 1;
    G::Music_value = 0;
    frame();
    EXPECT_EQ(sound_label->text, "ON");
    EXPECT_EQ(music_label->text, "OFF");
    // Changing the volume after the label has been shown proves that the text is refreshed on a
    // later frame and not just read once at the start.
    G::Sound_value = 0;
    frame();
    EXPECT_EQ(sound_label->text, "OFF");
    G::Sound_value = sound;
    G::Music_value = music;
}

}  // namespace
