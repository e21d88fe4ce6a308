/*
 * Runs the life of scene objects and components, from creation through per-frame callbacks to
 * teardown. Refresh is the hub: attachment, activity changes and the end of a construction block
 * lead to it, and it decides between Awake, OnEnable and OnDisable. A newly enabled component
 * waits for RunStartStep, which starts it and then rebuilds the lists that RunUpdate and
 * RunLateUpdate walk. Destroy marks and queues a target, FlushDestroys later passes it to Kill,
 * and FreeGraveyard releases the memory, so it must not run while a loop still holds pointers to
 * the dead.
 */
#include "platform/scene/World.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>

namespace platform::detail {

namespace {

// Deadlines come from float delays and sums of 1/60 s steps; both land a hair off the exact frame time.
constexpr double kTimeTolerance = 1e-6;
// Teardown passes before giving up on objects that keep creating objects from OnDestroy.
constexpr int kTeardownPasses = 16;

// A list kept on the stack while it holds at most N entries: destroying a city walks tens of thousands of
// small trees and component lists, and a heap list for each was most of the allocations of an unload.
template <typename T, std::size_t N>
class SmallList {
public:
    SmallList() = default;
    SmallList(std::initializer_list<T> values) {
        for (T value : values) {
            push_back(value);
        }
    }

    void push_back(T value) {
        // The push that finds the array full moves the list to the heap: with N = 8, the ninth
        // value first copies the eight inline ones over. Pops do not bring it back.
        if (!m_spilled && m_size == N) {
            m_heap.assign(m_inline.begin(), m_inline.end());
            m_spilled = true;
        }
        if (m_spilled) {
            m_heap.push_back(value);
        } else {
            m_inline[m_size] = value;
        }
        ++m_size;
    }
    void pop_back() {
        // Callers must test empty() first; on an empty list the size would wrap around.
        --m_size;
        if (m_spilled) {
            m_heap.pop_back();
        }
    }
    T& back() { return data()[m_size - 1]; }
    bool empty() const { return m_size == 0; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }

private:
    // Spilling switches the storage, so pointers from begin() or back() must not be kept across a
    // push_back.
    T* data() { return m_spilled ? m_heap.data() : m_inline.data(); }

    std::array<T, N> m_inline{};
    std::vector<T> m_heap;
    std::size_t m_size = 0;
    bool m_spilled = false;
};

using NodeList = SmallList<GameObject*, 32>;

// The components as they are now: the callbacks run over it may add or remove some.
SmallList<Component*, 8> SnapshotComponents(const GameObject& object) {
    SmallList<Component*, 8> result;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        result.push_back(object.GetComponentAt(i));
    }
    return result;
}

void NotifyChildrenChanged(Transform* transform) {
    if (transform == nullptr || !transform->IsAlive()) {
        return;
    }
    for (Component* component : SnapshotComponents(*transform->GetGameObject())) {
        // Tested for each component in turn, because an earlier callback may have destroyed it or
        // deactivated the object.
        if (component->IsAlive() && component->IsAwake() && component->GetGameObject()->ActiveInHierarchy()) {
            component->OnTransformChildrenChanged();
        }
    }
}

void NotifyParentChanged(Transform& transform) {
    GameObject& object = *transform.GetGameObject();
    if (!object.IsAlive()) {
        return;
    }
    if (object.ActiveInHierarchy()) {
        for (Component* component : SnapshotComponents(object)) {
            if (component->IsAlive() && component->IsAwake()) {
                component->OnTransformParentChanged();
            }
        }
    }
    // The count is read again on each turn, since a callback may add or remove children.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        NotifyParentChanged(*transform.GetChild(i));
    }
}

} // namespace

World::World(Engine& engine) : m_engine(engine) {}

// The engine runs the teardown callbacks first; what is left here is only freed.
World::~World() = default;

