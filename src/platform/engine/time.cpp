/*
 * Stores a non-negative time scale and tells the observer when it changes.
 */
#include "platform/engine/time.h"

#include <algorithm>

namespace engine {

void Time::set_time_scale(float scale) {
    scale = std::max(scale, 0.0f);
    if (scale == scale_) return;
    scale_ = scale;
    if (observer_) observer_(scale);
}

}  // namespace engine
