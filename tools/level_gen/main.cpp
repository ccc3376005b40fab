// Writes the level scene: level_gen OUTPUT.json
#include <fstream>
#include <iostream>

#include "level_scene.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: level_gen OUTPUT.json\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << tools::level_scene().dump(1) << "\n";
    if (!out) {
        std::cerr << "level_gen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
