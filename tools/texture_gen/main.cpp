// texture_gen FOLDER: paints every texture of the game into FOLDER as NAME.png.

#include <exception>
#include <filesystem>
#include <iostream>

#include "textures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: texture_gen FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const auto& t : tools::texture::all_textures()) t.paint().save(folder / (t.name + ".png"));
    } catch (const std::exception& e) {
        std::cerr << "texture_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
