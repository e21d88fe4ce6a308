/*
 * Forwards each request to the current native plug-in and brings dialog answers back to the
 * caller. For a dialog, the two actions are moved into a new proxy, which the plug-in receives as
 * a shared pointer and calls on accept or reject. The proxy then hands the chosen action to
 * Deliver, which posts it to the callback queue or, without one, runs it at once.
 */
#include "services/VPUtils.h"

#include "services/VPUtilsCallbackQueue.h"

namespace {

// Without an engine there is no frame to wait for: the action runs where the answer arrives.
void Deliver(const std::shared_ptr<VPUtilsCallbackQueue>& queue, std::function<void()> action) {
    if (queue == nullptr) {
        action();
        return;
    }
    queue->Post(std::move(action));
}

// Looked up on every call, so a replaced plug-in is used from the next request on.
platform::NativePlugin& Plugin() {
    return platform::NativePlugin::Current();
}

} // namespace

// The queue is picked when the dialog is requested, not when it is answered, so the answer goes to
// the engine that asked even if another one is current by then.
VPUtils::ConfirmDialogCallbackProxy::ConfirmDialogCallbackProxy(Action onAccept, Action onReject)
    : onAcceptCallback(std::move(onAccept)), onRejectCallback(std::move(onReject)),
      m_queue(VPUtilsCallbackQueue::ForCurrentEngine()) {}

void VPUtils::ConfirmDialogCallbackProxy::OnAccept() {
    // The action is copied into the closure, so the queued work does not depend on the proxy still
    // existing when the frame runs. An empty action is allowed and does nothing.
    Deliver(m_queue, [action = onAcceptCallback] {
        if (action) {
            action();
        }
    });
}

void VPUtils::ConfirmDialogCallbackProxy::OnReject() {
    Deliver(m_queue, [action = onRejectCallback] {
        if (action) {
            action();
        }
    });
}

VPUtils::ConfirmInputDialogCallbackProxy::ConfirmInputDialogCallbackProxy(InputAction onAccept,
                                                                          Action onReject)
    : onAcceptCallback(std::move(onAccept)), onRejectCallback(std::move(onReject)),
      m_queue(VPUtilsCallbackQueue::ForCurrentEngine()) {}

void VPUtils::ConfirmInputDialogCallbackProxy::OnAccept(const std::string& input) {
    // The input is captured by value, since the reference need not outlive this call while the
    // action waits in the queue.
    Deliver(m_queue, [action = onAcceptCallback, input] {
        if (action) {
            action(input);
        }
    });
}

void VPUtils::ConfirmInputDialogCallbackProxy::OnReject() {
    Deliver(m_queue, [action = onRejectCallback] {
        if (action) {
            action();
        }
    });
}

// The overload without an argument opens the page of this game's own identifier; the Google Play
// and Samsung pairs work alike.
void VPUtils::OpenAmazonAppReviewPage() {
    OpenAmazonAppReviewPage(kApplicationIdentifier);
}

void VPUtils::OpenAmazonAppReviewPage(const std::string& appIdentifier) {
    Plugin().OpenAmazonAppReviewPage(appIdentifier);
}

void VPUtils::OpenGooglePlayAppReviewPage() {
    OpenGooglePlayAppReviewPage(kApplicationIdentifier);
}

void VPUtils::OpenGooglePlayAppReviewPage(const std::string& appIdentifier) {
    Plugin().OpenGooglePlayAppReviewPage(appIdentifier);
}

void VPUtils::OpenSamsungAppReviewPage() {
    OpenSamsungAppReviewPage(kApplicationIdentifier);
}

void VPUtils::OpenSamsungAppReviewPage(const std::string& appIdentifier) {
    Plugin().OpenSamsungAppReviewPage(appIdentifier);
}

void VPUtils::OpenEmailComposer(const std::string& toEmail, const std::string& subject,
                                const std::string& body) {
    Plugin().OpenEmailComposer(toEmail, subject, body);
}

void VPUtils::ShowAlert(const std::string& title, const std::string& message, const std::string& okButton) {
    Plugin().ShowAlert(title, message, okButton);
}

void VPUtils::ShowConfirmDialog(const std::string& title, const std::string& message,
                                const std::string& acceptBtnText, const std::string& rejectBtnText,
                                Action onAccept, Action onReject) {
    Plugin().ShowConfirmDialog(
        title, message, acceptBtnText, rejectBtnText,
        std::make_shared<ConfirmDialogCallbackProxy>(std::move(onAccept), std::move(onReject)));
}

void VPUtils::ShowInputDialog(const std::string& title, const std::string& message,
                              const std::string& placeholderText, KeyboardInputType inputType,
                              const std::string& acceptBtnText, const std::string& rejectBtnText,
                              InputAction onAccept, Action onReject) {
    // The enum's number is handed over unchanged, for example 3 for Phone, so renumbering
    // KeyboardInputType changes which keyboard is requested.
    Plugin().ShowInputDialog(
        title, message, placeholderText, static_cast<int>(inputType), acceptBtnText, rejectBtnText,
        std::make_shared<ConfirmInputDialogCallbackProxy>(std::move(onAccept), std::move(onReject)));
}

std::string VPUtils::GetSystemVersionString() {
    // The plug-in gives the version as a number; this is its plain decimal text.
    return std::to_string(Plugin().SystemVersion());
}

void VPUtils::ShowActivityIndicator() {
    Plugin().SetActivityIndicator(true);
}

void VPUtils::HideActivityIndicator() {
    Plugin().SetActivityIndicator(false);
}