double World::Now() const {
    return m_engine.TimeState().ScaledTime;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    // Only a dead parent is refused. One that is marked but not yet killed still takes the child,
    // and Kill meets it when it walks that tree.
    if (parent != nullptr && parent->IsDead()) {
        Log::Error("GameObject::Create: the parent of '" + name + "' is destroyed; created at the root");
        parent = nullptr;
    }
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), *this));
    GameObject* object = owned.get();
    if (m_freeSlots.empty()) {
        object->m_ownerSlot = static_cast<std::int32_t>(m_objects.size());
        m_objects.push_back(std::move(owned));
    } else {
        object->m_ownerSlot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_objects[static_cast<std::size_t>(object->m_ownerSlot)] = std::move(owned);
    }

    auto transform = std::make_unique<Transform>();
    Transform* node = transform.get();
    node->m_gameObject = object;
    // Counts as started from birth, so Refresh does not put a Transform in the start queue.
    node->m_started = true;
    object->m_transform = node;
    object->m_components.push_back(std::move(transform));
    if (parent != nullptr) {
        node->m_parent = parent;
        // The index the node is about to get; DetachFromParent tries it first.
        node->m_siblingHint = parent->m_children.size();
        parent->m_children.push_back(node);
        object->m_activeInHierarchy = parent->GetGameObject()->m_activeInHierarchy;
    } else {
        node->m_siblingHint = m_roots.size();
        m_roots.push_back(node);
    }
    ++m_hierarchyVersion;
    // Comes after the linking, because Refresh reads the activity flag just taken from the parent.
    OnComponentAttached(*node);
    if (parent != nullptr && m_constructionDepth == 0) {
        NotifyChildrenChanged(parent);
    }
    return object;
}

void World::OnComponentAttached(Component& component) {
    // Inside a construction block nothing wakes yet: the flag makes Refresh ignore the component
    // until EndConstruction.
    if (m_constructionDepth > 0) {
        component.m_initDeferred = true;
        m_deferredInit.push_back(&component);
        return;
    }
    Refresh(component);
}

void World::EndConstruction() {
    // Blocks nest, and only the end of the outermost one releases the queue.
    if (--m_constructionDepth > 0) {
        return;
    }
    std::vector<Component*> pending = std::move(m_deferredInit);
    m_deferredInit.clear();
    // All flags are cleared before the first Refresh, so an Awake that activates another member of
    // the batch takes effect at once. That member's own turn then finds nothing left to do.
    for (Component* component : pending) {
        component->m_initDeferred = false;
    }
    for (Component* component : pending) {
        Refresh(*component);
    }
}

// Compares the flags with what was already delivered and calls what is missing, so repeating it
// without a change does nothing. Awake depends on the object's activity alone; OnEnable also needs
// the component's own flag.
void World::Refresh(Component& component) {
    if (component.m_initDeferred || !component.IsAlive()) {
        return;
    }
    GameObject& object = *component.m_gameObject;
    if (!object.IsAlive() || !object.m_activeInHierarchy) {
        if (component.m_live) {
            Disable(component);
        }
        return;
    }
    if (!component.m_awoken) {
        // Set before the call, so a Refresh reached from inside Awake does not run Awake again.
        component.m_awoken = true;
        component.Awake();
        // Awake may destroy the component or deactivate its object, and then it must not be
        // enabled.
        if (!component.IsAlive() || !object.IsAlive() || !object.m_activeInHierarchy) {
            return;
        }
    }
    if (component.m_enabled && !component.m_live) {
        component.m_live = true;
        component.OnEnable();
        if (!component.IsAlive() || !component.m_live) {
            return;
        }
        if (!component.m_started) {
            // Switching off and on before the first Start passes here twice; the flag keeps it to
            // one queue entry.
            if (!component.m_startQueued) {
                component.m_startQueued = true;
                m_startQueue.push_back(&component);
            }
        } else {
            QueueListing(component);
        }
    } else if (!component.m_enabled && component.m_live) {
        Disable(component);
    }
}

void World::Disable(Component& component) {
    // Cleared before OnDisable, so a nested call finds the component already off and does not
    // disable it twice.
    component.m_live = false;
    Unlist(component);
    component.OnDisable();
}

