#pragma once

#include <memory>
#include <string>

namespace platform {

// The plug-in's two answer interfaces. It may call them from a thread of its own.
class NativeAcceptRejectCallback {
public:
    virtual ~NativeAcceptRejectCallback() = default;
    virtual void OnAccept() = 0;
    virtual void OnReject() = 0;
};

class NativeAcceptRejectInputCallback {
public:
    virtual ~NativeAcceptRejectInputCallback() = default;
    virtual void OnAccept(const std::string& input) = 0;
    virtual void OnReject() = 0;
};

// The native utility plug-in: store review pages, the e-mail composer, native alert, confirm and
// text-input dialogs, the system version and the activity indicator. Calls return at once; dialog answers
// come later through the callbacks.
class NativePlugin {
public:
    virtual ~NativePlugin() = default;

    virtual void OpenAmazonAppReviewPage(const std::string& appIdentifier) = 0;
    virtual void OpenGooglePlayAppReviewPage(const std::string& appIdentifier) = 0;
    virtual void OpenSamsungAppReviewPage(const std::string& appIdentifier) = 0;
    virtual void OpenEmailComposer(const std::string& toEmail, const std::string& subject,
                                   const std::string& body) = 0;
    virtual void ShowAlert(const std::string& title, const std::string& message,
                           const std::string& okButton) = 0;
    virtual void ShowConfirmDialog(const std::string& title, const std::string& message,
                                   const std::string& acceptButton, const std::string& rejectButton,
                                   std::shared_ptr<NativeAcceptRejectCallback> callback) = 0;
    // inputType is the platform's keyboard kind as a plain integer.
    virtual void ShowInputDialog(const std::string& title, const std::string& message,
                                 const std::string& placeholderText, int inputType,
                                 const std::string& acceptButton, const std::string& rejectButton,
                                 std::shared_ptr<NativeAcceptRejectInputCallback> callback) = 0;
    // The operating system's API level (0 where there is none).
    virtual int SystemVersion() const = 0;
    virtual void SetActivityIndicator(bool running) = 0;

    // The process-wide plug-in: the desktop stand-in unless replaced.
    static NativePlugin& Current();
    // nullptr restores the stand-in. The caller keeps ownership.
    static void SetCurrent(NativePlugin* plugin);
};

} // namespace platform
