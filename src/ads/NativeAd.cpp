/*
 * Asks the ad service to fill a panel and to hide it again, with SequenceID picking the
 * configuration record.
 */
#include "ads/NativeAd.h"

#include "ads/PelmoraAdsMediation.h"

void NativeAd::ShowNativeAd() {
    // Hidden before the service is asked, so a refused call or a missing service leaves no
    // unfilled panel on screen.
    RegisterObject->set_active(false);
    Pelmora::PelmoraAdsMediation::WithInstance([this](Pelmora::PelmoraAdsMediation& service) {
        // The references are passed as copies, so the component still has them the next time it is
        // enabled.
        service.ShowNativeAd(SequenceID, RegisterObject, adIcon, adChoices, adHeadline, adCallToAction);
    });
}

void NativeAd::HideNativeAd() {
    Pelmora::PelmoraAdsMediation::WithInstance([](Pelmora::PelmoraAdsMediation& service) { service.HideNativeAd(); });
}

void NativeAd::reflect(engine::TypeInfo<NativeAd>& t) {
    t.field("SequenceID", &NativeAd::SequenceID)
        .field("RegisterObject", &NativeAd::RegisterObject)
        .field("adIcon", &NativeAd::adIcon)
        .field("adChoices", &NativeAd::adChoices)
        .field("adHeadline", &NativeAd::adHeadline)
        .field("adCallToAction", &NativeAd::adCallToAction)
        .method("ShowNativeAd", &NativeAd::ShowNativeAd)
        .method("HideNativeAd", &NativeAd::HideNativeAd);
}
