// Writes the level scene from the level routes, or the menu's records panel:
//   level_gen ASSETS_DIR OUTPUT.json
//   level_gen --records-panel OUTPUT.json
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "level_scene.h"
#include "records_panel.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: level_gen ASSETS_DIR OUTPUT.json | level_gen --records-panel OUTPUT.json\n";
        return 2;
    }
    try {
        const auto scene = std::string(argv[1]) == "--records-panel" ? tools::records_panel_prefab() : tools::level_scene(argv[1]);
        std::ofstream out(argv[2]);
        out << scene.dump(1) << "\n";
        if (!out) {
            std::cerr << "level_gen: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "level_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
