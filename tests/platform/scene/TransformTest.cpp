/*
 * Checks the scene graph's transforms: mapping between local and world space, reparenting, sibling
 * order, lookup, change tracking and observers. Each test constructs an Engine before it creates
 * objects, often through Make, which sets an object's placement relative to its parent. Computed
 * positions are compared through Near with a small tolerance, while results that must be identical
 * are compared exactly. The placement and setter tests run from tables, so a new case there is one
 * more row. CountingObserver serves both the setter test and the observer test at the end.
 */
#include "platform/scene/Transform.h"

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    // The length of the difference is compared, not each axis on its own, and a distance equal to
    // the tolerance passes. At the default, an error of 0.00009 on one axis passes, but the same
    // error on all three (about 0.00016 long) fails.
    if ((actual - expected).Magnitude() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Rows fill this by position, so the field order matters: {{0, 1, 0}, {0, 90, 0}, {2, 1, 3}} is a
// place, then degrees about x, y and z, then a scale, all relative to the parent.
struct Placement {
    Vector3 Position;
    Vector3 Euler;
    Vector3 Scale;
};

// The parent is given at creation and the local setters run afterwards, so the values are relative
// to that parent. Without one the object is a root, where local and world values agree.
Transform* Make(const std::string& name, const Placement& local, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name, parent)->GetTransform();
    t->SetLocalPosition(local.Position);
    t->SetLocalEulerAngles(local.Euler);
    t->SetLocalScale(local.Scale);
    return t;
}

struct HierarchyCase {
    const char* Name;
    Placement Parent;
    Placement Child;
    // Where the child's own origin ends up in world space. The test's grandparent starts as an
    // identity placement, so Parent and Child alone decide it.
    Vector3 ExpectedWorld;
};

class TransformHierarchyTest : public testing::TestWithParam<HierarchyCase> {};

TEST_P(TransformHierarchyTest, WorldAndLocalRoundTrip) {
    const HierarchyCase& c = GetParam();
    Engine engine;
    Transform* grand = Make("Grand", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    Transform* parent = Make("Parent", c.Parent, grand);
    Transform* child = Make("Child", c.Child, parent);

    EXPECT_TRUE(Near(child->Position(), c.ExpectedWorld));
    EXPECT_TRUE(Near(child->TransformPoint({0, 0, 0}), c.ExpectedWorld));
    EXPECT_TRUE(Near(parent->TransformPoint(c.Child.Position), c.ExpectedWorld));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(c.ExpectedWorld), c.Child.Position));

    Vector3 target{-3.0f, 4.0f, 7.5f};
    child->SetPosition(target);
    EXPECT_TRUE(Near(child->Position(), target));
    // SetPosition takes a world position but has to leave a matching local one behind. Mapping
    // that local position through the parent must give the target again.
    EXPECT_TRUE(Near(parent->TransformPoint(child->LocalPosition()), target));

    Quaternion rotation = Quaternion::Euler(10.0f, 250.0f, -30.0f);
    child->SetRotation(rotation);
    EXPECT_TRUE(child->Rotation() == rotation);
    // World rotation is parent times local, in that order, as quaternion products do not commute.
    EXPECT_TRUE(parent->Rotation() * child->LocalRotation() == rotation);

    // Both parts at once land exactly where the two separate calls do.
    Transform* twin = Make("Twin", c.Child, parent);
    twin->SetPositionAndRotation(target, rotation);
    EXPECT_EQ(twin->LocalPosition(), child->LocalPosition());
    EXPECT_TRUE(twin->LocalRotation() == child->LocalRotation());
    EXPECT_EQ(twin->Position(), child->Position());

    // The product is the identity only while no scale is zero; the table's scales are all 1 or
    // more.
    platform::Matrix4x4 product = child->LocalToWorldMatrix() * child->WorldToLocalMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], platform::Matrix4x4::Identity().m[i], 1e-4f) << "element " << i;
    }

    // Moving an ancestor moves the cached child.
    grand->SetPosition({100.0f, 0.0f, 0.0f});
    // The child's position was read before this move, so a stale cached value would still give
    // (-3, 4, 7.5). The expected result is (97, 4, 7.5).
    EXPECT_TRUE(Near(child->Position(), target + Vector3{100.0f, 0.0f, 0.0f}));
}

