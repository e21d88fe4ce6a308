#pragma once

namespace platform {
class Transform;
}

class DialogCitizenList;
class DialogCitizenThoughts;
class DialogHappiness;

// The citizen dialogs: one citizen's thoughts, the list of all citizens (with its row template) and the
// city's happiness.
struct CitizenDialogsContent {
    static constexpr const char* kRowTemplate = "UICitizenDetails";
    static constexpr float kBarWidth = 250.0f;
    static constexpr float kRowWidth = 620.0f;
    static constexpr float kRowHeight = 104.0f;

    static DialogCitizenThoughts* CreateThoughts(platform::Transform* canvas);
    static DialogCitizenList* CreateList(platform::Transform* canvas);
    static DialogHappiness* CreateHappiness(platform::Transform* canvas);
    static void RegisterRowTemplate();
};
