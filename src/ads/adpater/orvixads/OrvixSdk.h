#pragma once
// Steps every Orvix adapter shares.

#include <string>

#include "ads/so/NetworkType.h"
#include "ads/so/PelmoraAdsData.h"

namespace Pelmora::Adpater::OrvixAds {

/// The consent rule: Granted and Revoked send the "gdpr" metadata, Default sends nothing.
void SendConsent(Base::NetworkType::Consent consent);

/// The configuration's Orvix placement names; defaults when no configuration is loaded.
[[nodiscard]] PelmoraAdsData::OrvixAdsIDs PlacementIds();

}  // namespace Pelmora::Adpater::OrvixAds
