/*
 * Turns a model's name into its meshes. One table pairs each name with the builder function that
 * fills a part list for a given size and label; build_model runs the matching builder on a fresh
 * list, and known_model asks the same table, so the two agree on which names exist. A new builder
 * can be reached by name only once it has an entry there.
 */
#include "platform/desktop/models/model_library.h"

#include <map>

namespace desktop {

namespace {

using Builder = void (*)(PartList&, engine::Vector3, const std::string&);

// The table is made on the first call and shared by later ones, so it does not depend on the order
// in which static objects elsewhere are initialised.
const std::map<std::string, Builder, std::less<>>& builders() {
    static const std::map<std::string, Builder, std::less<>> table{{"locomotive", models::locomotive},
                                                                   {"wagon", models::wagon},
                                                                   {"headlamp", models::headlamp},
                                                                   {"cabin_lamp", models::cabin_lamp},
                                                                   {"fragment", models::fragment},
                                                                   {"track", models::track},
                                                                   {"points", models::points},
                                                                   {"platform", models::platform},
                                                                   {"stop_marker", models::stop_marker},
                                                                   {"signal", models::signal},
                                                                   {"speed_board", models::speed_board},
                                                                   {"tree", models::tree},
                                                                   {"drift", models::drift},
                                                                   {"building", models::building},
                                                                   {"road", models::road},
                                                                   {"car", models::car},
                                                                   {"pedestrian", models::pedestrian}};
    return table;
}

}  // namespace

PartList build_model(const std::string& name, engine::Vector3 size, const std::string& label) {
    PartList out;
    // Names match exactly, case included: "tree" runs models::tree, while "Tree" finds no entry
    // and leaves the list empty, with no error raised. Size and label go to the builder unchecked.
    if (auto it = builders().find(name); it != builders().end()) it->second(out, size, label);
    return out;
}

bool known_model(const std::string& name) { return builders().contains(name); }

}  // namespace desktop
