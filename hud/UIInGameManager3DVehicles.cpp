/*
 * Gives a vehicle its marker and passes the vehicle's bubble requests on to it. The widget handed
 * back at spawn is the handle for the later calls, which cast it to UIInfo and ignore other
 * components where a bubble or despawn is concerned. Plain collect icons and thought bubbles use
 * the same collect group, so one replaces the other and HideCollect removes either.
 */
#include "hud/UIInGameManager3D.h"
#include "hud/UIInfo.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <utility>

namespace {

UIInfo* InfoOf(platform::Component& widget) {
    return dynamic_cast<UIInfo*>(&widget);
}

} // namespace

// No position is set here; it arrives through MoveInfoWidget. The level text is always made from
// 1.
platform::Component* UIInGameManager3D::SpawnInfoWidget(Vehicle& vehicle, bool sorted,
                                                        std::string_view name) {
    UIInfo* info = Spawn(sorted);
    info->GetGameObject()->SetName(std::string(name));
    info->Init(name, 1, &vehicle);
    // The reference is resolved at each tap, so a tap after the vehicle is gone does nothing.
    info->m_onCollect = [owner = platform::Ref<Vehicle>(&vehicle)] {
        if (Vehicle* target = owner.Get()) {
            target->OnCollect();
        }
    };
    return info;
}

void UIInGameManager3D::DespawnInfoWidget(platform::Component& widget) {
    if (UIInfo* info = InfoOf(widget)) {
        Despawn(info);
    }
}

void UIInGameManager3D::RenameInfoWidget(platform::Component& widget, std::string_view name) {
    widget.GetGameObject()->SetName(std::string(name));
}

void UIInGameManager3D::MoveInfoWidget(platform::Component& widget, platform::Vector3 worldPos) {
    widget.GetTransform()->SetPosition(worldPos);
}

void UIInGameManager3D::ShowCollect(platform::Component& widget, platform::SpritePtr icon) {
    if (UIInfo* info = InfoOf(widget)) {
        info->ShowCollectIcon(std::move(icon));
    }
}

void UIInGameManager3D::ShowThoughtBubble(platform::Component& widget, platform::SpritePtr icon,
                                          platform::SpritePtr sub) {
    if (UIInfo* info = InfoOf(widget)) {
        info->ShowCollectIcon_ThoughtBubble(std::move(icon), std::move(sub));
    }
}

void UIInGameManager3D::HideCollect(platform::Component& widget) {
    if (UIInfo* info = InfoOf(widget)) {
        info->HideCollectIcon();
    }
}
