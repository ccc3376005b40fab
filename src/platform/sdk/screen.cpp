/*
 * Keeps one mutex-guarded list of the ads now showing, so that they can be added, listed, acted on
 * and removed from different threads. put_on_screen gives a show its id and stores it with its
 * viewer actions, act finds an action by that id and runs it, and the handle's end erases the
 * entry. A handle holds just the id, so one that outlives its entry is still usable and finds
 * nothing.
 */
#include "platform/sdk/screen.h"

#include <algorithm>
#include <mutex>

namespace sdk {

namespace {

struct Entry {
    Shown what;
    ViewerActions actions;
    std::shared_ptr<ShowHandle> handle;
};

std::string_view format_name(ShownFormat format) {
    switch (format) {
        case ShownFormat::interstitial: return "interstitial";
        case ShownFormat::rewarded: return "rewarded";
        case ShownFormat::banner: return "banner";
        case ShownFormat::native: return "native";
        case ShownFormat::icon: return "icon";
    }
    return "ad";
}

struct Screen {
    std::mutex mutex;
    std::vector<Entry> entries;
    // Starts at 1, so the default id 0 of a Shown matches no entry. clear_screen leaves it
    // running: a handle from before the clearing can't match a later show.
    std::uint64_t next_id = 1;
};

Screen& screen() {
    // Never destroyed: ad objects held in other statics leave the screen while those are torn
    // down at exit, in an order no one controls.
    static auto* s = new Screen;
    return *s;
}

}  // namespace

std::vector<Shown> shown() {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    std::vector<Shown> out;
    out.reserve(s.entries.size());
    for (const auto& e : s.entries) out.push_back(e.what);
    return out;
}

bool act(std::uint64_t id, ViewerAction action) {
    ViewerActions::mapped_type fn;
    std::shared_ptr<ShowHandle> handle;
    {
        auto& s = screen();
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.entries.begin(), s.entries.end(), [id](const Entry& e) { return e.what.id == id; });
        if (it == s.entries.end()) return false;
        auto found = it->actions.find(action);
        if (found == it->actions.end()) return false;
        fn = found->second;
        handle = it->handle;
    }
    // Runs after the lock is released: an action that calls end() on its handle locks the same
    // non-recursive mutex and would deadlock. The function and handle are copies because the entry
    // may be erased meanwhile.
    fn(handle);
    return true;
}

bool ShowHandle::end() {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    // Erasing and counting under one lock lets just one of two racing callers get true.
    return std::erase_if(s.entries, [this](const Entry& e) { return e.what.id == id_; }) > 0;
}

bool ShowHandle::on_screen() const {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.entries.begin(), s.entries.end(), [this](const Entry& e) { return e.what.id == id_; });
}

void ShowHandle::add_object(const std::string& path) {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    for (auto& e : s.entries)
        if (e.what.id == id_) e.what.objects.push_back(path);
}

Shown shown_ad(std::string_view network, ShownFormat format, std::string unit, double duration) {
    Shown s;
    s.network = std::string(network);
    s.format = format;
    s.unit = std::move(unit);
    s.duration = duration;
    s.link = "https://example.com/test-ad/" + s.network + "/" + std::string(format_name(format));
    return s;
}

std::shared_ptr<ShowHandle> put_on_screen(Shown what, ViewerActions actions) {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    what.id = s.next_id++;
    auto handle = std::make_shared<ShowHandle>(what.id);
    s.entries.push_back({std::move(what), std::move(actions), handle});
    return handle;
}

void clear_screen() {
    auto& s = screen();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
}

}  // namespace sdk
