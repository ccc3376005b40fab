/*
 * Exposes a marker's radius and colour to reflection by field name.
 */
#include "actors/DrawGimzo.h"

namespace actors {

void DrawGimzo::reflect(engine::TypeInfo<DrawGimzo>& t) { t.field("size", &DrawGimzo::size).field("colors", &DrawGimzo::colors); }

}  // namespace actors