// Scale is applied first, then rotation, then the parent's position. In the rotated and scaled
// row, (0, 0, 1) is stretched to (0, 0, 3), turned by 90 degrees of yaw to (3, 0, 0) and moved to
// (3, 1, 0). The names become test name suffixes, so they must be unique and hold no spaces.
const HierarchyCase kHierarchyCases[] = {
    {"Translated", {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {2, 2, 3}},
    {"YawPlus90TurnsZIntoX",
     {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
     {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}},
     {1, 0, 0}},
    {"Scaled", {{1, 0, 0}, {0, 0, 0}, {2, 2, 2}}, {{1, 1, 1}, {0, 0, 0}, {1, 1, 1}}, {3, 2, 2}},
    {"RotatedAndNonUniformlyScaled",
     {{0, 1, 0}, {0, 90, 0}, {2, 1, 3}},
     {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}},
     {3, 1, 0}},
    {"Pitched", {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}}, {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}}, {0, -1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Placements, TransformHierarchyTest, testing::ValuesIn(kHierarchyCases),
                         [](const testing::TestParamInfo<HierarchyCase>& info) { return info.param.Name; });

// The parents differ in place, yaw and scale, so keeping the world placement means new local
// values. Under A the child stands at about (6.41, 0, -1.41) with yaw 75 and scale 2; under B that
// same placement is local (-1.41, -3, -6.41) with yaw 165. Both parents scale uniformly, so the
// turned child gets no shear and its scale can be kept.
TEST(TransformTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    Engine engine;
    Transform* a = Make("A", {{5, 0, 0}, {0, 45, 0}, {2, 2, 2}});
    Transform* b = Make("B", {{0, 3, 0}, {0, -90, 0}, {1, 1, 1}});
    Transform* child = Make("Child", {{1, 0, 0}, {0, 30, 0}, {1, 1, 1}}, a);
    Vector3 world = child->Position();
    Quaternion rotation = child->Rotation();
    Vector3 scale = child->LossyScale();

    child->SetParent(b, true);
    EXPECT_EQ(child->Parent(), b);
    EXPECT_TRUE(Near(child->Position(), world));
    EXPECT_TRUE(child->Rotation() == rotation);
    EXPECT_TRUE(Near(child->LossyScale(), scale));

    child->SetParent(nullptr, true);
    EXPECT_TRUE(Near(child->LocalPosition(), world));
    EXPECT_TRUE(Near(child->LocalScale(), scale));

    Vector3 local = child->LocalPosition();
    // With false the local numbers stay and the world placement follows A: the local position is
    // now doubled, turned by 45 degrees and moved by (5, 0, 0).
    child->SetParent(a, false);
    EXPECT_TRUE(Near(child->LocalPosition(), local));
    EXPECT_TRUE(Near(child->Position(), a->TransformPoint(local)));
}

TEST(TransformTest, ReparentingTakesAnObjectOutOfItsSiblingListWhereverItStandsAndAppendsItToTheNewOne) {
    Engine engine;
    const auto names = [](const std::vector<Transform*>& list) {
        std::string text;
        for (const Transform* t : list) {
            text += t->GetName();
        }
        return text;
    };
    const auto children = [](const Transform* parent) {
        std::vector<Transform*> list;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            list.push_back(parent->GetChild(i));
        }
        return list;
    };
    std::vector<Transform*>& roots = engine.World().Roots();
    // The count is copied when the lambda is made, ahead of the first Make, so skipping that many
    // entries leaves the roots this test adds. The list itself is held by reference and is read as
    // it stands at each call.
    const auto ourRoots = [&, before = roots.size()] {
        return names({roots.begin() + static_cast<std::ptrdiff_t>(before), roots.end()});
    };
    const Placement still{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    Transform* p = Make("P", still);
    Transform* a = Make("a", still);
    Transform* b = Make("b", still);
    Transform* c = Make("c", still);
    Transform* d = Make("d", still);
    Transform* q = Make("Q", still);
    // Roots out of the middle, the back and the front.
    a->SetParent(p);
    b->SetParent(p);
    c->SetParent(p);
    q->SetParent(d);
    p->SetParent(d);
    // The roots went from PabcdQ to PdQ as a, b and c left, then to Pd without Q, then to d
    // without P.
    EXPECT_EQ(ourRoots(), "d");
    EXPECT_EQ(names(children(p)), "abc");
    EXPECT_EQ(names(children(d)), "QP");
    // Children out of the middle, the front and the back.
    b->SetParent(q);
    a->SetParent(nullptr);
    c->SetParent(q);
    // P's list went from abc to ac, to c, to nothing. The freed a joins the roots behind d, and Q
    // holds b and c in order of arrival.
    EXPECT_EQ(ourRoots(), "da");
    EXPECT_EQ(names(children(p)), "");
    EXPECT_EQ(names(children(q)), "bc");
}