void World::Unlist(Component& component) {
    if (component.m_updateSlot >= 0) {
        // Blanked, not erased: RunUpdate may be walking this list by index, and a shift would make
        // it skip a component. CommitLists closes the holes.
        m_updateList[component.m_updateSlot] = nullptr;
        component.m_updateSlot = -1;
        ++m_listHoles;
    }
    if (component.m_lateUpdateSlot >= 0) {
        m_lateUpdateList[component.m_lateUpdateSlot] = nullptr;
        component.m_lateUpdateSlot = -1;
        ++m_listHoles;
    }
}

void World::QueueListing(Component& component) {
    if ((component.m_callbacks & (kHasUpdate | kHasLateUpdate)) == 0 || component.m_listQueued) {
        return;
    }
    component.m_listQueued = true;
    m_listQueue.push_back(&component);
}

void World::CommitLists() {
    if (m_listHoles == 0 && m_listQueue.empty()) {
        return;
    }
    // From here until the two renumbering loops at the end, the stored slots may be out of date,
    // so no component code may run in between. The test for being listed looks only at their sign.
    std::erase(m_updateList, nullptr);
    std::erase(m_lateUpdateList, nullptr);
    m_listHoles = 0;

    auto byId = [](const Component* a, const Component* b) {
        return a->Id() < b->Id();
    };
    std::vector<Component*> additions;
    for (Component* component : m_listQueue) {
        component->m_listQueued = false;
        bool listed = component->m_updateSlot >= 0 || component->m_lateUpdateSlot >= 0;
        // Checked again now, because a component may have been disabled or destroyed since it was
        // queued.
        if (component->IsAlive() && component->m_live && component->m_started && !listed) {
            additions.push_back(component);
        }
    }
    m_listQueue.clear();
    // Only the additions need sorting, as the old part is already in id order. With 3 and 9 listed
    // and 5 new, the list becomes 3, 9, 5 with the split at 2, and the merge gives 3, 5, 9 in
    // slots 0, 1, 2.
    std::sort(additions.begin(), additions.end(), byId);
    auto updateSplit = static_cast<std::ptrdiff_t>(m_updateList.size());
    auto lateSplit = static_cast<std::ptrdiff_t>(m_lateUpdateList.size());
    for (Component* component : additions) {
        if (component->m_callbacks & kHasUpdate) {
            m_updateList.push_back(component);
        }
        if (component->m_callbacks & kHasLateUpdate) {
            m_lateUpdateList.push_back(component);
        }
    }
    std::inplace_merge(m_updateList.begin(), m_updateList.begin() + updateSplit, m_updateList.end(), byId);
    std::inplace_merge(m_lateUpdateList.begin(), m_lateUpdateList.begin() + lateSplit, m_lateUpdateList.end(),
                       byId);
    for (std::size_t i = 0; i < m_updateList.size(); ++i) {
        m_updateList[i]->m_updateSlot = static_cast<std::int32_t>(i);
    }
    for (std::size_t i = 0; i < m_lateUpdateList.size(); ++i) {
        m_lateUpdateList[i]->m_lateUpdateSlot = static_cast<std::int32_t>(i);
    }
}

void World::RecomputeActive(GameObject& object) {
    Transform* parent = object.m_transform->m_parent;
    bool parentActive = parent == nullptr || parent->GetGameObject()->m_activeInHierarchy;
    bool active = parentActive && object.m_activeSelf;
    // An object whose own flag is switched under an inactive parent stays inactive, so nothing
    // below it needs a visit.
    if (active == object.m_activeInHierarchy) {
        return;
    }
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        node->m_activeInHierarchy = active;
        changed.push_back(node);
        Transform* transform = node->m_transform;
        // Pushed last to first, so children are popped in sibling order and parents precede their
        // children in the changed list.
        for (std::size_t i = transform->ChildCount(); i-- > 0;) {
            GameObject* child = transform->GetChild(i)->GetGameObject();
            // A child with its own flag off was inactive before and stays so, along with its whole
            // subtree.
            if (child->m_activeSelf) {
                stack.push_back(child);
            }
        }
    }
    ++m_hierarchyVersion;
    // The whole subtree has its new flags before these passes start, so no callback sees it half
    // switched. Routines stop before OnDisable is delivered.
    if (!active) {
        for (GameObject* node : changed) {
            for (const auto& component : node->m_components) {
                m_engine.Routines().StopAll(*component);
            }
        }
    }
    for (GameObject* node : changed) {
        // Walks the owning list itself, so OnEffectiveStateChanged must not add or remove
        // components here. The Refresh pass below uses snapshots and allows it.
        for (const auto& component : node->m_components) {
            component->OnEffectiveStateChanged();
        }
    }
    for (GameObject* node : changed) {
        for (Component* component : SnapshotComponents(*node)) {
            Refresh(*component);
        }
    }
}

