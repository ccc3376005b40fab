// Writes the level scene from the level routes, or the menu's records panel:
//   level_gen ASSETS_DIR OUTPUT.json
//   level_gen --records-panel OUTPUT.json
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "level_scene.h"
#include "records_panel.h"
#include "scene_text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: level_gen ASSETS_DIR OUTPUT.json | level_gen --records-panel OUTPUT.json\n";
        return 2;
    }
    try {
        const bool records_panel = std::string(argv[1]) == "--records-panel";
        const std::string text = records_panel ? tools::records_panel_prefab().dump(1) + "\n" : tools::scene_text(tools::level_scene(argv[1]));
        std::ofstream out(argv[2]);
        out << text;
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
