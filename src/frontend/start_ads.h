#pragma once
// start_ads: starts the ad service as soon as the intro scene starts. In the configuration's Auto
// mode the service has initialised itself already; the repeated Initialize then only logs that,
// and the load request still goes out.

#include "platform/engine/reflection.h"

namespace frontend {

class start_ads : public engine::Component {
public:
    void start() override;
    static void reflect(engine::TypeInfo<start_ads>& t);
};

}  // namespace frontend
