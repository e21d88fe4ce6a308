/*
 * Checks how Instantiate builds objects from registered factories and copies live ones, and when
 * their callbacks run. BuildCar makes a car with two wheels and writes "factory done"; Car then
 * writes "Car.Awake" to the same journal, so the order of the lines shows that waking waits for
 * the finished tree. Further tests cover remapped references, components that cannot be copied,
 * and ConstructionScope.
 */
#include "Probe.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Instantiate;
using platform::Quaternion;
using platform::Ref;
using platform::TemplateLibrary;
using platform::Vector3;
using scene_test::Journal;
using scene_test::Probe;

// Copyable gives the component the clone that copying needs; Probe derives straight from Component
// and is left out of copies.
struct Wheel : platform::Copyable<Wheel> {
    float Radius = 0.5f;
};

// Awake looks at the finished tree: the template's children exist by then.
struct Car : platform::Copyable<Car> {
    int Speed = 3;
    Ref<Wheel> FrontWheel;
    std::size_t WheelsSeenInAwake = 0;
    Journal* Log = nullptr;

    // Passing true also counts wheels on inactive objects, so a copy with Back switched off still
    // sees 2.
    void Awake() override {
        WheelsSeenInAwake = GetComponentsInChildren<Wheel>(true).size();
        if (Log != nullptr) {
            Log->Add("Car.Awake");
        }
    }
    // After the fields are copied, FrontWheel still points to the original's wheel; this replaces
    // it with that wheel's counterpart in the copy.
    void RemapReferences(const platform::ObjectRemap& remap) override { FrontWheel = remap.Map(FrontWheel); }
};

// Counts parent changes it hears about; Instantiate re-parents the root before Awake, which must stay silent.
struct ParentWatcher : platform::Component {
    int ChangesBeforeAwake = 0;
    bool Awoken = false;
    void Awake() override { Awoken = true; }
    void OnTransformParentChanged() override { ChangesBeforeAwake += Awoken ? 0 : 1; }
};

GameObject* BuildCar(Journal* journal, bool active) {
    GameObject* root = GameObject::Create("Car");
    // Switched off before any component is added, so Car cannot wake during the build.
    if (!active) {
        root->SetActive(false);
    }
    root->GetTransform()->SetLocalPosition({1, 0, 0});
    root->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    auto* car = root->AddComponent<Car>();
    car->Log = journal;
    root->AddComponent<ParentWatcher>();
    for (const char* name : {"Front", "Back"}) {
        GameObject* wheel = GameObject::Create(name, root->GetTransform());
        // Front sits at z = 1 and Back at z = -1. Only Front is linked to the car, which gives the
        // copy test one reference to follow.
        wheel->GetTransform()->SetLocalPosition({0, 0, name[0] == 'F' ? 1.0f : -1.0f});
        auto* component = wheel->AddComponent<Wheel>();
        if (name[0] == 'F') {
            car->FrontWheel = component;
        }
    }
    if (journal != nullptr) {
        journal->Add("factory done");
    }
    return root;
}

class TemplateTest : public testing::Test {
protected:
    void SetUp() override {
        TemplateLibrary::Register("Car", [this] { return BuildCar(&m_journal, true); });
        TemplateLibrary::Register("ParkedCar", [this] { return BuildCar(&m_journal, false); });
        m_parent = GameObject::Create("Parking")->GetTransform();
        m_parent->SetPosition({10, 0, 0});
    }

    // Declared before the engine so that cars can write to it for as long as the engine lives.
    Journal m_journal;
    Engine m_engine;
    platform::Transform* m_parent = nullptr;
};

TEST_F(TemplateTest, InstantiateKeepsTheLocalPlacementAndAwakesTheFinishedTree) {
    GameObject* car = Instantiate("Car", m_parent);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetTransform()->Parent(), m_parent);
    EXPECT_EQ(car->GetTransform()->LocalPosition(), (Vector3{1, 0, 0}));
    // The unrotated parent's 10 plus the car's own 1.
    EXPECT_EQ(car->GetTransform()->Position(), (Vector3{11, 0, 0}));
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"factory done", "Car.Awake"}));
    EXPECT_EQ(car->GetComponent<Car>()->WheelsSeenInAwake, 2u);
    EXPECT_EQ(car->GetComponent<ParentWatcher>()->ChangesBeforeAwake, 0);

    // An explicit position and rotation are taken in world space: the car ends at x = 0, not 10,
    // although its parent stands at 10.
    GameObject* placed = Instantiate("Car", Vector3{0, 0, 5}, Quaternion::Euler(0, 180, 0), m_parent);
    EXPECT_EQ(placed->GetTransform()->Position(), (Vector3{0, 0, 5}));
    EXPECT_TRUE(placed->GetTransform()->Rotation() == Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(placed->GetTransform()->Parent(), m_parent);
}