// A child leaves its parent's list from wherever it stands, however its siblings were moved or went before
// it.
TEST(TransformTest, DestroyedObjectsLeaveTheirSiblingListsWhereverTheyStand) {
    Engine engine;
    const auto names = [](const Transform* parent) {
        std::string text;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            text += parent->GetChild(i)->GetName();
        }
        return text;
    };
    Transform* p = GameObject::Create("P")->GetTransform();
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        made.push_back(GameObject::Create(name, p));
    }
    // The vector keeps creation order whatever the sibling order becomes, so 'c' - 'a' = 2 still
    // finds c after moves. Entries are not cleared on destruction, so a destroyed letter must not
    // be used again.
    const auto child = [&](char name) {
        return made[static_cast<std::size_t>(name - 'a')];
    };
    child('g')->GetTransform()->SetAsFirstSibling();
    child('b')->GetTransform()->SetSiblingIndex(5);
    // The index counts with the moved child already taken out: gabcdefh without b is gacdefh, and
    // inserting at 5 gives gacdebfh.
    EXPECT_EQ(names(p), "gacdebfh");
    // Queued in one frame: the back, the middle, the front, a moved one and one next to another that went.
    for (char name : {'h', 'd', 'g', 'b', 'e'}) {
        platform::Destroy(child(name));
    }
    engine.RunFrame();
    EXPECT_EQ(names(p), "acf");
    Transform* other = GameObject::Create("Q")->GetTransform();
    child('a')->GetTransform()->SetParent(other);
    GameObject* late = GameObject::Create("i", p);
    platform::DestroyImmediate(child('c'));
    // With a moved to Q and i appended, the list was cfi; c goes at once, with no frame in
    // between.
    EXPECT_EQ(names(p), "fi");
    platform::DestroyImmediate(late);
    platform::DestroyImmediate(child('a'));
    EXPECT_EQ(names(p), "f");
    EXPECT_EQ(names(other), "");
    // Roots too: the first of three goes, then the last.
    Transform* r = GameObject::Create("R")->GetTransform();
    platform::DestroyImmediate(p->GetGameObject());
    platform::DestroyImmediate(r->GetGameObject());
    const std::vector<Transform*>& roots = engine.World().Roots();
    // Q stood between P and R and must still be listed once after both are gone. The pointer r is
    // compared by value and not followed, as its object no longer exists.
    EXPECT_EQ(std::count(roots.begin(), roots.end(), other), 1);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), r), 0);
}

