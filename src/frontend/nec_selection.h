#pragma once
// nec_selection: the not-enough-coins panel. It remembers the panel that opened it and shows that
// panel again when closed.

#include "platform/engine/reflection.h"

namespace frontend {

class nec_selection : public engine::Component {
public:
    engine::Ref<engine::GameObject> pre_panel;

    /// Reached by the message "set_panel" from the purchase.
    void set_panel(engine::Ref<engine::GameObject> panel);
    void nec_back_pressed();

    static void reflect(engine::TypeInfo<nec_selection>& t);
};

}  // namespace frontend
