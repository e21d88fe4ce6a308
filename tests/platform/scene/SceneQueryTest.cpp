/*
 * Checks which objects and components the lookups return, and how layers and scene loading behave.
 * The fixture builds a tree of five objects with one branch switched off and gives each marker its
 * own number, so an expected list fixes both the components found and their order. The layer and
 * scene tests create engines of their own.
 */
#include "Probe.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Engine;
using platform::GameObject;
using platform::LayerMask;
using platform::SceneManager;
using scene_test::Journal;
using scene_test::Probe;

struct Marker : platform::Component {
    int Tag = 0;
};
// Lookups for Marker find it as well, because they match derived types.
struct SpecialMarker : Marker {};

// Root(Marker 1) -> Active(Marker 2) -> Leaf(Special 3); Root -> Hidden(inactive, Marker 4) -> Deep(Marker 5)
class SceneQueryTest : public testing::Test {
protected:
    // Hidden is switched off last. Deep stays switched on itself and is inactive only through its
    // parent, which the lookups must notice.
    void SetUp() override {
        m_root = Add("Root", nullptr, 1);
        m_active = Add("Active", m_root, 2);
        m_leaf = GameObject::Create("Leaf", m_active->GetTransform());
        m_leaf->AddComponent<SpecialMarker>()->Tag = 3;
        m_hidden = Add("Hidden", m_root, 4);
        m_deep = Add("Deep", m_hidden, 5);
        m_hidden->SetActive(false);
    }

    GameObject* Add(const char* name, GameObject* parent, int tag) {
        GameObject* object = GameObject::Create(name, parent != nullptr ? parent->GetTransform() : nullptr);
        object->AddComponent<Marker>()->Tag = tag;
        return object;
    }

    static std::vector<int> Tags(const std::vector<Marker*>& markers) {
        std::vector<int> tags;
        for (const Marker* marker : markers) {
            tags.push_back(marker->Tag);
        }
        return tags;
    }

    Engine m_engine;
    GameObject* m_root = nullptr;
    GameObject* m_active = nullptr;
    GameObject* m_leaf = nullptr;
    GameObject* m_hidden = nullptr;
    GameObject* m_deep = nullptr;
};

TEST_F(SceneQueryTest, ComponentLookupsRespectActivityAndType) {
    EXPECT_EQ(Tags(m_root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3}));
    // The order is depth-first with parents before children; going level by level would give 1, 2,
    // 4, 3, 5.
    EXPECT_EQ(Tags(m_root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_root->GetComponentInChildren<SpecialMarker>()->Tag, 3);
    // Hidden itself is inactive, so even the marker on the starting object does not count.
    EXPECT_EQ(m_hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(m_hidden->GetComponentInChildren<Marker>(true)->Tag, 4);
    EXPECT_EQ(m_leaf->GetComponentInParent<Marker>()->Tag, 3) << "the object itself comes first";
    EXPECT_EQ(m_deep->GetComponentInParent<Marker>()->Tag, 1) << "inactive objects on the way up are skipped";
    EXPECT_EQ(m_deep->GetComponentInParent<Marker>(true)->Tag, 5);
    EXPECT_EQ(m_leaf->GetComponent<platform::Transform>(), m_leaf->GetTransform());
    EXPECT_EQ(m_leaf->GetComponents<Marker>().size(), 1u);

    EXPECT_EQ(platform::FindObjectOfType<SpecialMarker>()->Tag, 3);
    EXPECT_EQ(Tags(platform::FindObjectsOfType<Marker>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tags(platform::FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));

    // The destroy is deferred and no frame runs here, so the component still exists; lookups leave
    // it out from the moment of this call.
    platform::Destroy(m_leaf->GetComponent<SpecialMarker>());
    EXPECT_EQ(platform::FindObjectOfType<SpecialMarker>(), nullptr)
        << "a component being destroyed is skipped";
    // The SpecialMarker was Leaf's only Marker.
    EXPECT_EQ(m_leaf->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneQueryTest, FindLooksForActiveObjectsByNameOrPath) {
    EXPECT_EQ(GameObject::Find("Active"), m_active);
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    // Without a leading slash a path may start below the roots, as Active does here.
    EXPECT_EQ(GameObject::Find("Active/Leaf"), m_leaf);
    EXPECT_EQ(GameObject::Find("/Root/Active"), m_active);
    EXPECT_EQ(GameObject::Find("/Active"), nullptr) << "a leading slash starts at the roots";
    EXPECT_EQ(GameObject::Find("Root/Hidden"), nullptr);
    m_leaf->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), m_leaf);
    // Of the five objects, Hidden and Deep are inactive and Leaf now has another tag, which leaves
    // Root and Active.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
}

TEST(LayerMaskTest, NamesAndMasks) {
    Engine engine;
    platform::LogCapture log;
    LayerMask::SetLayerName(8, "Buildings");
    LayerMask::SetLayerName(9, "Roads");
    struct Case {
        const char* Name;
        int Layer;
    };
    for (const Case& c : {Case{"Default", 0}, Case{"UI", 5}, Case{"Buildings", 8}, Case{"Roads", 9},
                          Case{"Nope", -1}, Case{"", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.Name), c.Layer) << c.Name;
        if (c.Layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.Layer), c.Name);
        }
    }
    // An unknown name adds no bit: 256 | 512 = 768.
    EXPECT_EQ(LayerMask::GetMask("Buildings", "Roads", "Nope"), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask mask = LayerMask::GetMask("UI");
    EXPECT_TRUE(mask.Contains(5));
    EXPECT_FALSE(mask.Contains(8));

    GameObject* object = GameObject::Create("O");
    // Layer 32 has no bit in a 32-bit mask, so the call is refused with an error and the object
    // keeps layer 0.
    object->SetLayer(32);
    EXPECT_EQ(object->GetLayer(), 0);
    LayerMask::SetLayerName(32, "Overflow");
    // One error comes from SetLayer and one from SetLayerName; the unknown names and the number 40
    // above logged none.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);

    // The static functions work on the newest engine, although the first one still exists.
    Engine fresh;
    EXPECT_EQ(LayerMask::NameToLayer("Buildings"), -1) << "layer names belong to their engine";
}

