/*
 * Holds the consent and placement steps that the Orvix adapters call from Initialize.
 */
#include "ads/adpater/orvixads/OrvixSdk.h"

#include "ads/so/AdSequence.h"
#include "platform/sdk/orvix/advertisement.h"

namespace Pelmora::Adpater::OrvixAds {

void SendConsent(Base::NetworkType::Consent consent) {
    using Base::NetworkType::Consent;
    // Returns before any metadata is built, so other values leave the network's consent setting
    // untouched. Granted goes out as "true" and Revoked as "false".
    if (consent != Consent::Granted && consent != Consent::Revoked) return;
    sdk::orvix::MetaData gdpr("gdpr");
    gdpr.set("consent", consent == Consent::Granted ? "true" : "false");
    sdk::orvix::Advertisement::set_meta_data(gdpr);
}

PelmoraAdsData::OrvixAdsIDs PlacementIds() {
    if (const auto* config = SO::AdSequence::Instance()) return config->adIds.orvixAdsIds;
    return {};
}

}  // namespace Pelmora::Adpater::OrvixAds
