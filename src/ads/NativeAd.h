#pragma once
// Hands a screen's native-ad panel to the ad service while enabled; the panel stays hidden until
// the network has filled it.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

class NativeAd : public engine::Component {
public:
    int SequenceID = 0;
    engine::Ref<engine::GameObject> RegisterObject;
    engine::Ref<engine::RawImage> adIcon;
    engine::Ref<engine::RawImage> adChoices;
    engine::Ref<engine::Text> adHeadline;
    engine::Ref<engine::Text> adCallToAction;

    void ShowNativeAd();
    void HideNativeAd();

    void on_enable() override { ShowNativeAd(); }
    void on_disable() override { HideNativeAd(); }
    static void reflect(engine::TypeInfo<NativeAd>& t);
};
