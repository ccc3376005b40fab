#include "frontend/register_menu.h"

#include "frontend/Audio_pause.h"
#include "frontend/MainMenu.h"
#include "frontend/ShareApp.h"
#include "frontend/playfx.h"
#include "frontend/spirite_change.h"
#include "platform/engine/reflection.h"

namespace frontend {

void register_menu() {
    auto& t = engine::types();
    t.add<MainMenu>("MainMenu");
    t.add<spirite_change>("spirite_change");
    t.add<playfx>("playfx");
    t.add<Audio_pause>("Audio_pause");
    t.add<ShareApp>("ShareApp");
}

}  // namespace frontend
