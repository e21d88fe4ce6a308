/*
 * Checks when Ref handles turn null as their targets go away, through Destroy, DestroyImmediate
 * and the end of the engine. MakeTree builds a small object tree and returns handles to it, which
 * AllNull and NoneNull test together. Journals are declared before the engine, because probes
 * destroyed with the engine still write to them.
 */
#include "platform/scene/Ref.h"

#include "Probe.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Ref;
using scene_test::Journal;
using scene_test::Probe;

// Component and AsBase point to the same probe, one through its own type and one through the base
// class.
struct Handles {
    Ref<GameObject> Object;
    Ref<GameObject> Child;
    Ref<Probe> Component;
    Ref<platform::Component> AsBase;
};

Handles MakeTree(Journal& journal) {
    GameObject* object = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", object->GetTransform());
    Probe* probe = child->AddComponent<Probe>(journal, "P");
    return {object, child, probe, Ref<platform::Component>(probe)};
}

bool AllNull(const Handles& h) {
    return !h.Object && !h.Child && !h.Component && !h.AsBase;
}
// Not the opposite of AllNull: when only some handles are null, both return false.
bool NoneNull(const Handles& h) {
    return h.Object && h.Child && h.Component && h.AsBase;
}

TEST(RefTest, DeferredDestroyTurnsHandlesNullAtTheFlush) {
    Journal journal;
    Engine engine;
    Handles handles = MakeTree(journal);
    Ref<Probe> copy = handles.Component;

    // Only the root is named here; its child and the child's probe go with it at the flush.
    platform::Destroy(handles.Object.Get());
    EXPECT_TRUE(NoneNull(handles)) << "handles stay readable until the end of the frame";
    EXPECT_TRUE(handles.Object->IsDestroying());

    engine.RunFrame();
    EXPECT_TRUE(AllNull(handles));
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.Get(), nullptr);
}

TEST(RefTest, DestroyImmediateTurnsHandlesNullAtOnce) {
    Journal journal;
    Engine engine;
    Handles handles = MakeTree(journal);
    // Kept raw because the handle returns null after the next call.
    GameObject* raw = handles.Object.Get();

    platform::DestroyImmediate(raw);
    EXPECT_TRUE(AllNull(handles));
    EXPECT_TRUE(raw->IsDead()) << "the memory stays readable until the frame ends";
    // No Start appears because no frame has run.
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.OnDisable", "P.OnDestroy"}));
}

TEST(RefTest, DestroyingAComponentLeavesItsObject) {
    Journal journal;
    Engine engine;
    Handles handles = MakeTree(journal);

    platform::DestroyImmediate(handles.Component.Get());
    EXPECT_FALSE(handles.Component);
    EXPECT_TRUE(handles.Child);
    EXPECT_EQ(handles.Child->GetComponent<Probe>(), nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(handles.Child->ComponentCount(), 1u);
}

TEST(RefTest, ComparesByTargetAndOutlivesTheEngine) {
    // Declared outside the block so that it can still be tested after the engine is gone.
    Ref<GameObject> survivor;
    {
        Engine engine;
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        Ref<GameObject> first(a);
        Ref<GameObject> again(a);
        EXPECT_TRUE(first == again);
        EXPECT_FALSE(first == Ref<GameObject>(b));
        EXPECT_TRUE(first == a);
        EXPECT_TRUE(Ref<GameObject>() == nullptr);
        survivor = first;
        // No frame ends between here and the next line, so b may still be passed to Ref although
        // its object is dead.
        platform::DestroyImmediate(b);
        EXPECT_TRUE(Ref<GameObject>(b) == nullptr) << "a handle made from a dead object is null";
    }
    EXPECT_FALSE(survivor) << "the engine destroys every object it owns";
}

struct DeclaredLater;
// A handle member of a type that is only declared so far must compile.
struct HoldsForwardRef {
    Ref<DeclaredLater> Target;
};
struct DeclaredLater : platform::Component {};

TEST(RefTest, WorksWithTypesCompletedLaterAndConstTargets) {
    Engine engine;
    HoldsForwardRef holder;
    auto* later = GameObject::Create("Later")->AddComponent<DeclaredLater>();
    holder.Target = later;
    Ref<const DeclaredLater> readOnly(later);
    EXPECT_EQ(holder.Target.Get(), later);
    EXPECT_EQ(readOnly.Get(), later);
    platform::DestroyImmediate(later);
    EXPECT_FALSE(readOnly);
}

TEST(RefTest, TransformHandleFollowsItsObject) {
    Engine engine;
    GameObject* object = GameObject::Create("A");
    Ref<platform::Transform> transform(object->GetTransform());
    // The Transform is destroyed with its object and not before, so its handle lasts until the
    // same flush.
    platform::Destroy(object);
    EXPECT_TRUE(transform);
    engine.RunFrame();
    EXPECT_FALSE(transform);
}

} // namespace
