/*
 * Starts two independent parts, the timed sequence and the consent prompt, each behind its own
 * flag. The consent part turns on one stored number: 1 opens the prompt, anything else goes
 * straight to the loading panel. Answers update both that number and the ad service, while
 * stored_consent turns the number back into a consent value without needing a component.
 */
#include "frontend/cut_Scene.h"

#include "ads/Ads.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace frontend {

void cut_Scene::start() {
    world().time().set_time_scale(1);
    if (is_cut_scen) start_routine("startCutScene");
    if (is_gdpr_consent) {
        // Must come before check_panel: on a first start the absent key becomes 1, and the prompt
        // opens.
        set_gpr_playerPref();
        check_panel();
    }
}

engine::Routine cut_Scene::startCutScene() {
    fireball->set_active(true);
    // With a nextLevelTime of 3, the fireball shows at 0 s, the light goes off at 5 s and the
    // canvas appears at 8 s.
    co_await engine::wait_seconds(5);
    NuclearAttack->set_active(true);
    DirectionalLight->set_active(false);
    co_await engine::wait_seconds(nextLevelTime);
    Canvas->set_active(true);
}

void cut_Scene::set_gpr_playerPref() { state::keys::GDPR_CONSENT.store_default_if_absent(world().prefs()); }

void cut_Scene::check_panel() {
    if (state::keys::GDPR_CONSENT.get(world().prefs()) == 1) {
        gdpr_panel->set_active(true);
        loading_panel->set_active(false);
    } else {
        gdpr_panel->set_active(false);
        loading_panel->set_active(true);
    }
    click();
}

void cut_Scene::gdpr_btn_yes_no(int n) {
    if (n == 1) {
        // A yes stores the same 1 as the default, so the prompt opens again at the next start; a
        // stored 0 skips it.
        state::keys::GDPR_CONSENT.set(world().prefs(), 1);
        Pelmora::Ads().GrantConsent();
    } else if (n == 0) {
        state::keys::GDPR_CONSENT.set(world().prefs(), 0);
        Pelmora::Ads().RevokeConsent();
    }
    start_loading();
}

Pelmora::Base::NetworkType::Consent cut_Scene::stored_consent(engine::World& world) {
    using Pelmora::Base::NetworkType::Consent;
    const auto& prefs = world.prefs();
    // The presence test keeps a key never written from counting as a no, whatever get returns for
    // it.
    const bool said_no = state::keys::GDPR_CONSENT.present(prefs) && state::keys::GDPR_CONSENT.get(prefs) == 0;
    return said_no ? Consent::Revoked : Consent::Default;
}

void cut_Scene::start_loading() {
    gdpr_panel->set_active(false);
    loading_panel->set_active(true);
}

void cut_Scene::Next_Level() { world().scenes().load("MainMenu"); }

void cut_Scene::click() {
    engine::Ref<engine::GameObject> camera = world().find_with_tag("MainCamera");
    camera->send_message("Click", false);
}

void cut_Scene::reflect(engine::TypeInfo<cut_Scene>& t) {
    // The routine name "startCutScene" below must match the text that start passes to
    // start_routine.
    t.field("is_cut_scen", &cut_Scene::is_cut_scen)
        .field("is_gdpr_consent", &cut_Scene::is_gdpr_consent)
        .field("fireball", &cut_Scene::fireball)
        .field("NuclearAttack", &cut_Scene::NuclearAttack)
        .field("DirectionalLight", &cut_Scene::DirectionalLight)
        .field("Canvas", &cut_Scene::Canvas)
        .field("nextLevelTime", &cut_Scene::nextLevelTime)
        .field("loading_panel", &cut_Scene::loading_panel)
        .field("gdpr_panel", &cut_Scene::gdpr_panel)
        .routine("startCutScene", &cut_Scene::startCutScene)
        .method("set_gpr_playerPref", &cut_Scene::set_gpr_playerPref)
        .method("check_panel", &cut_Scene::check_panel)
        .method("gdpr_btn_yes_no", &cut_Scene::gdpr_btn_yes_no)
        .method("start_loading", &cut_Scene::start_loading)
        .method("Next_Level", &cut_Scene::Next_Level);
}

}  // namespace frontend
