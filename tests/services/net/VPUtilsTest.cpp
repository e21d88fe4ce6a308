/*
 * Checks that static VPUtils calls reach whichever NativePlugin is current, and that dialog
 * answers come back as callbacks. The fixture installs the desktop plug-in; two tests put a
 * recording plug-in in its place to see the raw calls or to answer dialogs by hand. An answer does
 * not run its callback at once but waits for the engine's next frame, so the dialog tests answer,
 * call RunFrame and then compare the results.
 */
#include "services/VPUtils.h"

#include "platform/device/NativePluginDesktop.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

using platform::NativeDialogAnswer;

class VPUtilsTest : public ::testing::Test {
protected:
    VPUtilsTest() { platform::NativePlugin::SetCurrent(&m_plugin); }
    // Clears the shared pointer before the members go, so that it does not outlast m_plugin.
    ~VPUtilsTest() override { platform::NativePlugin::SetCurrent(nullptr); }

    platform::NativePluginDesktop m_plugin;
    // Declared after the plug-in and so destroyed before it; its RunFrame is what lets waiting
    // dialog answers run.
    platform::Engine m_engine;
    platform::LogCapture m_log;
};

// Records the calls it gets and keeps the proxies, to answer later from any thread.
class RecordingPlugin final : public platform::NativePlugin {
public:
    void OpenAmazonAppReviewPage(const std::string& id) override { Calls.push_back("amazon " + id); }
    void OpenGooglePlayAppReviewPage(const std::string& id) override { Calls.push_back("googleplay " + id); }
    void OpenSamsungAppReviewPage(const std::string& id) override { Calls.push_back("samsung " + id); }
    void OpenEmailComposer(const std::string& to, const std::string& subject,
                           const std::string& body) override {
        Calls.push_back("email " + to + "|" + subject + "|" + body);
    }
    void ShowAlert(const std::string& title, const std::string& message, const std::string& ok) override {
        Calls.push_back("alert " + title + "|" + message + "|" + ok);
    }
    void ShowConfirmDialog(const std::string& title, const std::string& message, const std::string& accept,
                           const std::string& reject,
                           std::shared_ptr<platform::NativeAcceptRejectCallback> callback) override {
        Calls.push_back("confirm " + title + "|" + message + "|" + accept + "|" + reject);
        // Only the latest callback is kept, so a test that opens several dialogs must copy this
        // pointer before it opens the next.
        Confirm = std::move(callback);
    }
    void ShowInputDialog(const std::string& title, const std::string& message, const std::string& placeholder,
                         int inputType, const std::string& accept, const std::string& reject,
                         std::shared_ptr<platform::NativeAcceptRejectInputCallback> callback) override {
        // The keyboard kind is recorded as its number, so a changed enum value shows up in the
        // text: EmailAddress appears as 32.
        Calls.push_back("input " + title + "|" + message + "|" + placeholder + "|" +
                        std::to_string(inputType) + "|" + accept + "|" + reject);
        Input = std::move(callback);
    }
    int SystemVersion() const override { return 33; }
    void SetActivityIndicator(bool running) override {
        Calls.push_back(running ? "spinner on" : "spinner off");
    }

    std::vector<std::string> Calls;
    std::shared_ptr<platform::NativeAcceptRejectCallback> Confirm;
    std::shared_ptr<platform::NativeAcceptRejectInputCallback> Input;
};

TEST_F(VPUtilsTest, EachOperationReachesThePluginWithItsArgumentsInOrder) {
    RecordingPlugin plugin;
    platform::NativePlugin::SetCurrent(&plugin);
    // Called without an id, the Amazon and Samsung pages get the game's own id; the Google Play
    // call shows that an id passed in takes its place.
    VPUtils::OpenAmazonAppReviewPage();
    VPUtils::OpenGooglePlayAppReviewPage("org.other");
    VPUtils::OpenSamsungAppReviewPage();
    VPUtils::OpenEmailComposer("help@example.org", "Hi", "Body");
    VPUtils::ShowAlert("T", "M", "OK");
    VPUtils::ShowConfirmDialog("T", "M", "Yes", "No", nullptr, nullptr);
    VPUtils::ShowInputDialog("T", "M", "you@example.org", VPUtils::KeyboardInputType::EmailAddress, "Send",
                             "Cancel", nullptr, nullptr);
    VPUtils::ShowActivityIndicator();
    VPUtils::HideActivityIndicator();
    EXPECT_EQ(plugin.Calls,
              (std::vector<std::string>{
                  "amazon net.citybuilder.game", "googleplay org.other", "samsung net.citybuilder.game",
                  "email help@example.org|Hi|Body", "alert T|M|OK", "confirm T|M|Yes|No",
                  "input T|M|you@example.org|32|Send|Cancel", "spinner on", "spinner off"}));
    EXPECT_EQ(VPUtils::GetSystemVersionString(), "33");
    EXPECT_FALSE(VPUtils::IsSimulator());
}

