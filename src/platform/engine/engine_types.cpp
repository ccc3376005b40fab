/*
 * Fills the shared type registry with the engine's built-in components, so that they can be
 * created and looked up by name.
 */
#include "platform/engine/engine_types.h"

#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render.h"
#include "platform/engine/scenery.h"
#include "platform/engine/ui.h"

namespace engine {

void register_engine_types() {
    auto& t = types();
    // Collider is the first name added below, so finding it means an earlier call has run and the
    // whole list is skipped.
    if (t.find("Collider")) return;
    t.add<Collider>("Collider");
    // A base is added before the types that name it as second argument, as with Selectable before
    // Button.
    t.add<BoxCollider, Collider>("BoxCollider");
    t.add<SphereCollider, Collider>("SphereCollider");
    t.add<Rigidbody>("Rigidbody");
    t.add<RectTransform>("RectTransform");
    t.add<Image>("Image");
    t.add<RawImage>("RawImage");
    t.add<Text>("Text");
    t.add<Selectable>("Selectable");
    t.add<Button, Selectable>("Button");
    t.add<Slider, Selectable>("Slider");
    t.add<Toggle, Selectable>("Toggle");
    t.add<TouchKey>("TouchKey");
    t.add<AudioSource>("AudioSource");
    t.add<Animator>("Animator");
    t.add<Shape>("Shape");
    t.add<Model, Shape>("Model");
    t.add<Camera>("Camera");
    t.add<NavAgent>("NavAgent");
    t.add<Scenery>("Scenery");
}

}  // namespace engine
