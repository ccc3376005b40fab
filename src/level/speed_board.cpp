/*
 * Exposes the limit by name, so scenes can set it.
 */
#include "level/speed_board.h"

namespace level {

void speed_board::reflect(engine::TypeInfo<speed_board>& t) { t.field("limit_kmh", &speed_board::limit_kmh); }

}  // namespace level
