/*
 * Opens links through xdg-open, notes requests to quit or to watch again, and records calls on
 * Java objects without running them. open_url checks the scheme, records the link and starts a
 * child process unless the world is headless; the child's pid is kept until a later open_url or
 * quit finds it finished. An AndroidBridge holds the list of calls and the id counter, and its
 * handles write to both through a plain pointer, so it must outlive them.
 */
#include "platform/engine/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/log.h"
#include "platform/engine/recorder.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// are needed since tolower is undefined for negative char values.
bool equals_ignore_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Links come from scene data and ad callbacks; only web and store links may leave the game.
bool allowed_link(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    const auto scheme = url.substr(0, colon);
    return equals_ignore_case(scheme, "http") || equals_ignore_case(scheme, "https") || equals_ignore_case(scheme, "market");
}

}  // namespace

bool Application::open_url(const std::string& url) {
    reap_children();
    if (!allowed_link(url)) {
        log().error("app", fmt::format("refused to open link '{}': only http, https and market links are opened", url));
        return false;
    }
    opened_.push_back(url);
    world_.recorder().record("link", {{"url", url}});
    // A failed start is only logged, so the true returned below means accepted, not shown.
    if (!world_.headless()) launch(url);
    return true;
}

void Application::launch(const std::string& url) {
    // The link goes to xdg-open as one argument, never through a shell.
    std::string program = "xdg-open";
    std::string argument = url;
    // The argument list must end in a null pointer and takes writable characters, hence the local
    // copies of both strings.
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc is what strerror gets.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log().warning("app", fmt::format("could not start xdg-open for '{}': {}", url, std::strerror(rc)));
        return;
    }
    children_.push_back(static_cast<int>(pid));
}

void Application::reap_children() {
    // Only our own pids: a waitpid(-1) would steal the exit status of other parts' children.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // WNOHANG keeps this from blocking: 0 means the child still runs, and its pid stays for
        // the next pass.
        const pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        return r != 0;  // reaped, or no longer ours to wait for
    });
}

void Application::quit() {
    reap_children();
    quit_ = true;
    world_.recorder().record("quit", nlohmann::json::object());
}

void Application::watch_again() {
    watch_again_ = true;
    world_.recorder().record("watch_again", nlohmann::json::object());
}

JavaObject JavaObject::call(const std::string& method, const std::vector<std::string>& arguments, const std::string& result_class) {
    // A default-made handle has no bridge: the call is not recorded and gives another empty
    // handle, so a chain of calls runs through.
    if (!bridge_) return {};
    bridge_->record({class_name_, method, arguments});
    return JavaObject(bridge_, result_class, bridge_->take_id());
}

JavaObject AndroidBridge::create(const std::string& class_name, const std::vector<std::string>& arguments) {
    record({class_name, "<init>", arguments});
    return JavaObject(this, class_name, take_id());
}

std::string AndroidBridge::get_static(const std::string& class_name, const std::string& field) {
    record({class_name, "<static>", {field}});
    if (class_name == "android.content.Intent") {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "EXTRA_SUBJECT") return "android.intent.extra.SUBJECT";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    return field;
}

JavaObject AndroidBridge::get_static_object(const std::string& class_name, const std::string& field, const std::string& object_class) {
    record({class_name, "<static>", {field}});
    return JavaObject(this, object_class, take_id());
}

}  // namespace engine
