/*
 * Lays out widgets in a reference space 720 units high, holds their state and routes pointer input
 * to them. Pointer calls queue events; dispatch() later takes them in order, finds or rechecks the
 * target, and drives press(), release() and the click. The widget that took a pointer's down is
 * remembered in pressed_, so the matching up goes back to it even when the pointer has moved away.
 * Hit testing uses the same screen rectangles as the layout, over a list of widget objects that is
 * gathered again when the world's activity version changes.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

// Rectangles ------------------------------------------------------------------------------------

Rect RectTransform::reference_rect(float screen_width) const {
    // The recursion goes through direct parents: a parent without a RectTransform ends it, and the
    // whole screen is used even if an object further up has a rectangle.
    Rect parent{0, 0, screen_width, reference_height};
    if (GameObject* p = game_object().parent())
        if (auto parent_rect = p->get_component<RectTransform>()) parent = parent_rect->reference_rect(screen_width);
    if (stretch) return parent;
    // The pivot sits at the anchor point plus the offset; y grows downward like the rectangle's.
    const float px = parent.x + anchor.x * parent.width + position.x;
    const float py = parent.y + anchor.y * parent.height + position.y;
    // With the default values on a 1280x720 screen the pivot lands at (640, 360), and half the
    // 100x100 size is taken off, giving a top-left corner of (590, 310).
    return {px - pivot.x * size.x, py - pivot.y * size.y, size.x, size.y};
}

void RectTransform::reflect(TypeInfo<RectTransform>& t) {
    t.field("anchor", &RectTransform::anchor)
        .field("pivot", &RectTransform::pivot)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size)
        .field("stretch", &RectTransform::stretch);
}

// Graphics --------------------------------------------------------------------------------------

void Image::set_fill_amount(float v) { fill_amount_ = std::clamp(v, 0.0f, 1.0f); }

Vector2 Image::size() const {
    auto rect = game_object().get_component<RectTransform>();
    return rect ? rect->size : Vector2{};
}

void Image::set_size(Vector2 s) {
    auto rect = game_object().get_component<RectTransform>();
    if (!rect) rect = game_object().add_component<RectTransform>();
    rect->size = s;
}

// The fill amount is registered through its setter, so a value written by way of the property is
// clamped too.
void Image::reflect(TypeInfo<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycast_target", &Image::raycast_target)
        .property("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
}

void RawImage::reflect(TypeInfo<RawImage>& t) { t.field("texture", &RawImage::texture).field("color", &RawImage::color); }

void Text::reflect(TypeInfo<Text>& t) { t.field("text", &Text::text).field("font_size", &Text::font_size).field("color", &Text::color); }

// Widgets ---------------------------------------------------------------------------------------

void Selectable::reflect(TypeInfo<Selectable>& t) { t.field("interactable", &Selectable::interactable); }

void Button::pointer_down() { on_pointer_down.invoke(); }
void Button::pointer_up() { on_pointer_up.invoke(); }
void Button::click() { on_click.invoke(); }

void Button::reflect(TypeInfo<Button>& t) {
    t.field("on_click", &Button::on_click)
        .field("on_pointer_down", &Button::on_pointer_down)
        .field("on_pointer_up", &Button::on_pointer_up);
}

namespace {
float constrained(const Slider& s, float v) {
    // The bounds are sorted because std::clamp needs low <= high, while a slider may run
    // backwards: with min 10 and max 0, a value of 12 becomes 10.
    const float lo = std::min(s.min_value, s.max_value), hi = std::max(s.min_value, s.max_value);
    v = std::clamp(v, lo, hi);
    return s.whole_numbers ? std::round(v) : v;
}
}  // namespace

void Slider::set_value(float v) {
    const float next = constrained(*this, v);
    // The comparison uses the constrained value, so pushing a slider further past its end fires
    // nothing. The value is stored before the event, so listeners read the new one.
    if (next == value_) return;
    value_ = next;
    on_value_changed.invoke();
}

void Slider::set_value_without_notify(float v) { value_ = constrained(*this, v); }

// Equal bounds give 0 instead of a division by zero. Reversed bounds still work: min 10, max 0 and
// value 7.5 give -2.5 / -10 = 0.25.
float Slider::normalized_value() const { return max_value == min_value ? 0.0f : (value_ - min_value) / (max_value - min_value); }

void Slider::reflect(TypeInfo<Slider>& t) {
    // The bounds come before the value so that loading clamps against the scene's bounds.
    t.field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("whole_numbers", &Slider::whole_numbers)
        .property("value", &Slider::value, &Slider::set_value_without_notify)
        .field("on_value_changed", &Slider::on_value_changed);
}

void Toggle::set_is_on(bool on) {
    if (on == is_on_) return;
    is_on_ = on;
    on_value_changed.invoke();
}

void Toggle::reflect(TypeInfo<Toggle>& t) {
    t.property("is_on", &Toggle::is_on, &Toggle::set_is_on_without_notify).field("on_value_changed", &Toggle::on_value_changed);
}

namespace {
// One source per object, so the keyboard and several touch keys can hold the same key.
std::string touch_source(const Component& c) { return "touch " + std::to_string(c.game_object().id()); }
}  // namespace

void TouchKey::press() {
    // A disabled key would never see the on_disable that releases it.
    if (!is_active_and_enabled() || key.empty()) return;
    // If `key` was changed while held, the old key is let go first; overwriting held_key_ would
    // leave it down with nothing to release it.
    if (held_ && held_key_ != key) release();
    held_ = true;
    held_key_ = key;
    world().input().set_key(key, true, touch_source(*this));
}

void TouchKey::release() {
    // Both a pointer up and on_disable may call this for one press; the second call finds nothing
    // held and does nothing.
    if (!held_) return;
    held_ = false;
    world().input().set_key(held_key_, false, touch_source(*this));
    held_key_.clear();
}

void TouchKey::reflect(TypeInfo<TouchKey>& t) { t.field("key", &TouchKey::key); }

// Event routing ---------------------------------------------------------------------------------

namespace {
bool usable(const Selectable& w) { return w.enabled() && w.interactable && w.game_object().active_in_hierarchy(); }

Selectable* first_interactable(const GameObject& object) {
    // An object may carry several widgets; one that is disabled or not interactable is passed over
    // for the next.
    for (auto& w : object.get_components<Selectable>())
        if (usable(*w)) return w.get();
    return nullptr;
}
}  // namespace

Rect Ui::screen_rect(const GameObject& object) const {
    auto rect = object.get_component<RectTransform>();
    if (!rect) return {};
    // A zero or negative height would make the scale useless as a divisor below, so the rectangle
    // is empty.
    if (screen_h_ <= 0) return {};
    const float scale = screen_h_ / RectTransform::reference_height;
    // The width is passed in reference units: a 1440x1080 screen has scale 1.5 and is 960 units
    // wide.
    const Rect r = rect->reference_rect(screen_w_ / scale);
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// Positional events carry no target; the widget is looked up at dispatch, against the layout of
// that moment.
void Ui::pointer_down(Vector2 at, int pointer) { pending_.push_back({Kind::down, at, {}, pointer}); }
void Ui::pointer_up(Vector2 at, int pointer) { pending_.push_back({Kind::up, at, {}, pointer}); }

std::string Ui::pointer_down(GameObject& target) { return queue(Kind::down, target); }
std::string Ui::pointer_up(GameObject& target) { return queue(Kind::up, target); }
std::string Ui::click(GameObject& target) { return queue(Kind::click, target); }

std::string Ui::usable_widget(GameObject& object, Selectable*& widget) {
    widget = nullptr;
    const std::string name = "object '" + object.path() + "'";
    // The checks run from the object to its widgets, so the text names the first reason that
    // applies.
    if (!object.active_in_hierarchy()) return name + " is inactive";
    if (!object.get_component<Selectable>()) return name + " has no interactable widget";
    widget = first_interactable(object);
    return widget ? std::string() : name + " is not interactable";
}

std::string Ui::queue(Kind kind, GameObject& target) {
    // The widget that took the down always gets its up, so a touch key is never left held.
    // Scripts aim with the first pointer, the mouse's.
    const Ref<Component>& pressed = pressed_[0];
    // This comes before the usable check, so an up for the held widget is queued even after it
    // became inactive or not interactable.
    if (Component* held = pressed.get(); kind == Kind::up && held && &held->game_object() == &target) {
        pending_.push_back({kind, std::nullopt, pressed});
        return {};
    }
    Selectable* widget = nullptr;
    if (auto why = usable_widget(target, widget); !why.empty()) return why;
    pending_.push_back({kind, std::nullopt, widget->ref()});
    return {};
}

Selectable* Ui::hit(World& world, Vector2 at) const {
    Selectable* top = nullptr;
    // The loop does not stop at the first match, because the last one in scene order is drawn on
    // top.
    for (GameObject* o : widgets(world))
        if (auto* w = first_interactable(*o); w && screen_rect(*o).contains(at)) top = w;
    return top;
}

const std::vector<GameObject*>& Ui::widgets(const World& world) const {
    if (!widgets_watch_.changed(world.activity_version())) return widgets_;
    widgets_.clear();
    // Whether a widget is enabled or interactable is not part of this filter; hit() tests that on
    // each call.
    for (GameObject* o : world.scene_order())
        if (o->active_in_hierarchy() && o->get_component<RectTransform>()) widgets_.push_back(o);
    return widgets_;
}

void Ui::press(World& world, Selectable& widget) {
    world.guarded(&widget, "pointer down", [&] { widget.pointer_down(); });
    // The widget's own handlers run before the key goes down; a TouchKey they have disabled then
    // refuses the press.
    if (auto key = widget.game_object().get_component<TouchKey>()) key->press();
}

void Ui::release(World& world, Selectable& widget) {
    world.guarded(&widget, "pointer up", [&] { widget.pointer_up(); });
    if (auto key = widget.game_object().get_component<TouchKey>()) key->release();
}

void Ui::dispatch(World& world) {
    // Handlers may queue more events; those wait for the next frame.
    auto events = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied before handlers can queue
    // into it.
    pending_.clear();
    for (auto& e : events) {
        Selectable* widget = nullptr;
        if (e.at) {
            // A positional up looks up no widget here; it goes to whatever its pointer holds.
            widget = e.kind == Kind::down ? hit(world, *e.at) : nullptr;
        } else {
            widget = dynamic_cast<Selectable*>(e.target.get());
            // Checked again: the widget may have gone away since the event was queued.
            const bool releases_held = e.kind == Kind::up && widget && widget == pressed_[e.pointer].get();
            if (!widget || (!releases_held && !usable(*widget))) {
                log().warning("ui", widget
                                        ? "pointer event dropped: object '" + widget->game_object().path() + "' is no longer interactable"
                                        : std::string("pointer event dropped: its widget was destroyed"));
                continue;
            }
        }

        Ref<Component>& pressed = pressed_[e.pointer];
        auto* held = dynamic_cast<Selectable*>(pressed.get());
        switch (e.kind) {
            case Kind::down:
                // A second press of the same pointer ends its first without a click.
                if (held) release(world, *held);
                // Recorded before the handlers run; a down on empty space clears the entry.
                pressed = widget ? widget->ref() : Ref<Component>{};
                if (widget) press(world, *widget);
                break;
            case Kind::up: {
                if (e.at) {
                    pressed.reset();
                    if (!held) break;
                    release(world, *held);
                    // A click needs the up to land on the widget that took the down. Pressing one
                    // button and letting go over another releases the first and clicks neither.
                    if (hit(world, *e.at) == held) world.guarded(held, "click", [&] { held->click(); });
                } else {
                    release(world, *widget);
                    // An aimed up releases its widget whether or not this pointer pressed it, but
                    // clicks it just when it did.
                    if (held == widget) {
                        pressed.reset();
                        // Checked once more, since the pointer-up handlers may have switched the
                        // widget off.
                        if (usable(*widget)) world.guarded(widget, "click", [&] { widget->click(); });
                    }
                }
                break;
            }
            case Kind::click:
                // A scripted click runs the whole sequence at once and leaves pressed_ alone, so a
                // press already held by the pointer stays recorded.
                press(world, *widget);
                release(world, *widget);
                world.guarded(widget, "click", [&] { widget->click(); });
                break;
        }
    }
}

}  // namespace engine
