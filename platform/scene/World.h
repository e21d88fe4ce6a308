#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

namespace detail {

// The scene of one engine: object ownership and hierarchy roots, the per-phase component lists, the
// deferred destroy queue and the delayed calls. Objects and components that die are parked in a graveyard
// and freed at the end of the frame, so raw pointers held by a running loop stay readable (as dead).
class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() { return m_engine; }
    std::uint64_t NextId() { return m_nextId++; }
    std::uint64_t HierarchyVersion() const { return m_hierarchyVersion; }
    void BumpHierarchy() { ++m_hierarchyVersion; }
    std::vector<Transform*>& Roots() { return m_roots; }

    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(Component& component);
    // Brings a component's callbacks in line with its enabled flag and its object's activity.
    void Refresh(Component& component);
    // After a change of ActiveSelf or of the parent.
    void RecomputeActive(GameObject& object);
    void OnParentChanged(Transform& transform, Transform* oldParent);

    void BeginConstruction() { ++m_constructionDepth; }
    void EndConstruction();

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyAfter(Object& target, double delay);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Scene unload: every root not kept across loads, at once.
    void DestroyUnkeptRoots();
    void DestroyEverything();

    void RunStartStep();
    void RunUpdate();
    void RunLateUpdate();
    void RunDelayedCalls();
    void FlushDestroys();
    void FreeGraveyard();

    void ScheduleInvoke(Component& target, const MethodKey& key, InvokeThunk thunk, double delay,
                        double rate);
    void CancelInvoke(Component& target, const MethodKey& key);
    void CancelAllInvokes(Component& target);
    bool IsInvoking(const Component& target, const MethodKey& key) const;

    // Hierarchy order (roots in order, depth-first); stops when the visitor returns true.
    template <typename Visitor>
    bool VisitObjects(bool includeInactive, Visitor&& visit) {
        for (std::size_t i = 0; i < m_roots.size(); ++i) {
            if (VisitSubtree(m_roots[i], includeInactive, visit)) {
                return true;
            }
        }
        return false;
    }
    // Every active, enabled component (hierarchy order) at the time of the call.
    std::vector<Component*> CollectLiveComponents();

    std::size_t UpdateListSize() const { return m_updateList.size(); }

private:
    struct InvokeRecord {
        Component* Target;
        MethodKey Key;
        InvokeThunk Thunk;
        double Due;
        double Rate;
        std::uint64_t Sequence;
        bool Active;
    };
    struct TimedDestroy {
        Ref<Object> Target;
        double Due;
    };

    template <typename Visitor>
    bool VisitSubtree(Transform* node, bool includeInactive, Visitor& visit);

    void Disable(Component& component);
    void Unlist(Component& component);
    void QueueListing(Component& component);
    void CommitLists();
    void MarkDestroying(GameObject& root);
    void MarkDestroying(Component& component);
    void Silence(Component& component);
    void DeliverOnDestroy(Component& component);
    void Kill(GameObject& root);
    void Kill(Component& component);
    void DetachFromParent(Transform& transform);
    void Bury(GameObject& object);
    double Now() const;

    Engine& m_engine;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_hierarchyVersion = 1;
    // Owning slots; a dead object's slot stays empty until the next object takes it.
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::int32_t> m_freeSlots;
    std::vector<Transform*> m_roots;

    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateUpdateList;
    std::vector<Component*> m_listQueue;
    std::vector<Component*> m_startQueue;
    std::size_t m_listHoles = 0;

    int m_constructionDepth = 0;
    std::vector<Component*> m_deferredInit;

    std::vector<Object*> m_destroyQueue;
    std::vector<TimedDestroy> m_timedDestroys;
    std::vector<InvokeRecord> m_invokes;
    std::uint64_t m_invokeSequence = 0;

    std::vector<std::unique_ptr<GameObject>> m_deadObjects;
    std::vector<std::unique_ptr<Component>> m_deadComponents;
};

template <typename Visitor>
bool World::VisitSubtree(Transform* node, bool includeInactive, Visitor& visit) {
    GameObject* object = node->GetGameObject();
    if (!object->IsAlive() || (!includeInactive && !object->ActiveInHierarchy())) {
        return false;
    }
    if (visit(*object)) {
        return true;
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        if (VisitSubtree(node->GetChild(i), includeInactive, visit)) {
            return true;
        }
    }
    return false;
}

} // namespace detail

} // namespace platform
