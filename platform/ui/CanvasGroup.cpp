/*
 * Folds the enabled groups from an object upward into one state: alphas multiply, so 0.5 under 0.5
 * gives 0.25, and one false flag decides its result.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Transform.h"

namespace platform {

CanvasGroupState ResolveCanvasGroups(const Transform& transform) {
    CanvasGroupState state;
    for (const Transform* node = &transform; node != nullptr; node = node->Parent()) {
        const GameObject* object = node->GetGameObject();
        bool stop = false;
        for (CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled()) {
                continue;
            }
            state.Alpha *= group->Alpha();
            state.Interactable = state.Interactable && group->Interactable();
            state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts();
            stop = stop || group->IgnoreParentGroups();
        }
        // Checked after the object's whole group list, so ignoring parents does not drop other
        // groups on the same object.
        if (stop) {
            break;
        }
    }
    return state;
}

} // namespace platform