void World::OnParentChanged(Transform& transform, Transform* oldParent) {
    ++m_hierarchyVersion;
    // The transform must already point at its new parent. Activity is settled first, because the
    // notifications skip inactive objects.
    RecomputeActive(*transform.GetGameObject());
    NotifyParentChanged(transform);
    NotifyChildrenChanged(oldParent);
    NotifyChildrenChanged(transform.m_parent);
}

void World::Destroy(GameObject& object) {
    if (!object.IsAlive()) {
        return;
    }
    // Ends IsAlive and stops updates, routines and invokes at once, while OnDisable and OnDestroy
    // wait for FlushDestroys.
    MarkDestroying(object);
    m_destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    // The other methods follow m_transform without a check, so the Transform has to last as long
    // as its object.
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("cannot destroy the Transform of '" + component.GetName() +
                   "'; destroy its GameObject instead");
        return;
    }
    if (!component.IsAlive()) {
        return;
    }
    MarkDestroying(component);
    m_destroyQueue.push_back(&component);
}

void World::DestroyAfter(Object& target, double delay) {
    if (!target.IsAlive()) {
        return;
    }
    // A negative delay counts as zero; even then the target waits for a later RunDelayedCalls.
    m_timedDestroys.push_back(TimedDestroy{Ref<Object>(&target), Now() + std::max(0.0, delay)});
}

void World::DestroyImmediate(GameObject& object) {
    // The callbacks run before this returns, but the memory still waits for FreeGraveyard.
    Kill(object);
}

void World::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("cannot destroy the Transform of '" + component.GetName() +
                   "'; destroy its GameObject instead");
        return;
    }
    Kill(component);
}

void World::DestroyUnkeptRoots() {
    // Copied because Kill removes roots from m_roots. One that an earlier root's callback already
    // killed is still readable, and Kill ignores it.
    std::vector<Transform*> roots = m_roots;
    for (Transform* root : roots) {
        GameObject& object = *root->GetGameObject();
        if (!object.m_keepOnLoad) {
            Kill(object);
        }
    }
}

void World::DestroyEverything() {
    for (int pass = 0; pass < kTeardownPasses && !(m_roots.empty() && m_destroyQueue.empty()); ++pass) {
        std::vector<Transform*> roots = m_roots;
        for (Transform* root : roots) {
            Kill(*root->GetGameObject());
        }
        FlushDestroys();
    }
    m_timedDestroys.clear();
}

void World::MarkDestroying(GameObject& root) {
    NodeList stack{&root};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        // A marked node is not marked twice, but its children are still visited: a living object
        // may have been added under it since.
        if (node->IsAlive()) {
            node->Object::MarkDestroying();
            for (const auto& component : node->m_components) {
                MarkDestroying(*component);
            }
        }
        Transform* transform = node->m_transform;
        for (std::size_t i = 0; i < transform->ChildCount(); ++i) {
            stack.push_back(transform->GetChild(i)->GetGameObject());
        }
    }
}

void World::MarkDestroying(Component& component) {
    if (!component.IsAlive()) {
        return;
    }
    component.Object::MarkDestroying();
    component.OnEffectiveStateChanged();
    // m_live is left as it is, so that Kill can tell later whether OnDisable is still owed.
    Silence(component);
}

