#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Deferred alerts that interrupt the player (a disaster, an advisor alert, a task alert, a citizen about to
// leave) only when nothing on screen blocks them. Each frame at most one unblocked task, the most urgent,
// runs down its delay and then fires once. Which restrictions block which task type is scene content.
// A scene singleton.
class Scheduler : public platform::Component {
public:
    enum class TaskType : int32_t {
        Disaster = 1,
        AdvisorAlert = 4,
        GoalAlert = 6,
        CitizenLeavingAlert = 7,
    };

    enum class Priority : int32_t {
        High = 0,
        Medium = 1,
        Low = 2,
    };

    // Values without a test (5, 6, 8, 11 and above) never hold.
    enum class Restriction : int32_t {
        UIBusy = 0,
        DisasterActive = 1,
        BuildingSelected = 2,
        CameraTracking = 3,
        AdvisorShowing = 4,
        TrackingCitizenLeaving = 7,
        SuperchargeResultShowing = 9,
        // A building is in the player's hand (bought, or lifted to move it) until it is put down.
        BuildingInHand = 10,
    };

    // A parameterless method of a component. Two callbacks are equal when they name the same object and the
    // same method, so a caller can build a fresh one to find its earlier registration. The object is held
    // weakly: a task whose object is gone never fires.
    class Callback {
    public:
        Callback() = default;

        template <typename T, typename M>
        static Callback Bind(T* target, void (M::*method)()) {
            static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<platform::Component, T>);
            static_assert(sizeof(method) <= sizeof(MethodBytes::Bytes), "member pointer too large");
            Callback callback;
            callback.m_target = target;
            callback.m_targetId = target != nullptr ? target->Id() : 0;
            std::memcpy(callback.m_method.Bytes, &method, sizeof(method));
            callback.m_invoke = &CallMethod<T, M>;
            return callback;
        }

        bool IsBound() const { return m_invoke != nullptr; }
        bool IsTargetAlive() const { return static_cast<bool>(m_target); }
        // Calls the method when the object still exists.
        void operator()() const;

        friend bool operator==(const Callback& a, const Callback& b) {
            return a.m_targetId == b.m_targetId && a.m_method == b.m_method;
        }

    private:
        struct MethodBytes {
            alignas(8) unsigned char Bytes[16] = {};
            friend bool operator==(const MethodBytes& a, const MethodBytes& b) {
                return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
            }
        };
        using Invoker = void (*)(platform::Component* target, const MethodBytes& method);

        template <typename T, typename M>
        static void CallMethod(platform::Component* target, const MethodBytes& bytes) {
            void (M::*method)();
            std::memcpy(&method, bytes.Bytes, sizeof(method));
            (static_cast<T*>(target)->*method)();
        }

        platform::Ref<platform::Component> m_target;
        uint64_t m_targetId = 0;
        MethodBytes m_method;
        Invoker m_invoke = nullptr;
    };

    struct Task {
        TaskType m_type = TaskType::Disaster;
        Callback m_callback;
        float m_startDelay = 0.0f;
        float m_startTimer = 0.0f;
        Priority m_priorty = Priority::Low;
    };

    // Content: the restrictions that hold back one task type.
    struct TaskRestriction {
        TaskType m_taskType = TaskType::Disaster;
        std::vector<Restriction> m_restrictions;
    };

    // Tests whether one restriction holds now.
    using RestrictionProbe = std::function<bool(Restriction)>;

    static inline Scheduler* Instance = nullptr;

    // Content, read once at creation; a later entry for the same type replaces an earlier one.
    std::vector<TaskRestriction> m_taskRestrictions;

    // Ignored when an equal callback is registered already (its type, delay, priority and timer stay).
    void RegisterTask(TaskType taskType, Callback callback, float m_delay, Priority priority);
    template <typename T, typename M>
    void RegisterTask(TaskType taskType, T* target, void (M::*method)(), float delay, Priority priority) {
        RegisterTask(taskType, Callback::Bind(target, method), delay, priority);
    }
    // Removes the first task with an equal callback, if any.
    void RemoveTask(const Callback& callback);
    template <typename T, typename M>
    void RemoveTask(T* target, void (M::*method)()) {
        RemoveTask(Callback::Bind(target, method));
    }
    // Drops every task, warning when some were still waiting (a session switch).
    void Reset();
    bool IsRestricted(TaskType taskType) const;

    const std::vector<Task>& Tasks() const { return m_tasks; }
    // The game's own tests when null.
    void SetRestrictionProbe(RestrictionProbe probe) { m_probe = std::move(probe); }
    // Whether the game currently shows what the restriction guards against.
    static bool RestrictionHoldsInGame(Restriction restriction);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool RestrictionHolds(Restriction restriction) const;
    int ChooseTask() const;
    void DropOrphanedTasks();

    std::unordered_map<TaskType, std::vector<Restriction>> m_restrictions;
    std::vector<Task> m_tasks;
    RestrictionProbe m_probe;
};

PLATFORM_ENUM_MEMBERS(Scheduler::TaskType, Disaster, AdvisorAlert, GoalAlert, CitizenLeavingAlert);
PLATFORM_ENUM_MEMBERS(Scheduler::Priority, High, Medium, Low);
PLATFORM_ENUM_MEMBERS(Scheduler::Restriction, UIBusy, DisasterActive, BuildingSelected, CameraTracking,
                      AdvisorShowing, TrackingCitizenLeaving, SuperchargeResultShowing, BuildingInHand);
