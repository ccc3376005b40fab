/*
 * Gives a test its own folder on disk: the constructor makes it, write fills it, options points a
 * world at it, and the destructor deletes it with its contents.
 */
#include "support/temp_assets.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace support {

namespace fs = std::filesystem;

namespace {
fs::path make_folder(const std::string& label) {
    std::string pattern = (fs::temp_directory_path() / ("trainsim-" + label + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}
}  // namespace

TempAssets::TempAssets(const std::string& label) : root(make_folder(label)) {}

TempAssets::~TempAssets() {
    // With an error code remove_all reports a failed deletion there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void TempAssets::write(const std::string& relative, const std::string& text) const {
    const fs::path file = root / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

engine::WorldOptions TempAssets::options() const {
    engine::WorldOptions o;
    o.assets = root;
    return o;
}

}  // namespace support