void World::Silence(Component& component) {
    m_engine.Routines().StopAll(component);
    CancelAllInvokes(component);
    Unlist(component);
}

void World::DeliverOnDestroy(Component& component) {
    bool awoken = component.m_awoken;
    // Cleared before the call, so a kill started from inside OnDestroy does not deliver it again.
    // A component that never had Awake gets no OnDestroy.
    component.m_awoken = false;
    if (awoken) {
        component.OnDestroy();
    }
}

void World::Kill(GameObject& root) {
    // m_dying stops a callback of this kill from starting it again on the same object.
    if (root.IsDead() || root.m_dying) {
        return;
    }
    NodeList subtree;
    NodeList stack{&root};
    bool anyAlive = false;
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        if (node->IsDead() || node->m_dying) {
            // Below a tree whose own kill is under way: leave the marking walk to decide.
            anyAlive = true;
            continue;
        }
        node->m_dying = true;
        anyAlive = anyAlive || node->IsAlive();
        subtree.push_back(node);
        Transform* transform = node->m_transform;
        for (std::size_t i = transform->ChildCount(); i-- > 0;) {
            stack.push_back(transform->GetChild(i)->GetGameObject());
        }
    }
    // A tree queued by Destroy was marked then; only objects added under it since need marking.
    if (anyAlive) {
        MarkDestroying(root);
    }
    // OnDisable goes through the whole tree before the first OnDestroy, so no OnDestroy meets a
    // neighbour that has yet to be disabled by this kill.
    for (GameObject* node : subtree) {
        for (Component* component : SnapshotComponents(*node)) {
            if (!component->IsDead() && component->m_live) {
                Disable(*component);
            }
        }
    }
    for (GameObject* node : subtree) {
        for (Component* component : SnapshotComponents(*node)) {
            if (!component->IsDead()) {
                DeliverOnDestroy(*component);
            }
        }
    }
    // Objects parented under the dying tree by its own callbacks go with it.
    auto findLivingChild = [](const Transform& transform) -> GameObject* {
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            GameObject* child = transform.GetChild(i)->GetGameObject();
            if (!child->IsDead() && !child->m_dying) {
                return child;
            }
        }
        return nullptr;
    };
    for (GameObject* node : subtree) {
        // Kill takes the straggler out of the child list, so the search moves on. Searching afresh
        // also finds children added by the straggler's own callbacks.
        while (GameObject* straggler = findLivingChild(*node->m_transform)) {
            Kill(*straggler);
        }
    }
    // Read before the detach clears it. Only the root is unlinked; the nodes below die together
    // and keep their links.
    Transform* parent = root.m_transform->m_parent;
    DetachFromParent(*root.m_transform);
    for (GameObject* node : subtree) {
        for (const auto& component : node->m_components) {
            component->MarkDead();
        }
        node->MarkDead();
        node->m_dying = false;
        Bury(*node);
    }
    ++m_hierarchyVersion;
    NotifyChildrenChanged(parent);
}

void World::Kill(Component& component) {
    if (component.IsDead()) {
        return;
    }
    MarkDestroying(component);
    if (component.m_live) {
        Disable(component);
    }
    DeliverOnDestroy(component);
    // OnDestroy may itself have killed this component or its object, and ownership must not be
    // moved a second time.
    if (component.IsDead()) {
        return;
    }
    component.MarkDead();
    auto& components = component.m_gameObject->m_components;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    if (it != components.end()) {
        m_deadComponents.push_back(std::move(*it));
        components.erase(it);
    }
}

void World::DetachFromParent(Transform& transform) {
    // The list has to be picked while m_parent is still set.
    std::vector<Transform*>& siblings =
        transform.m_parent != nullptr ? transform.m_parent->m_children : m_roots;
    transform.m_parent = nullptr;
    // A container emptied last child first finds each at its hint, whatever else follows it in the list.
    const std::size_t hint = transform.m_siblingHint;
    // Children A, B, C have hints 0, 1, 2. Removing C, B, A hits each time; removing A first
    // shifts B to index 0, so its hint 1 misses and the search below takes over.
    if (hint < siblings.size() && siblings[hint] == &transform) {
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(hint));
        return;
    }
    auto it = std::find(siblings.rbegin(), siblings.rend(), &transform);
    if (it != siblings.rend()) {
        // The base of a reverse iterator lies one past its element, so stepping on once gives the
        // element itself.
        siblings.erase(std::next(it).base());
    }
}

