#pragma once

#include <string>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/so/NetworkType.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui.h"

namespace Pelmora::Base {

/// A network's native ads, drawn into widgets the screen provides.
class NativeBase : public AdNetworkAdapter {
public:
    virtual void Initialize(const std::string& id, const std::string& appId, NetworkType::Consent consent) = 0;
    /// Requests an ad; when it arrives the adapter fills the widgets, registers them with the
    /// network and activates registerObject (which the caller deactivated).
    virtual void LoadAd(engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                        engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                        engine::Ref<engine::Text> adCallToAction) = 0;
    /// Deactivates registerObject.
    virtual void HideAd() = 0;

protected:
    NativeBase() = default;
};

}  // namespace Pelmora::Base
