#pragma once
// An assets folder of a test's own, for worlds that load scene, prefab and build files from disk.

#include <filesystem>
#include <string>

#include "platform/engine/world.h"

namespace support {

/// A fresh folder under the system's temporary folder, removed with the object. Fixtures derive
/// from it and write their files in their constructor.
class TempAssets {
public:
    /// `label` names the folder (trainsim-LABEL-XXXXXX); throws std::runtime_error when it
    /// cannot be made.
    explicit TempAssets(const std::string& label);
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes `text` to the file `relative` below the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const;
    /// World options that load from the folder.
    [[nodiscard]] engine::WorldOptions options() const;

    const std::filesystem::path root;
};

}  // namespace support