// The slot is left empty for the next object: moving the last object into it would touch one more object
// (cold in memory) per death, and an unload buries tens of thousands.
void World::Bury(GameObject& object) {
    // If the object in slot 7 dies, entry 7 becomes null and 7 goes on the free list, where the
    // next CreateObject takes it. Later objects keep their slots.
    const std::int32_t slot = object.m_ownerSlot;
    m_deadObjects.push_back(std::move(m_objects[static_cast<std::size_t>(slot)]));
    m_freeSlots.push_back(slot);
    object.m_ownerSlot = -1;
}

void World::RunStartStep() {
    if (!m_startQueue.empty()) {
        // Taken out first, so a component enabled by a Start goes into the emptied queue and waits
        // for the next start step.
        std::vector<Component*> batch = std::move(m_startQueue);
        m_startQueue.clear();
        std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->Id() < b->Id(); });
        for (Component* component : batch) {
            component->m_startQueued = false;
        }
        for (Component* component : batch) {
            // A member switched off and on by an earlier Start is both here and in the new queue;
            // m_started prevents a second Start. One that is off now is queued again by Refresh
            // once enabled.
            if (!component->IsAlive() || !component->m_live || component->m_started) {
                continue;
            }
            component->m_started = true;
            component->Start();
            if (component->IsAlive() && component->m_live) {
                QueueListing(*component);
            }
        }
    }
    CommitLists();
}

void World::RunUpdate() {
    // Only CommitLists resizes the list, and RunUpdate does not lead there, so the count holds. A
    // null entry is a component unlisted since.
    std::size_t count = m_updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = m_updateList[i]) {
            component->Update();
        }
    }
}

void World::RunLateUpdate() {
    std::size_t count = m_lateUpdateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = m_lateUpdateList[i]) {
            component->LateUpdate();
        }
    }
}

void World::RunDelayedCalls() {
    // A call due at 0.5 fires when the clock reads 0.4999995, because the tolerance lifts that to
    // 0.5000005.
    double now = Now() + kTimeTolerance;
    if (!m_timedDestroys.empty()) {
        std::vector<Ref<Object>> due;
        std::erase_if(m_timedDestroys, [&](TimedDestroy& entry) {
            if (entry.Due > now) {
                return !entry.Target;
            }
            due.push_back(std::move(entry.Target));
            return true;
        });
        // Destroy waits until the list has been pruned, because it calls OnEffectiveStateChanged,
        // which could add entries through DestroyAfter.
        for (const Ref<Object>& target : due) {
            if (auto* object = dynamic_cast<GameObject*>(target.Get())) {
                Destroy(*object);
            } else if (auto* component = dynamic_cast<Component*>(target.Get())) {
                Destroy(*component);
            }
        }
    }
    if (m_invokes.empty()) {
        return;
    }
    // Holds indexes, not pointers, because a called method may schedule another invoke and make
    // the vector reallocate.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < m_invokes.size(); ++i) {
        if (m_invokes[i].Active && m_invokes[i].Due <= now) {
            due.push_back(i);
        }
    }
    // Calls due at the same time run in the order they were scheduled.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const InvokeRecord& x = m_invokes[a];
        const InvokeRecord& y = m_invokes[b];
        return x.Due != y.Due ? x.Due < y.Due : x.Sequence < y.Sequence;
    });
    for (std::size_t index : due) {
        InvokeRecord& record = m_invokes[index];
        // An earlier call in this round may have cancelled this one.
        if (!record.Active) {
            continue;
        }
        // Copied out, because the reference may dangle once the thunk schedules something.
        Component* target = record.Target;
        MethodKey key = record.Key;
        InvokeThunk thunk = record.Thunk;
        if (record.Rate > 0.0) {
            // Counted from the due time, not from now, so repeats do not drift. Due at 1.0 with
            // rate 0.1, a run at 1.35 fires once and sets 1.1; later runs catch up one call at a
            // time.
            record.Due += record.Rate;
        } else {
            // Closed before the call, so the method sees itself as no longer pending and can
            // schedule itself again.
            record.Active = false;
            --target->m_invokeCount;
        }
        thunk(target, key);
    }
    std::erase_if(m_invokes, [](const InvokeRecord& record) { return !record.Active; });
}

