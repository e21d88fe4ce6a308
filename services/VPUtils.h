#pragma once

#include "platform/device/NativePlugin.h"

#include <functional>
#include <memory>
#include <string>

class VPUtilsCallbackQueue;

// The bridge to the native utility plug-in: store review pages, the e-mail composer, native alert, confirm
// and text-input dialogs, the system version and the activity indicator. Nothing in the game calls it.
// Dialog answers always reach the caller's actions on the main thread, at the start of a later frame.
class VPUtils {
public:
    // Keyboard kinds of the input dialog, as the plug-in's platform numbers them.
    enum class KeyboardInputType : int {
        Default = 1,
        Numeric = 2,
        DecimalNumber = 8192,
        Url = 16,
        EmailAddress = 32,
        PersonName = 96,
        Phone = 3,
        AndroidOnly_DateTime = 4,
        AndroidOnly_Password = 128,
        AndroidOnly_PostalAddress = 112,
        AndroidOnly_PasswordVisible = 144,
        AndroidOnly_WebEmailAddress = 208,
        AndroidOnly_WebPassword = 224,
    };

    using Action = std::function<void()>;
    using InputAction = std::function<void(const std::string& input)>;

    // Each dialog gets a fresh proxy, so it answers only its own actions.
    class ConfirmDialogCallbackProxy final : public platform::NativeAcceptRejectCallback {
    public:
        ConfirmDialogCallbackProxy(Action onAccept, Action onReject);
        void OnAccept() override;
        void OnReject() override;

        Action onAcceptCallback;
        Action onRejectCallback;

    private:
        std::shared_ptr<VPUtilsCallbackQueue> m_queue;
    };

    class ConfirmInputDialogCallbackProxy final : public platform::NativeAcceptRejectInputCallback {
    public:
        ConfirmInputDialogCallbackProxy(InputAction onAccept, Action onReject);
        void OnAccept(const std::string& input) override;
        void OnReject() override;

        InputAction onAcceptCallback;
        Action onRejectCallback;

    private:
        std::shared_ptr<VPUtilsCallbackQueue> m_queue;
    };

    static constexpr const char* kApplicationIdentifier = "net.citybuilder.game";

    static void OpenAmazonAppReviewPage();
    static void OpenAmazonAppReviewPage(const std::string& appIdentifier);
    static void OpenGooglePlayAppReviewPage();
    static void OpenGooglePlayAppReviewPage(const std::string& appIdentifier);
    static void OpenSamsungAppReviewPage();
    static void OpenSamsungAppReviewPage(const std::string& appIdentifier);
    static void OpenEmailComposer(const std::string& toEmail, const std::string& subject,
                                  const std::string& body);
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& okButton);
    static void ShowConfirmDialog(const std::string& title, const std::string& message,
                                  const std::string& acceptBtnText, const std::string& rejectBtnText,
                                  Action onAccept, Action onReject);
    static void ShowInputDialog(const std::string& title, const std::string& message,
                                const std::string& placeholderText, KeyboardInputType inputType,
                                const std::string& acceptBtnText, const std::string& rejectBtnText,
                                InputAction onAccept, Action onReject);
    static std::string GetSystemVersionString();
    static void ShowActivityIndicator();
    static void HideActivityIndicator();
    static bool IsSimulator() { return false; }
};
