#pragma once
// trainsim records: prints the driver's record kept in a data folder's store, per level the best
// run and the last five, as a table or as JSON.

#include <filesystem>
#include <iosfwd>

namespace app {

struct RecordsOptions {
    /// Folder of the store; empty for the default data folder.
    std::filesystem::path data_dir;
    bool json = false;
};

/// Prints the record to `out`. Exit status: 0 when it was printed (runs the game cannot read are
/// listed, not fatal), 1 when the folder is missing or the store is damaged or unreadable (the
/// reason goes to `err`). Reads the store only.
int run_records(const RecordsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
