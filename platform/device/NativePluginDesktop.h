#pragma once

#include "platform/device/NativePlugin.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A native message box: a title, a message and buttons in order.
struct NativeMessageBox {
    std::string Title;
    std::string Message;
    std::vector<std::string> Buttons;
};

enum class NativeDialogAnswer { Accept, Reject };

// The plug-in where there is no native one. Store pages and the e-mail composer log what they would open.
// Alerts and confirm dialogs go to the message-box hook when the window installs one (it returns the index
// of the button pressed, or nothing when the box was closed); headless, confirm dialogs take the scripted
// answers in order and are rejected when none is left. Text input is always answered as cancelled; with a
// hook the question is still shown, with the reject button only and a note that text cannot be typed here.
// Answers are given before the call returns. Main thread.
class NativePluginDesktop final : public NativePlugin {
public:
    using MessageBoxHook = std::function<std::optional<int>(const NativeMessageBox&)>;

    // The instance that Current() falls back to.
    static NativePluginDesktop& Shared();

    static constexpr std::string_view kNoTextInputNote = "Text cannot be typed in here.";

    void SetMessageBoxHook(MessageBoxHook hook) { m_messageBox = std::move(hook); }
    bool HasMessageBoxHook() const { return static_cast<bool>(m_messageBox); }
    void ScriptAnswer(NativeDialogAnswer answer) { m_scriptedAnswers.push_back(answer); }
    void ClearScript() { m_scriptedAnswers.clear(); }
    bool IsActivityIndicatorRunning() const { return m_activityIndicator; }

    void OpenAmazonAppReviewPage(const std::string& appIdentifier) override;
    void OpenGooglePlayAppReviewPage(const std::string& appIdentifier) override;
    void OpenSamsungAppReviewPage(const std::string& appIdentifier) override;
    void OpenEmailComposer(const std::string& toEmail, const std::string& subject,
                           const std::string& body) override;
    void ShowAlert(const std::string& title, const std::string& message,
                   const std::string& okButton) override;
    void ShowConfirmDialog(const std::string& title, const std::string& message,
                           const std::string& acceptButton, const std::string& rejectButton,
                           std::shared_ptr<NativeAcceptRejectCallback> callback) override;
    void ShowInputDialog(const std::string& title, const std::string& message,
                         const std::string& placeholderText, int inputType, const std::string& acceptButton,
                         const std::string& rejectButton,
                         std::shared_ptr<NativeAcceptRejectInputCallback> callback) override;
    int SystemVersion() const override { return 0; }
    void SetActivityIndicator(bool running) override;

private:
    NativeDialogAnswer NextScriptedAnswer();

    MessageBoxHook m_messageBox;
    std::deque<NativeDialogAnswer> m_scriptedAnswers;
    bool m_activityIndicator = false;
};

} // namespace platform
