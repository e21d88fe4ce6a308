#include "hud/UICommand.h"

#include "platform/scene/SingletonGuard.h"

void UICommand::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "UICommand");
}

void UICommand::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}
