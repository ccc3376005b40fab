#pragma once
// Shows the house-ad icon on its own object while enabled, through the ad service.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

class IconAd : public engine::Component {
public:
    /// Scene sequence number of the screen this icon belongs to.
    int SequenceIndex = 0;

    void ShowIconAd();
    void HideIconAd();

    void on_enable() override { ShowIconAd(); }
    void on_disable() override { HideIconAd(); }
    static void reflect(engine::TypeInfo<IconAd>& t);
};