TEST(TransformTest, ParentCannotBeInsideItsOwnSubtree) {
    Engine engine;
    platform::LogCapture log;
    Transform* root = Make("Root", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    Transform* child = Make("Child", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, root);
    // Either call would close a loop that a walk up the parents could never leave. Each must be
    // refused with one logged error and leave both links as they were.
    root->SetParent(child);
    root->SetParent(root);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

TEST(TransformTest, ChildrenKeepOrderAndAreFoundByNameOrPath) {
    Engine engine;
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* a = GameObject::Create("A", root)->GetTransform();
    Transform* b = GameObject::Create("B", root)->GetTransform();
    Transform* c = GameObject::Create("C", root)->GetTransform();
    Transform* deep = GameObject::Create("Deep", b)->GetTransform();

    EXPECT_EQ(root->ChildCount(), 3u);
    EXPECT_EQ(root->GetChild(1), b);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    // An index past the end is clamped to the last place, so the order goes from CBA to CAB with B
    // at 2.
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->GetSiblingIndex(), 2);

    // Find looks among direct children, and a slash steps down one level. A name missing at its
    // level gives null.
    EXPECT_EQ(root->Find("B"), b);
    EXPECT_EQ(root->Find("B/Deep"), deep);
    EXPECT_EQ(root->Find("Deep"), nullptr) << "only direct children without a path";
    EXPECT_EQ(root->Find("B/Missing"), nullptr);
    EXPECT_EQ(deep->Root(), root);
    EXPECT_TRUE(deep->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(deep));

    Transform* second = GameObject::Create("Second")->GetTransform();
    EXPECT_EQ(second->GetSiblingIndex(), root->GetSiblingIndex() + 1);
}

TEST(TransformTest, DirectionsAndLookAt) {
    Engine engine;
    // The scale of 2 tells the calls below apart: a direction ignores it and stays (1, 0, 0),
    // while a vector is stretched to (2, 0, 0).
    Transform* t = Make("T", {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}});
    t->LookAt(Vector3{5, 0, 0});
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
    EXPECT_NEAR(t->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(Near(t->TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(t->TransformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(Near(t->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));

    t->SetEulerAngles({0, -90, 0});
    EXPECT_NEAR(t->EulerAngles().y, 270.0f, 1e-3f);
    EXPECT_TRUE(Near(t->Right(), {0, 0, 1}));

    t->SetRotation(Quaternion::Identity());
    // Without a space argument, Translate follows the object's own axes in unscaled units. The
    // first step reaches (0, 0, 1); after the turn forward is +X, so the second reaches (1, 0, 1).
    // The step in world space ignores the turn.
    t->Translate({0, 0, 1});
    t->Rotate({0, 90, 0});
    t->Translate({0, 0, 1});
    EXPECT_TRUE(Near(t->Position(), {1, 0, 1}));
    t->Translate({0, 0, 1}, platform::Space::World);
    EXPECT_TRUE(Near(t->Position(), {1, 0, 2}));

    t->SetPosition({1, 0, 0});
    t->SetRotation(Quaternion::Identity());
    // Both place and rotation turn about the pivot: (1, 0, 0) swings to (0, 0, -1), and the object
    // then faces +X.
    t->RotateAround({0, 0, 0}, Vector3::Up(), 90.0f);
    EXPECT_TRUE(Near(t->Position(), {0, 0, -1}));
    EXPECT_TRUE(Near(t->Forward(), {1, 0, 0}));
}

TEST(TransformTest, ChangeTrackingReachesEveryDescendant) {
    Engine engine;
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* child = GameObject::Create("Child", root)->GetTransform();
    Transform* leaf = GameObject::Create("Leaf", child)->GetTransform();

    std::uint64_t leafVersion = leaf->ChangeVersion();
    root->SetPosition({1, 0, 0});
    root->SetPosition({2, 0, 0});
    EXPECT_GT(leaf->ChangeVersion(), leafVersion);

    // The child stays dirty from the first move while the leaf is observed; the second move must still reach
    // it.
    root->SetPosition({3, 0, 0});
    leafVersion = leaf->ChangeVersion();
    root->SetPosition({4, 0, 0});
    EXPECT_GT(leaf->ChangeVersion(), leafVersion);
    EXPECT_TRUE(Near(leaf->Position(), {4, 0, 0}));

    leaf->SetHasChanged(false);
    child->SetHasChanged(false);
    root->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(child->HasChanged());
    EXPECT_TRUE(leaf->HasChanged());

    leaf->SetHasChanged(false);
    std::uint64_t hierarchy = engine.HierarchyVersion();
    // Detaching still counts as a change for the leaf below, though its world position stays.
    // Keeping the local placement instead would put the leaf at the origin, so (4, 0, 0) shows
    // that SetParent with one argument keeps the world one.
    child->SetParent(nullptr);
    EXPECT_TRUE(leaf->HasChanged());
    EXPECT_GT(engine.HierarchyVersion(), hierarchy);
    EXPECT_TRUE(Near(leaf->Position(), {4, 0, 0}));
}

// Each setter with the value the transform already holds, and with another one.
struct SetterCase {
    const char* Name;
    void (*Same)(Transform&);
    void (*Different)(Transform&);
};

const SetterCase kSetterCases[] = {
    {"SetLocalPosition", [](Transform& t) { t.SetLocalPosition(t.LocalPosition()); },
     [](Transform& t) {
         // The root's z is 2, where neighbouring floats lie about 2.4e-7 apart, so adding 1e-6
         // gives a different value. A comparison with a looser tolerance would miss it.
         t.SetLocalPosition(t.LocalPosition() + Vector3{0, 0, 1e-6f});
     }},
    {"SetPosition", [](Transform& t) { t.SetPosition(t.Position()); },
     [](Transform& t) {
         t.SetPosition(t.Position() + Vector3{1, 0, 0});
     }},
    {"SetLocalRotation", [](Transform& t) { t.SetLocalRotation(t.LocalRotation()); },
     [](Transform& t) {
         t.SetLocalRotation(Quaternion::Euler({0, 31, 0}));
     }},
    {"SetRotation", [](Transform& t) { t.SetRotation(t.Rotation()); },
     [](Transform& t) {
         t.SetRotation(Quaternion::Euler({10, 0, 0}));
     }},
    {"SetLocalPositionAndRotation",
     [](Transform& t) { t.SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation()); },
     [](Transform& t) {
         // Here just the rotation differs, and in the world pair below just the position, so a
         // combined setter must compare both parts.
         t.SetLocalPositionAndRotation(t.LocalPosition(), Quaternion::Euler({0, 0, 5}));
     }},
    {"SetPositionAndRotation", [](Transform& t) { t.SetPositionAndRotation(t.Position(), t.Rotation()); },
     [](Transform& t) {
         t.SetPositionAndRotation(t.Position() + Vector3{0, 2, 0}, t.Rotation());
     }},
    {"SetLocalScale", [](Transform& t) { t.SetLocalScale(t.LocalScale()); },
     [](Transform& t) {
         t.SetLocalScale({1, 1, 1.5f});
     }},
};

class CountingObserver : public platform::TransformObserver {
public:
    void OnTransformChanged() override { ++Calls; }
    int Calls = 0;
};

// An unchanged value must leave the transform, its subtree and every watcher of either as they were (the
// draw caches trust them); any change, however small, must still reach the children.
TEST(TransformTest, SetterWithTheHeldValueChangesNothingAndAnyOtherValueReachesTheChildren) {
    for (const SetterCase& setter : kSetterCases) {
        SCOPED_TRACE(setter.Name);
        Engine engine;
        Transform* root = GameObject::Create("Root")->GetTransform();
        root->SetLocalPositionAndRotation({3, 1, 2}, Quaternion::Euler({0, 40, 0}));
        Transform* child = GameObject::Create("Child", root)->GetTransform();
        child->SetLocalPosition({1, 0, 0});
        // On a root the world setters round-trip exactly.
        CountingObserver watcher;
        watcher.Observe(child);
        (void)child->Position();
        // Building the scene may have raised the flags. They are lowered here so that one found
        // raised later comes from the setter under test.
        root->SetHasChanged(false);
        child->SetHasChanged(false);
        const std::uint64_t rootVersion = root->ChangeVersion();
        const std::uint64_t childVersion = child->ChangeVersion();

        setter.Same(*root);
        EXPECT_FALSE(root->HasChanged());
        EXPECT_FALSE(child->HasChanged());
        EXPECT_EQ(root->ChangeVersion(), rootVersion);
        EXPECT_EQ(child->ChangeVersion(), childVersion);
        EXPECT_EQ(watcher.Calls, 0);

        setter.Different(*root);
        EXPECT_TRUE(root->HasChanged());
        EXPECT_TRUE(child->HasChanged());
        EXPECT_GT(child->ChangeVersion(), childVersion);
        // Exactly one call, also for the setters that write a position and a rotation together.
        EXPECT_EQ(watcher.Calls, 1);
    }
}

TEST(TransformTest, ParentChangeReachesComponentsAndActivity) {
    struct Watcher : platform::Component {
        int ParentChanges = 0;
        int ChildrenChanges = 0;
        void OnTransformParentChanged() override { ++ParentChanges; }
        void OnTransformChildrenChanged() override { ++ChildrenChanges; }
    };
    Engine engine;
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* holder = GameObject::Create("Holder");
    auto* holderWatch = holder->AddComponent<Watcher>();
    GameObject* moving = GameObject::Create("Moving");
    auto* watch = moving->AddComponent<Watcher>();

    moving->GetTransform()->SetParent(holder->GetTransform());
    EXPECT_EQ(watch->ParentChanges, 1);
    EXPECT_EQ(holderWatch->ChildrenChanges, 1);

    // The old parent is told of its loss, which makes its count 2. The moved object turns inactive
    // through its new parent but keeps its own flag, so activating that parent is enough to bring
    // it back.
    moving->GetTransform()->SetParent(hidden->GetTransform());
    EXPECT_FALSE(moving->ActiveInHierarchy());
    EXPECT_TRUE(moving->ActiveSelf());
    EXPECT_EQ(holderWatch->ChildrenChanges, 2);
    hidden->SetActive(true);
    EXPECT_TRUE(moving->ActiveInHierarchy());
}

} // namespace

TEST(TransformObserverTest, ToldOfOwnAndAncestorMovesUntilEitherSideGoes) {
    Engine engine;
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* leaf = GameObject::Create("Leaf", root)->GetTransform();
    // Held by a unique_ptr so that the test can end the observer's life while the transform lives
    // on.
    auto observer = std::make_unique<CountingObserver>();
    observer->Observe(leaf);
    (void)leaf->ChangeVersion();

    root->SetPosition({1, 0, 0});
    EXPECT_EQ(observer->Calls, 1) << "an ancestor's move";
    (void)leaf->Position();
    leaf->SetLocalScale({2, 2, 2});
    EXPECT_EQ(observer->Calls, 2) << "its own change";

    auto second = std::make_unique<CountingObserver>();
    second->Observe(leaf);
    observer.reset();
    (void)leaf->Position();
    root->SetPosition({2, 0, 0});
    // The second observer joined after the first two changes, so this move is its first call.
    EXPECT_EQ(second->Calls, 1) << "a destroyed observer is no longer told";

    platform::DestroyImmediate(leaf->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(second->Observed(), nullptr) << "a destroyed transform lets its observers go";
}
