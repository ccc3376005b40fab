/*
 * Builds a screenshot path from the local time, to the second, and numbers it when that name is
 * taken.
 */
#include "platform/desktop/screenshot.h"

#include <ctime>

namespace desktop {

std::filesystem::path screenshot_name(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / (std::string("screenshot-") + stamp + ".png");
    // A second shot within the same second gets "-2", the third "-3".
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace desktop
