#pragma once
// weaponSelection: the vehicle selection screen. The player browses, buys and chooses one item in
// each family, one page after another: character (1), bike (2), butterfly (3), then the object in
// `level_selection`. player_no (static, shared with every card) names the family shown.
//
// The purchase takes the balance from the screen's coin label, not from the store: the label
// shows the stored "coins" and is refreshed after each purchase.

#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"
#include "state/session_flags.h"

namespace frontend {

class weaponSelection : public engine::Component, public state::weaponSelection_flags {
public:
    engine::Ref<engine::GameObject> charater_parent;
    engine::Ref<engine::GameObject> bike_parent;
    engine::Ref<engine::GameObject> butterfly_parent;
    std::vector<engine::Ref<engine::GameObject>> character_player;  // card k at index k, 1 to 3
    std::vector<engine::Ref<engine::GameObject>> bike_player;
    std::vector<engine::Ref<engine::GameObject>> buttefly_player;
    int temp1 = 1, temp2 = 1, temp3 = 1;  // browsing index per family
    engine::Ref<engine::Text> coins_text;
    engine::Ref<engine::GameObject> nec_panel;
    engine::Ref<engine::GameObject> level_selection;

    void start() override;
    void on_enable() override;

    void next_click();
    void pre_click();
    void character_play_btn_pressed(int n);
    void bike_play_btn_pressed(int n);
    void butterfly_play_btn_pressed(int n);
    void Next_btn_pressed();
    void back_bike_btn_pressed();
    void back_butterfly_btn_pressed();
    void back_level_selection_btn_pressed();
    /// The purchase of the browsed item for the price shown on `price`.
    void buy_gun(engine::Ref<engine::Text> price);
    /// Shows the stored choice's card of the shown family, every other card off.
    void active_gun();
    void off_parent();
    void off_all();
    /// Records the browsed item of the shown family as bought and chosen.
    void setValues();

    static void reflect(engine::TypeInfo<weaponSelection>& t);

private:
    struct Family;
    /// The shown family; empty, with a logged error, when player_no is not 1 to 3.
    [[nodiscard]] const Family* family();
    void browse(int step);
    void click();
};

}  // namespace frontend
