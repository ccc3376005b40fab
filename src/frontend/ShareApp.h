#pragma once
// ShareApp: a plain-text share of a subject and a body through the platform's send intent. The
// body (the game's store page) is configuration and set in the scene.

#include <string>

#include "platform/engine/reflection.h"

namespace frontend {

class ShareApp : public engine::Component {
public:
    std::string subject = "trainsim";  // the game's title
    std::string body;

    /// Click, then an "android.content.Intent" with ACTION_SEND, "text/plain", EXTRA_SUBJECT and
    /// EXTRA_TEXT started on the current activity, without a chooser. The body also goes to the
    /// clipboard, since this build runs on the desktop.
    void shareText();

    static void reflect(engine::TypeInfo<ShareApp>& t);
};

}  // namespace frontend
