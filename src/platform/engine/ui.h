#pragma once
// User-interface widgets. Every widget object carries a RectTransform: an anchor point in its
// parent's rectangle (or the screen's), a pivot, an offset and a size, in a 1280x720 reference
// resolution scaled to the screen. Later objects in the hierarchy draw on top, and a pointer event
// goes to the topmost active interactable widget (button, slider, toggle) under it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/activity_watch.h"
#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/event_list.h"
#include "platform/engine/reflection.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // y grows downward from the top-left corner
    [[nodiscard]] bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    static constexpr float reference_width = 1280, reference_height = 720;
    Vector2 anchor{0.5f, 0.5f};  // 0..1 in the parent rectangle; (0,0) is the top left
    Vector2 pivot{0.5f, 0.5f};   // 0..1 of this rectangle
    Vector2 position;            // offset from the anchor, reference pixels
    Vector2 size{100, 100};      // reference pixels
    bool stretch = false;        // fills the parent's rectangle; anchor, pivot, position and size unused
    /// Rectangle in reference pixels, through the parents' rectangles; the screen is
    /// `screen_width` reference pixels wide (wider or narrower than 1280 on other aspects).
    [[nodiscard]] Rect reference_rect(float screen_width = reference_width) const;
    static void reflect(TypeInfo<RectTransform>& t);
};

class Image : public Component {
public:
    Sprite sprite;
    Color color;
    bool raycast_target = true;
    [[nodiscard]] float fill_amount() const { return fill_amount_; }
    /// Clamped to 0..1.
    void set_fill_amount(float v);
    /// The RectTransform's size (reference pixels); setting it adds a RectTransform if missing.
    [[nodiscard]] Vector2 size() const;
    void set_size(Vector2 s);
    static void reflect(TypeInfo<Image>& t);

private:
    float fill_amount_ = 1;
};

class RawImage : public Component {
public:
    Texture texture;
    Color color;
    static void reflect(TypeInfo<RawImage>& t);
};

class Text : public Component {
public:
    std::string text;
    int font_size = 24;
    Color color{0, 0, 0, 1};
    static void reflect(TypeInfo<Text>& t);
};

/// Base of the widgets that take pointer events.
class Selectable : public Component {
public:
    bool interactable = true;
    virtual void pointer_down() {}
    virtual void pointer_up() {}
    virtual void click() {}
    static void reflect(TypeInfo<Selectable>& t);
};

class Button : public Selectable {
public:
    EventList on_click;
    EventList on_pointer_down;
    EventList on_pointer_up;
    void pointer_down() override;
    void pointer_up() override;
    void click() override;
    static void reflect(TypeInfo<Button>& t);
};

class Slider : public Selectable {
public:
    float min_value = 0, max_value = 1;
    bool whole_numbers = false;
    EventList on_value_changed;
    [[nodiscard]] float value() const { return value_; }
    /// Clamped to min..max (rounded with whole_numbers); fires on_value_changed when it changed.
    void set_value(float v);
    /// Sets without firing the event.
    void set_value_without_notify(float v);
    [[nodiscard]] float normalized_value() const;
    static void reflect(TypeInfo<Slider>& t);

private:
    float value_ = 0;
};

class Toggle : public Selectable {
public:
    EventList on_value_changed;
    [[nodiscard]] bool is_on() const { return is_on_; }
    /// Fires on_value_changed when it changed.
    void set_is_on(bool on);
    void click() override { set_is_on(!is_on_); }
    static void reflect(TypeInfo<Toggle>& t);

private:
    // Scene loading and copies set the state without firing the event.
    void set_is_on_without_notify(bool on) { is_on_ = on; }
    bool is_on_ = false;
};

/// Makes an on-screen button hold a key of the input system while it is pressed (the touch
/// controls of the train).
class TouchKey : public Component {
public:
    std::string key;
    void press();
    void release();
    void on_disable() override { release(); }
    static void reflect(TypeInfo<TouchKey>& t);

private:
    bool held_ = false;
    std::string held_key_;  // the key pressed, released even if `key` changed meanwhile
};

class Ui {
public:
    /// Screen size in pixels. Widgets scale with the screen's height (720 reference pixels), and
    /// a wider or narrower screen gives them more or less reference width to anchor in, so a
    /// layout keeps its proportions and its anchors on any aspect.
    void set_screen(float width, float height) {
        screen_w_ = width;
        screen_h_ = height;
    }
    [[nodiscard]] Vector2 screen() const { return {screen_w_, screen_h_}; }
    /// Screen rectangle of an object's widget, in screen pixels.
    [[nodiscard]] Rect screen_rect(const GameObject& object) const;

    /// Pointer events at screen pixel positions; queued and dispatched at the next input phase.
    /// Each `pointer` (the mouse, one finger) presses one widget at a time; several pointers
    /// hold several widgets at once.
    void pointer_down(Vector2 at, int pointer = 0);
    void pointer_up(Vector2 at, int pointer = 0);
    /// Pointer events aimed at one object's widget (scripts). Returns an error text when the
    /// object is missing, inactive or not interactable; empty when it was queued.
    [[nodiscard]] std::string pointer_down(GameObject& target);
    [[nodiscard]] std::string pointer_up(GameObject& target);
    [[nodiscard]] std::string click(GameObject& target);
    /// The topmost active interactable widget at a screen position.
    [[nodiscard]] Selectable* hit(World& world, Vector2 at) const;
    /// The active objects of `world` with a RectTransform, in scene order (the order widgets
    /// draw in). Gathered again only after the world's activity changes; do not keep it across a step.
    [[nodiscard]] const std::vector<GameObject*>& widgets(const World& world) const;
    /// Frame step 1: dispatches queued events.
    void dispatch(World& world);

private:
    enum class Kind { down, up, click };
    /// Empty when `object` has a widget that may take an event now, else why not; sets `widget`.
    static std::string usable_widget(GameObject& object, Selectable*& widget);
    std::string queue(Kind kind, GameObject& target);
    void press(World& world, Selectable& widget);
    void release(World& world, Selectable& widget);
    struct Pending {
        Kind kind;
        std::optional<Vector2> at;
        Ref<Component> target;
        int pointer = 0;
    };
    std::vector<Pending> pending_;
    std::map<int, Ref<Component>> pressed_;  // by pointer: the widget that took its last down
    float screen_w_ = RectTransform::reference_width, screen_h_ = RectTransform::reference_height;
    mutable std::vector<GameObject*> widgets_;
    mutable ActivityWatch widgets_watch_;
};

}  // namespace engine
