// Writes one of the game's synthesised clips as a 16-bit mono WAV file: sound_gen NAME OUTPUT.wav
// The clips are made from code (no recordings), the same bytes on every run.
#include <fstream>
#include <iostream>
#include <string>

#include "synth.h"
#include "wav.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound_gen engine_loop|music_menu OUTPUT.wav\n";
        return 2;
    }
    const std::string name = argv[1];
    tools::Clip clip;
    if (name == "engine_loop")
        clip = tools::engine_loop();
    else if (name == "music_menu")
        clip = tools::menu_music();
    else {
        std::cerr << "sound_gen: no clip named '" << name << "' (engine_loop, music_menu)\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    tools::write_wav(out, clip);
    if (!out) {
        std::cerr << "sound_gen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
