/*
 * Builds an Android send intent through the world's Android bridge, step by step: action, type and
 * extras are filled in before the intent is handed to the running activity.
 */
#include "frontend/ShareApp.h"

#include "platform/engine/application.h"
#include "platform/engine/world.h"

namespace frontend {

namespace {

const std::string intent_class = "android.content.Intent";
// The phone build's activity (SDL2's Android front end) holds the running activity.
const std::string activity_holder_class = "org.libsdl.app.SDLActivity";
const std::string activity_class = "android.app.Activity";

}  // namespace

void ShareApp::shareText() {
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);

    auto& android = world().android();
    auto intent = android.create(intent_class);
    // The action and extra names are read from the Intent class's static fields, so no literal
    // copy of their values is kept here.
    intent.call("setAction", {android.get_static(intent_class, "ACTION_SEND")});
    intent.call("setType", {"text/plain"});
    intent.call("putExtra", {android.get_static(intent_class, "EXTRA_SUBJECT"), subject});
    intent.call("putExtra", {android.get_static(intent_class, "EXTRA_TEXT"), body});
    auto activity = android.get_static_object(activity_holder_class, "currentActivity", activity_class);
    // The stand-in passes objects as text: class and handle number.
    activity.call("startActivity", {intent.class_name() + "@" + std::to_string(intent.id())});

    // Runs last, so the clipboard changes after the activity call and holds the body without the
    // subject.
    world().application().clipboard = body;
}

void ShareApp::reflect(engine::TypeInfo<ShareApp>& t) {
    t.field("subject", &ShareApp::subject).field("body", &ShareApp::body).method("shareText", &ShareApp::shareText);
}

}  // namespace frontend
