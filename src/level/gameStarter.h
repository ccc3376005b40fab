#pragma once
// gameStarter: turns the level scene into the level chosen in the menu. When it starts it picks
// the environment (grass up to level 5, snow 6 to 10, a desert look with one of the layouts 11 to
// 14 drawn afresh from 11 on), activates the level object, places the train on its start
// position, shows the start panel and stops time; start_game lets the level run.
//
// A level number without a level object, a missing sky material or a missing start position is
// logged as an error naming what is missing, and the level then stays on its start panel.

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/reflection.h"

namespace level {

class Level_controller;

class gameStarter : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Players;  // element player_no is the train
    int player_no = 1;
    engine::Ref<engine::GameObject> ingame_panel;
    engine::Ref<engine::GameObject> start_panel;          // its button calls start_game
    std::vector<engine::Ref<engine::GameObject>> levels;  // by level number
    int level_number = 0;                                 // index into levels for this play
    engine::Ref<Level_controller> level_control;          // filled from the active level object
    std::vector<engine::Ref<engine::GameObject>> grass_envirnmnt;
    std::vector<engine::Ref<engine::GameObject>> snow_envirnmnt;  // also the desert's objects
    engine::Texture snow;
    engine::Texture desert;
    std::vector<engine::MaterialRef> material_change;  // shared materials re-textured
    std::vector<engine::MaterialRef> sky_box;          // 0 grass, 1 snow, 2 desert

    void start() override;
    /// Activates the level object of level_number and places the train on its start position.
    void level_iniliazing();
    /// Shows the train and the in-game panel and lets time run.
    void start_game();

    static void reflect(engine::TypeInfo<gameStarter>& t);

private:
    void apply_sky(std::size_t index, const char* look);
    void apply_texture(const engine::Texture& texture);
    void fail(const std::string& what);

    bool setup_failed_ = false;
};

}  // namespace level
