#pragma once
// The component types of the mode, mission and level selection and of the vehicle selection
// screen, by the names scene files use.

namespace frontend {

/// Registers mission_selection, level_selection, level_next_controller, nec_selection,
/// weaponSelection, gun and show_value with engine::types() (idempotent).
void register_selection();

}  // namespace frontend
