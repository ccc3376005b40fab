/*
 * Passes the component's own object and its SequenceIndex to the ad service, which fills in the
 * picture or deactivates that same object when the record's icon is off or no picture is
 * configured.
 */
#include "ads/IconAd.h"

#include "ads/PelmoraAdsMediation.h"
#include "platform/engine/game_object.h"

void IconAd::ShowIconAd() {
    Pelmora::PelmoraAdsMediation::WithInstance(
        [this](Pelmora::PelmoraAdsMediation& service) { service.ShowIconAd(game_object().ref(), SequenceIndex); });
}

void IconAd::HideIconAd() {
    Pelmora::PelmoraAdsMediation::WithInstance([this](Pelmora::PelmoraAdsMediation& service) { service.HideIconAd(game_object().ref()); });
}

void IconAd::reflect(engine::TypeInfo<IconAd>& t) {
    t.field("SequenceIndex", &IconAd::SequenceIndex).method("ShowIconAd", &IconAd::ShowIconAd).method("HideIconAd", &IconAd::HideIconAd);
}