void World::FlushDestroys() {
    // Callbacks run by Kill may queue more targets; they form the next batch, until none are left.
    while (!m_destroyQueue.empty()) {
        std::vector<Object*> batch = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (Object* target : batch) {
            if (target->IsDead()) {
                continue;
            }
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                Kill(*object);
            } else {
                // Only the two Destroy overloads fill this queue, so what is not a GameObject is a
                // Component.
                Kill(static_cast<Component&>(*target));
            }
        }
    }
}

void World::FreeGraveyard() {
    if (m_deadObjects.empty() && m_deadComponents.empty()) {
        return;
    }
    auto notAlive = [](const Component* component) {
        return !component->IsAlive();
    };
    // Raw pointers to the dead must leave these queues before the memory goes. The update lists
    // need no pass, as marking a component has already blanked its entries.
    std::erase_if(m_startQueue, notAlive);
    std::erase_if(m_deferredInit, notAlive);
    std::erase_if(m_listQueue, [](Component* component) {
        if (component->IsAlive()) {
            return false;
        }
        component->m_listQueued = false;
        return true;
    });
    // Targets that are marked but not yet killed stay queued, since Kill still owes them their
    // callbacks.
    std::erase_if(m_destroyQueue, [](const Object* target) { return target->IsDead(); });
    std::erase_if(m_invokes, [](const InvokeRecord& record) { return !record.Active; });
    m_deadComponents.clear();
    m_deadObjects.clear();
}

void World::ScheduleInvoke(Component& target, const MethodKey& key, InvokeThunk thunk, double delay,
                           double rate) {
    if (!target.IsAlive()) {
        return;
    }
    // A rate of zero or less makes a single call. The sequence number grows with each record and
    // settles ties in RunDelayedCalls.
    m_invokes.push_back(
        InvokeRecord{&target, key, thunk, Now() + std::max(0.0, delay), rate, ++m_invokeSequence, true});
    ++target.m_invokeCount;
}

void World::CancelInvoke(Component& target, const MethodKey& key) {
    if (target.m_invokeCount == 0) {
        return;
    }
    for (InvokeRecord& record : m_invokes) {
        if (record.Active && record.Target == &target && record.Key == key) {
            record.Active = false;
            --target.m_invokeCount;
        }
    }
}

void World::CancelAllInvokes(Component& target) {
    if (target.m_invokeCount == 0) {
        return;
    }
    // Records are switched off, not erased, because RunDelayedCalls may be holding indexes into
    // this vector.
    for (InvokeRecord& record : m_invokes) {
        if (record.Active && record.Target == &target) {
            record.Active = false;
        }
    }
    target.m_invokeCount = 0;
}

bool World::IsInvoking(const Component& target, const MethodKey& key) const {
    // The count of active records lets a component without invokes skip the scan.
    if (target.m_invokeCount == 0) {
        return false;
    }
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeRecord& record) {
        return record.Active && record.Target == &target && record.Key == key;
    });
}

std::vector<Component*> World::CollectLiveComponents() {
    std::vector<Component*> result;
    // Passing false leaves out inactive subtrees, and returning false from the visitor keeps the
    // walk going to the end.
    VisitObjects(false, [&](GameObject& object) {
        for (const auto& component : object.m_components) {
            if (component->IsAlive() && component->m_live) {
                result.push_back(component.get());
            }
        }
        return false;
    });
    return result;
}

} // namespace platform::detail
