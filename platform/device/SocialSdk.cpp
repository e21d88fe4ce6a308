/*
 * Imitates an asynchronous SDK with a state object and a queue of answers. Requests put a closure
 * in the queue, and a frame hook runs the queue in the SampleInput phase, so callbacks arrive
 * outside the call that asked for them. The closures look the state up when they run, so what a
 * test sets between the request and the next frame still counts. App events skip the queue and go
 * straight to the event log once initialisation has succeeded.
 */
#include "platform/device/SocialSdk.h"

#include "platform/device/AnalyticsEventLog.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <utility>

namespace platform {

namespace {

struct SocialSdkState {
    bool Initialized = false;
    bool InitFails = false;
    int Activations = 0;
    SocialSdk::HideGameCallback OnHideGame;
    std::optional<SocialAccessToken> AccessToken;
    // Answers due at the start of the next frame.
    std::vector<std::function<void()>> Pending;

    void RunPending() {
        // The queue is emptied before any answer runs, because a callback may ask for something
        // new. Pushing onto the vector being looped over could invalidate the loop; this way the
        // new answer waits for the next frame.
        std::vector<std::function<void()>> due;
        due.swap(Pending);
        for (auto& answer : due) {
            answer();
        }
    }
};

SocialSdkState& State() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        static SocialSdkState processState;
        return processState;
    }
    if (SocialSdkState* existing = engine->Services().Get<SocialSdkState>()) {
        return *existing;
    }
    SocialSdkState& state = engine->Services().Emplace<SocialSdkState>();
    // Added only when the state is created, so each engine gets one hook and answers run once. The
    // hook holds a reference, so the state must stay at its address for as long as the hook can
    // run.
    engine->AddFrameHook(FramePhase::SampleInput, [&state] { state.RunPending(); });
    return state;
}

// Later answers run in the next frame, as the SDK answers asynchronously; at once without an engine.
void AnswerLater(std::function<void()> answer) {
    if (Engine::Current() == nullptr) {
        answer();
        return;
    }
    State().Pending.push_back(std::move(answer));
}

} // namespace

bool SocialSdk::IsInitialized() {
    return State().Initialized;
}

void SocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    State().OnHideGame = std::move(onHideGame);
    AnswerLater([callback = std::move(onInitComplete)] {
        SocialSdkState& state = State();
        // Set before the callback, so that code in it finds IsInitialized() up to date and can log
        // events at once.
        state.Initialized = !state.InitFails;
        if (callback) {
            callback();
        }
    });
}

void SocialSdk::ActivateApp() {
    ++State().Activations;
}

int SocialSdk::ActivationCount() {
    return State().Activations;
}

void SocialSdk::LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                            const AnalyticsParameters& parameters) {
    if (!State().Initialized) {
        Log::Warning("social SDK not initialised: app event " + std::string(eventName) + " dropped");
        return;
    }
    AnalyticsEventLog::Append(kServiceName, eventName, parameters, valueToSum);
}

bool SocialSdk::IsLoggedIn() {
    return State().AccessToken.has_value();
}

std::optional<SocialAccessToken> SocialSdk::CurrentAccessToken() {
    return State().AccessToken;
}

void SocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback) {
    (void)permissions;
    AnswerLater([callback = std::move(callback)] {
        SocialLoginResult result;
        // Decided when the answer runs: a token set after the request but before the next frame
        // still makes the login succeed.
        result.Cancelled = !IsLoggedIn();
        if (callback) {
            callback(result);
        }
    });
}

void SocialSdk::ShareLink(std::string url, std::string title, std::string description, std::string pictureUrl,
                          ShareCallback callback) {
    (void)url;
    (void)title;
    (void)description;
    (void)pictureUrl;
    AnswerLater([callback = std::move(callback)] {
        SocialShareResult result;
        result.Cancelled = true;
        if (callback) {
            callback(result);
        }
    });
}

void SocialSdk::SetInitFails(bool fails) {
    State().InitFails = fails;
}

void SocialSdk::SetAccessToken(std::optional<SocialAccessToken> token) {
    State().AccessToken = std::move(token);
}

void SocialSdk::SimulateHideGame(bool isGameShown) {
    // Calls a copy, so a callback that calls Init and replaces OnHideGame does not destroy the
    // function being run. An empty callback tests false and is skipped.
    if (HideGameCallback callback = State().OnHideGame) {
        callback(isGameShown);
    }
}

} // namespace platform
