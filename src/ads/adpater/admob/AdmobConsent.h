#pragma once
// The AdMob request for a consent answer: a revoked answer asks for non-personalised ads.

#include "ads/so/NetworkType.h"
#include "platform/sdk/admob/ad_request.h"

namespace Pelmora::Adpater::Admob {

[[nodiscard]] inline sdk::admob::AdRequest RequestFor(Base::NetworkType::Consent consent) {
    sdk::admob::AdRequest::Builder builder;
    if (consent == Base::NetworkType::Consent::Revoked) builder.add_extra("npa", "1");
    return builder.build();
}

}  // namespace Pelmora::Adpater::Admob
