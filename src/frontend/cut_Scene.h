#pragma once
// cut_Scene: runs the intro scene. When it starts it plays the timed intro sequence and, side by
// side with it, the consent prompt; the prompt's answer, or an earlier "no" kept in
// "GDPR_CONSENT", shows the loading panel, which replaces the intro with the menu scene whether or
// not the intro has finished.

#include "ads/so/NetworkType.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace frontend {

class cut_Scene : public engine::Component {
public:
    bool is_cut_scen = false;      // play the intro sequence at start
    bool is_gdpr_consent = false;  // run the consent prompt at start
    engine::Ref<engine::GameObject> fireball;
    engine::Ref<engine::GameObject> NuclearAttack;
    engine::Ref<engine::GameObject> DirectionalLight;
    engine::Ref<engine::GameObject> Canvas;  // the intro's interface, shown when the sequence ends
    float nextLevelTime = 0;                 // seconds of the second intro step
    engine::Ref<engine::GameObject> loading_panel;
    engine::Ref<engine::GameObject> gdpr_panel;  // its buttons call gdpr_btn_yes_no with 1 and 0

    void start() override;
    engine::Routine startCutScene();
    /// Stores "GDPR_CONSENT" = 1 when the key is absent, so a first start asks.
    void set_gpr_playerPref();
    /// Shows the prompt while "GDPR_CONSENT" is 1, else the loading panel.
    void check_panel();
    /// 1 yes, 0 no; any other value stores nothing. Yes grants and no revokes the ad service's
    /// consent. Either way the loading starts.
    void gdpr_btn_yes_no(int n);
    /// The consent that the stored answer gives the ad service at a later start: a "no" kept in
    /// "GDPR_CONSENT" revokes it; otherwise the default stands, as the prompt asks again.
    [[nodiscard]] static Pelmora::Base::NetworkType::Consent stored_consent(engine::World& world);
    void start_loading();
    /// Loads the menu scene at once, not in the background.
    void Next_Level();

    static void reflect(engine::TypeInfo<cut_Scene>& t);

private:
    void click();
};

}  // namespace frontend