// ShowInputDialog hands the plug-in a plain int, so these values are part of the contract with it,
// and renumbering an enumerator changes the keyboard asked for.
TEST_F(VPUtilsTest, KeyboardKindsCarryThePlatformNumbers) {
    using K = VPUtils::KeyboardInputType;
    const std::pair<K, int> cases[] = {
        {K::Default, 1},
        {K::Numeric, 2},
        {K::DecimalNumber, 8192},
        {K::Url, 16},
        {K::EmailAddress, 32},
        {K::PersonName, 96},
        {K::Phone, 3},
        {K::AndroidOnly_DateTime, 4},
        {K::AndroidOnly_Password, 128},
        {K::AndroidOnly_PostalAddress, 112},
        {K::AndroidOnly_PasswordVisible, 144},
        {K::AndroidOnly_WebEmailAddress, 208},
        {K::AndroidOnly_WebPassword, 224},
    };
    for (const auto& [kind, value] : cases) {
        EXPECT_EQ(static_cast<int>(kind), value);
    }
}

TEST_F(VPUtilsTest, AnswersFromAnyThreadRunOnTheMainThreadInTheNextFrameAndOnlyForTheirOwnDialog) {
    RecordingPlugin plugin;
    platform::NativePlugin::SetCurrent(&plugin);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> answers;
    bool onMainThread = true;
    auto record = [&](std::string what) {
        // The text is copied because the parameter is gone by the time the callback runs; the rest
        // is captured by reference and outlives the frame that runs it.
        return [&, what] {
            answers.push_back(what);
            // Once false the flag stays false, so a callback on the wrong thread is not hidden by
            // a later one on the right thread.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
    };
    VPUtils::ShowConfirmDialog("first", "", "Yes", "No", record("first yes"), record("first no"));
    auto first = plugin.Confirm;
    VPUtils::ShowConfirmDialog("second", "", "Yes", "No", record("second yes"), record("second no"));
    auto second = plugin.Confirm;
    VPUtils::ShowInputDialog(
        "name", "", "", VPUtils::KeyboardInputType::PersonName, "OK", "Cancel",
        [&](const std::string& text) { answers.push_back("input " + text); }, record("input no"));
    auto input = plugin.Input;

    // The join makes sure all three answers are in before the checks, so an empty list means they
    // are waiting and not merely late.
    std::thread([&] {
        // Answering the second dialog before the first shows that each callback belongs to its own
        // dialog, and that answers run in the order they were given, not the order the dialogs
        // opened.
        second->OnReject();
        first->OnAccept();
        input->OnAccept("Ada");
    }).join();
    EXPECT_TRUE(answers.empty()) << "nothing runs on the plug-in's thread";
    m_engine.RunFrame();
    EXPECT_EQ(answers, (std::vector<std::string>{"second no", "first yes", "input Ada"}));
    EXPECT_TRUE(onMainThread);
}

TEST_F(VPUtilsTest, TheDesktopStandInLogsPagesAndAnswersDialogsFromItsScriptOrItsMessageBox) {
    std::vector<std::string> answers;
    VPUtils::OpenGooglePlayAppReviewPage();
    VPUtils::OpenEmailComposer("help@example.org", "Hi", "Four");
    EXPECT_TRUE(
        m_log.Contains("[NativePlugin] would open the Google Play review page of net.citybuilder.game"));
    EXPECT_TRUE(m_log.Contains(
        "[NativePlugin] would open an e-mail to help@example.org about \"Hi\" (4 characters)"));

    // Covers one dialog only: the first confirm takes it and gives yes. With the script used up
    // and no message box hook set yet, the next confirm and the input dialog come back rejected,
    // as no and cancel.
    m_plugin.ScriptAnswer(NativeDialogAnswer::Accept);
    VPUtils::ShowConfirmDialog(
        "Q", "?", "Yes", "No", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    VPUtils::ShowConfirmDialog(
        "Q", "?", "Yes", "No", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    VPUtils::ShowInputDialog(
        "Name", "?", "", VPUtils::KeyboardInputType::Default, "OK", "Cancel",
        [&](const std::string&) { answers.push_back("text"); }, [&] { answers.push_back("cancel"); });
    EXPECT_TRUE(answers.empty()) << "answers wait for the next frame";
    m_engine.RunFrame();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no", "cancel"}));

    std::vector<platform::NativeMessageBox> boxes;
    // The returned number is the index of the pressed button, so 0 picks Yes from Yes and No.
    m_plugin.SetMessageBoxHook([&](const platform::NativeMessageBox& box) -> std::optional<int> {
        boxes.push_back(box);
        return 0;
    });
    answers.clear();
    // The alert goes through the hook too but has no callback, so two boxes lead to one answer.
    VPUtils::ShowAlert("Hello", "World", "OK");
    VPUtils::ShowConfirmDialog(
        "Q", "?", "Yes", "No", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    m_engine.RunFrame();
    // Stops the test on a wrong count, since the next lines index into the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(boxes[1].Buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));

    VPUtils::ShowActivityIndicator();
    EXPECT_TRUE(m_plugin.IsActivityIndicatorRunning());
    VPUtils::HideActivityIndicator();
    EXPECT_FALSE(m_plugin.IsActivityIndicatorRunning());
    EXPECT_EQ(VPUtils::GetSystemVersionString(), "0");
}

} // namespace
