/*
 * Carries out plug-in calls on a desktop by logging them or by showing a message box through the
 * installed hook. A confirm dialog takes its answer from the hook if there is one, otherwise from
 * the queue of scripted answers. Callbacks run inside the Show call itself, so a caller must have
 * its own state ready before it asks.
 */
#include "platform/device/NativePluginDesktop.h"

#include "platform/scene/Log.h"

namespace platform {

namespace {

void LogOpen(const std::string& what) {
    Log::Info("[NativePlugin] would open " + what);
}

} // namespace

NativePluginDesktop& NativePluginDesktop::Shared() {
    static NativePluginDesktop plugin;
    return plugin;
}

void NativePluginDesktop::OpenAmazonAppReviewPage(const std::string& appIdentifier) {
    LogOpen("the Amazon review page of " + appIdentifier);
}

void NativePluginDesktop::OpenGooglePlayAppReviewPage(const std::string& appIdentifier) {
    LogOpen("the Google Play review page of " + appIdentifier);
}

void NativePluginDesktop::OpenSamsungAppReviewPage(const std::string& appIdentifier) {
    LogOpen("the Samsung review page of " + appIdentifier);
}

void NativePluginDesktop::OpenEmailComposer(const std::string& toEmail, const std::string& subject,
                                            const std::string& body) {
    // Only the length of the body goes to the log, not its text.
    LogOpen("an e-mail to " + toEmail + " about \"" + subject + "\" (" + std::to_string(body.size()) +
            " characters)");
}

void NativePluginDesktop::ShowAlert(const std::string& title, const std::string& message,
                                    const std::string& okButton) {
    if (m_messageBox) {
        // The pressed button is ignored, since an alert has only one and reports nothing back.
        m_messageBox(NativeMessageBox{title, message, {okButton}});
        return;
    }
    Log::Info("[NativePlugin] alert: " + title + ": " + message);
}

void NativePluginDesktop::ShowConfirmDialog(const std::string& title, const std::string& message,
                                            const std::string& acceptButton, const std::string& rejectButton,
                                            std::shared_ptr<NativeAcceptRejectCallback> callback) {
    NativeDialogAnswer answer = NativeDialogAnswer::Reject;
    if (m_messageBox) {
        const std::optional<int> pressed =
            m_messageBox(NativeMessageBox{title, message, {acceptButton, rejectButton}});
        // Only index 0, the accept button, accepts. Index 1 rejects, and so does a closed box,
        // because an empty optional never equals 0.
        answer = pressed == 0 ? NativeDialogAnswer::Accept : NativeDialogAnswer::Reject;
    } else {
        // Taken before the callback is looked at, so a dialog without a callback still uses up one
        // scripted answer and the later answers stay in step with their dialogs.
        answer = NextScriptedAnswer();
        Log::Info("[NativePlugin] confirm: " + title + ": " + message + " -> " +
                  (answer == NativeDialogAnswer::Accept ? acceptButton : rejectButton));
    }
    if (callback == nullptr) {
        return;
    }
    if (answer == NativeDialogAnswer::Accept) {
        callback->OnAccept();
    } else {
        callback->OnReject();
    }
}

void NativePluginDesktop::ShowInputDialog(const std::string& title, const std::string& message,
                                          const std::string& placeholderText, int inputType,
                                          const std::string& acceptButton, const std::string& rejectButton,
                                          std::shared_ptr<NativeAcceptRejectInputCallback> callback) {
    (void)placeholderText;
    (void)inputType;
    (void)acceptButton;
    // A message box has no text field: the player still sees the question, and can only decline it.
    if (m_messageBox) {
        m_messageBox(
            NativeMessageBox{title, message + "\n\n" + std::string(kNoTextInputNote), {rejectButton}});
    }
    // Logged with or without a hook, unlike alerts and confirm dialogs, which are logged only when
    // no hook is installed.
    Log::Info("[NativePlugin] text input: " + title + ": " + message + " -> " + rejectButton +
              " (no text input here)");
    if (callback != nullptr) {
        // The scripted answers are not consulted here, so a text-input dialog leaves the queue as
        // it was for the next confirm dialog.
        callback->OnReject();
    }
}

void NativePluginDesktop::SetActivityIndicator(bool running) {
    m_activityIndicator = running;
    Log::Info(running ? "[NativePlugin] activity indicator started"
                      : "[NativePlugin] activity indicator stopped");
}

NativeDialogAnswer NativePluginDesktop::NextScriptedAnswer() {
    // Calling front() on an empty deque is undefined, so this test has to come first.
    if (m_scriptedAnswers.empty()) {
        return NativeDialogAnswer::Reject;
    }
    const NativeDialogAnswer answer = m_scriptedAnswers.front();
    m_scriptedAnswers.pop_front();
    return answer;
}

} // namespace platform
