#pragma once
// The engine's own component types, by the names scene files give them.

namespace engine {

/// Registers the engine's own component types with types() (idempotent; the world does it on
/// construction).
void register_engine_types();

}  // namespace engine
