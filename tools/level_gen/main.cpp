// Writes the level scene from the level routes: level_gen ASSETS_DIR OUTPUT.json
#include <exception>
#include <fstream>
#include <iostream>

#include "level_scene.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: level_gen ASSETS_DIR OUTPUT.json\n";
        return 2;
    }
    try {
        const auto scene = tools::level_scene(argv[1]);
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
