/*
 * Records component callbacks as text, so tests can compare the exact order in which the engine
 * makes them. A probe writes to a Journal it does not own, and its optional actions let a test act
 * from inside a callback, for example to destroy an object during Update.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <functional>
#include <string>
#include <vector>

namespace scene_test {

// Ordered record of callbacks, shared by the probes of one test.
struct Journal {
    std::vector<std::string> Lines;

    void Add(std::string line) { Lines.push_back(std::move(line)); }
    void Clear() { Lines.clear(); }
};

// Records every life-cycle callback as "<label>.<Callback>" and runs an optional action after recording it.
class Probe : public platform::Component {
public:
    using Action = std::function<void(Probe&)>;

    // Only a pointer to the journal is kept, so the journal must outlive the probe.
    Probe(Journal& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}

    // AddComponent on an active object has already run Awake and OnEnable when it returns, so
    // actions for those two need a ConstructionScope or an inactive object to be set in time.
    Action OnAwakeDo, OnEnableDo, OnStartDo, OnUpdateDo, OnLateUpdateDo, OnDisableDo, OnDestroyDo;
    std::function<void(Probe&, bool)> OnPauseDo;
    int Updates = 0;

    const std::string& Label() const { return m_label; }
    void Ping() { Record("Ping"); }
    void Pong() { Record("Pong"); }

    void Awake() override { Run("Awake", OnAwakeDo); }
    void OnEnable() override { Run("OnEnable", OnEnableDo); }
    void Start() override { Run("Start", OnStartDo); }
    void Update() override {
        ++Updates;
        Run("Update", OnUpdateDo);
    }
    void LateUpdate() override { Run("LateUpdate", OnLateUpdateDo); }
    void OnDisable() override { Run("OnDisable", OnDisableDo); }
    void OnDestroy() override { Run("OnDestroy", OnDestroyDo); }
    void OnApplicationPause(bool paused) override {
        Record(paused ? "Pause" : "Resume");
        if (OnPauseDo) {
            OnPauseDo(*this, paused);
        }
    }
    void OnApplicationFocus(bool focused) override { Record(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Record("Quit"); }

    void Record(const std::string& what) { m_journal->Add(m_label + "." + what); }

private:
    // Records first, so lines added by the action follow the callback's own line.
    void Run(const char* what, const Action& action) {
        Record(what);
        if (action) {
            action(*this);
        }
    }

    Journal* m_journal;
    std::string m_label;
};

// Runs one frame with a marker line before it, so expectations show frame boundaries.
inline void Frame(platform::Engine& engine, Journal& journal) {
    // The counter is read before the frame runs, so the first frame is marked 0.
    journal.Add("-- frame " + std::to_string(engine.FrameCount()));
    engine.RunFrame();
}

} // namespace scene_test