TEST_F(TemplateTest, InactiveTemplateAwakesOnFirstActivation) {
    GameObject* car = Instantiate("ParkedCar", m_parent);
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"factory done"}));
    // A frame alone does not wake the car; its first activation does.
    m_engine.RunFrame();
    car->SetActive(true);
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"factory done", "Car.Awake"}));
    // Switching off and on again adds no second "Car.Awake", so the journal stays at two lines.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_EQ(m_journal.Lines.size(), 2u);
}

TEST_F(TemplateTest, TemplateRegistryReportsUnknownNames) {
    platform::LogCapture log;
    EXPECT_EQ(Instantiate("Bus", m_parent), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Instantiate: no object template named 'Bus'"));
    EXPECT_TRUE(TemplateLibrary::Has("Car"));
    EXPECT_EQ(TemplateLibrary::Names(), (std::vector<std::string>{"Car", "ParkedCar"}));
    TemplateLibrary::Remove("Car");
    EXPECT_FALSE(TemplateLibrary::Has("Car"));
}

TEST_F(TemplateTest, CopyOfALiveTreeSitsBesideTheOriginalWithRemappedReferences) {
    GameObject* original = Instantiate("Car", m_parent);
    // Changed on the live object, so the copy must follow its present state and not the template.
    original->GetComponent<Car>()->Speed = 9;
    original->GetTransform()->Find("Back")->GetGameObject()->SetActive(false);
    original->SetLayer(4);
    original->SetTag("Vehicle");
    // Drops the lines from building the original, so that only the copy's own Awake can appear
    // below.
    m_journal.Clear();

    // With no parent given, the copy goes under the original's parent, right after the original.
    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->GetTransform()->Parent(), m_parent);
    EXPECT_EQ(copy->GetTransform()->GetSiblingIndex(), original->GetTransform()->GetSiblingIndex() + 1);
    EXPECT_EQ(copy->GetTransform()->Position(), original->GetTransform()->Position());
    EXPECT_EQ(copy->GetLayer(), 4);
    EXPECT_TRUE(copy->CompareTag("Vehicle"));

    auto* car = copy->GetComponent<Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Speed, 9);
    ASSERT_TRUE(car->FrontWheel);
    EXPECT_EQ(car->FrontWheel->GetGameObject()->GetTransform()->Parent(), copy->GetTransform())
        << "references inside the copied tree point into the copy";
    EXPECT_EQ(car->WheelsSeenInAwake, 2u);
    EXPECT_FALSE(copy->GetTransform()->Find("Back")->GetGameObject()->ActiveSelf());
    // Log is copied with the other fields, so the copy's Awake writes to the same journal.
    EXPECT_EQ(m_journal.Lines, (std::vector<std::string>{"Car.Awake"}));

    // Given a component, Instantiate copies the object it sits on and returns the copy's
    // component. The local position, z = 1, is kept under the new parent.
    Wheel* wheel = Instantiate(
        original->GetTransform()->Find("Front")->GetGameObject()->GetComponent<Wheel>(), m_parent);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetTransform()->Parent(), m_parent);
    EXPECT_EQ(wheel->GetTransform()->LocalPosition(), (Vector3{0, 0, 1}));
}

TEST_F(TemplateTest, ComponentsWithoutCloneAreLeftOutWithAWarning) {
    GameObject* original = GameObject::Create("Probe host");
    original->AddComponent<Probe>(m_journal, "P");
    original->AddComponent<Wheel>();
    platform::LogCapture log;
    // A component that cannot be cloned does not make the whole copy fail: the Wheel still
    // arrives.
    GameObject* copy = Instantiate(original, nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>(), nullptr);
    EXPECT_NE(copy->GetComponent<Wheel>(), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Instantiate: a component of 'Probe host' cannot be copied and was left out"));
}

TEST_F(TemplateTest, ConstructionScopeDefersCallbacksToItsEnd) {
    Journal& journal = m_journal;
    Probe* probe = nullptr;
    {
        // Without the scope, Awake and OnEnable would run inside AddComponent, before "fields
        // set". They run when the scope is destroyed at the closing brace.
        platform::ConstructionScope scope;
        probe = GameObject::Create("Built")->AddComponent<Probe>(journal, "B");
        journal.Add("fields set");
    }
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"fields set", "B.Awake", "B.OnEnable"}));
    m_engine.RunFrame();
    EXPECT_EQ(probe->Updates, 1);
}

} // namespace