TEST(SceneManagerTest, LoadingReplacesTheSceneExceptKeptObjects) {
    Journal journal;
    Engine engine;
    SceneManager::RegisterScene("Title", [&journal] {
        Probe* probe = GameObject::Create("TitleRoot")->AddComponent<Probe>(journal, "title");
        GameObject::Create("TitleChild", probe->GetTransform());
        journal.Add("title assembled");
    });
    SceneManager::RegisterScene(
        "City", [&journal] { GameObject::Create("CityRoot")->AddComponent<Probe>(journal, "city"); });

    EXPECT_TRUE(SceneManager::LoadScene("Title"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"title assembled", "title.Awake", "title.OnEnable"}))
        << "the scene's objects wake once the scene is assembled";
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* keptChild = GameObject::Create("KeptChild", keeper->GetTransform());
    // Marking a child keeps the whole tree under its root, so Keeper is kept too.
    platform::DontDestroyOnLoad(keptChild);
    EXPECT_TRUE(keeper->IsKeptOnLoad());

    journal.Clear();
    Probe* loader = keeper->AddComponent<Probe>(journal, "keeper");
    // Asked for during Update, the load waits: both probes still get LateUpdate, and then the
    // Title objects are destroyed before City's probe wakes. A further frame would ask for City
    // again, so only one is run.
    loader->OnUpdateDo = [](Probe&) {
        SceneManager::LoadScene("City");
    };
    // Drops the keeper's Awake and OnEnable, which ran inside AddComponent.
    journal.Clear();
    engine.RunFrame();
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"title.Start", "keeper.Start", "title.Update", "keeper.Update",
                                        "title.LateUpdate", "keeper.LateUpdate", "title.OnDisable",
                                        "title.OnDestroy", "city.Awake", "city.OnEnable"}))
        << "a load requested during a frame happens at its end";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "City");
    EXPECT_EQ(GameObject::Find("TitleRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("TitleChild"), nullptr);
    EXPECT_EQ(GameObject::Find("KeptChild"), keptChild);
    EXPECT_NE(GameObject::Find("CityRoot"), nullptr);

    platform::LogCapture log;
    // A failed load leaves City as the active scene.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "LoadScene: no scene named 'Nowhere'"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "City");
}

} // namespace
