#include "platform/sdl/SdlMessageBox.h"

#include "platform/device/NativePluginDesktop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// The buttons keep their order and their index as id; return picks the first (accept), escape the last.
TEST(SdlMessageBoxTest, ButtonsKeepTheirOrderWithReturnOnTheFirstAndEscapeOnTheLast) {
    // The buttons point into the box's texts, so the box outlives them.
    const NativeMessageBox confirmBox{"Leave City", "Sure?", {"OK", "Cancel"}};
    const std::vector<SDL_MessageBoxButtonData> confirm = SdlMessageBox::Buttons(confirmBox);
    ASSERT_EQ(confirm.size(), 2u);
    EXPECT_EQ(confirm[0].buttonid, 0);
    EXPECT_STREQ(confirm[0].text, "OK");
    EXPECT_EQ(confirm[0].flags, static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT));
    EXPECT_EQ(confirm[1].buttonid, 1);
    EXPECT_STREQ(confirm[1].text, "Cancel");
    EXPECT_EQ(confirm[1].flags, static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT));

    const NativeMessageBox alertBox{"Note", "Saved", {"OK"}};
    const std::vector<SDL_MessageBoxButtonData> alert = SdlMessageBox::Buttons(alertBox);
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_EQ(alert[0].flags, static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                                  SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT));
}

class Answers : public NativeAcceptRejectCallback, public NativeAcceptRejectInputCallback {
public:
    explicit Answers(std::string& log) : m_log(log) {}
    void OnAccept() override { m_log += "accept;"; }
    void OnAccept(const std::string& input) override { m_log += "accept " + input + ";"; }
    void OnReject() override { m_log += "reject;"; }

private:
    std::string& m_log;
};

// With a message box the player's choice is the answer; a text input shows its question with the reject
// button only, since a message box has no field to type in.
TEST(SdlMessageBoxTest, ThePluginAnswersWhatThePlayerPressed) {
    NativePluginDesktop plugin;
    std::vector<NativeMessageBox> shown;
    std::optional<int> pressed;
    plugin.SetMessageBoxHook([&](const NativeMessageBox& box) {
        shown.push_back(box);
        return pressed;
    });
    std::string log;
    const auto answers = std::make_shared<Answers>(log);
    for (const std::optional<int> press :
         {std::optional<int>(0), std::optional<int>(1), std::optional<int>()}) {
        pressed = press;
        plugin.ShowConfirmDialog("Leave City", "Sure?", "OK", "Cancel", answers);
    }
    EXPECT_EQ(log, "accept;reject;reject;") << "closing the box rejects";
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Buttons, (std::vector<std::string>{"OK", "Cancel"}));

    log.clear();
    pressed = 0;
    plugin.ShowInputDialog("Name", "Your city's name?", "Springfield", 0, "Save", "Cancel", answers);
    EXPECT_EQ(log, "reject;");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].Title, "Name");
    EXPECT_EQ(shown[3].Buttons, (std::vector<std::string>{"Cancel"}));
    EXPECT_NE(shown[3].Message.find("Your city's name?"), std::string::npos);
    EXPECT_NE(shown[3].Message.find(NativePluginDesktop::kNoTextInputNote), std::string::npos);
}

} // namespace
} // namespace platform::sdl
