#pragma once
// The application: opening links, quitting, and the Android-bridge stand-in used to build a share
// intent.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/value.h"

namespace engine {

class World;

class Application {
public:
    explicit Application(World& world) : world_(world) {}
    /// Opens an http, https or market link: recorded (kind "link"); on the desktop also started
    /// with xdg-open, without a shell. Any other link is refused with a logged error. Returns
    /// whether it was accepted.
    bool open_url(const std::string& url);
    /// Ends the main loop after this frame (recorded, kind "quit").
    void quit();
    [[nodiscard]] bool quit_requested() const { return quit_; }
    /// Asks the program to show the last run again after this frame (recorded, kind "watch_again").
    void watch_again();
    /// Whether this program can show the last run again (its screens offer it only then).
    void offer_watch_again(bool on) { watch_again_offered_ = on; }
    [[nodiscard]] bool watch_again_offered() const { return watch_again_offered_; }
    /// True once, for the request made since the last call.
    [[nodiscard]] bool take_watch_again() { return std::exchange(watch_again_, false); }
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }
    /// Desktop only: the text put on the clipboard by a share.
    std::string clipboard;

private:
    void launch(const std::string& url);
    void reap_children();

    World& world_;
    bool quit_ = false;
    bool watch_again_ = false;
    bool watch_again_offered_ = false;
    std::vector<std::string> opened_;
    std::vector<int> children_;  // xdg-open processes not reaped yet
};

/// One recorded call on a Java object: class, method ("<init>" for a constructor, "<static>" for
/// a static field read) and the arguments as text.
struct JavaCall {
    std::string class_name;
    std::string method;
    std::vector<std::string> arguments;
};

class AndroidBridge;

/// A handle to a Java object of the stand-in. Calls are recorded, not executed.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(AndroidBridge* bridge, std::string class_name, int id) : bridge_(bridge), class_name_(std::move(class_name)), id_(id) {}
    [[nodiscard]] const std::string& class_name() const { return class_name_; }
    [[nodiscard]] int id() const { return id_; }
    /// Records the call and returns a handle for its result (of class `result_class`, may be empty).
    JavaObject call(const std::string& method, const std::vector<std::string>& arguments = {}, const std::string& result_class = {});

private:
    AndroidBridge* bridge_ = nullptr;
    std::string class_name_;
    int id_ = 0;
};

class AndroidBridge {
public:
    /// A new Java object of `class_name` (recorded as "<init>").
    JavaObject create(const std::string& class_name, const std::vector<std::string>& arguments = {});
    /// A static field of a Java class, recorded. Known constants of android.content.Intent
    /// (ACTION_SEND, EXTRA_SUBJECT, EXTRA_TEXT) give their real values; others give the field name.
    std::string get_static(const std::string& class_name, const std::string& field);
    /// A static object such as UnityPlayer.currentActivity, recorded.
    JavaObject get_static_object(const std::string& class_name, const std::string& field, const std::string& object_class);
    void record(JavaCall call) { calls_.push_back(std::move(call)); }
    [[nodiscard]] const std::vector<JavaCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    friend class JavaObject;
    int take_id() { return next_id_++; }

    std::vector<JavaCall> calls_;
    int next_id_ = 1;
};

}  // namespace engine
