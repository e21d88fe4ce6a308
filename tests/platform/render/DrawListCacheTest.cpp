#include "RenderTestScene.h"
#include "platform/render/BoundsUtility.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/Graphics.h"
#include "platform/scene/LayerMask.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Camera;
using platform::DrawItem;
using platform::GameObject;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Vector3;

constexpr int kMaskedLayer = 5;

// A box mesh whose second half of triangles is a second sub-mesh, so one renderer draws twice.
std::shared_ptr<Mesh> TwoPartBox(Vector3 size) {
    std::shared_ptr<Mesh> mesh = platform::MeshBuilder::Box(size);
    const std::vector<int> all = mesh->Triangles(0);
    const auto half = static_cast<std::ptrdiff_t>(all.size() / 2);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + half), 0);
    mesh->SetTriangles(std::vector<int>(all.begin() + half, all.end()), 1);
    return mesh;
}

struct DrawKey {
    const platform::Renderer* Source;
    int SubMesh;
    const Material* MaterialUsed;
    platform::Matrix4x4 LocalToWorld;

    bool operator==(const DrawKey& other) const {
        return Source == other.Source && SubMesh == other.SubMesh && MaterialUsed == other.MaterialUsed &&
               LocalToWorld == other.LocalToWorld;
    }
};

// A draw queued for one frame only, as debug lines are.
struct QueuedDraw {
    std::shared_ptr<Mesh> MeshToDraw;
    platform::Matrix4x4 Matrix;
    std::shared_ptr<Material> MaterialUsed;
};

// What a camera draws, culled and sorted from scratch over every mesh renderer of the scene and the
// frame's queued draws.
std::vector<DrawKey> FreshDraws(const Camera& camera,
                                const std::vector<platform::Ref<MeshRenderer>>& renderers,
                                const std::vector<QueuedDraw>& queued) {
    const Vector3 eye = camera.GetTransform()->Position();
    const platform::FrustumPlanes planes =
        platform::BoundsUtility::PlanesFromMatrix(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    const platform::LayerMask mask(camera.CullingMask());
    std::vector<DrawItem> items;
    for (const auto& ref : renderers) {
        MeshRenderer* renderer = ref.Get();
        platform::Bounds bounds;
        if (renderer == nullptr || !renderer->IsAlive() || !renderer->IsActiveAndEnabled() ||
            !mask.Contains(renderer->Layer()) || !renderer->GetWorldBounds(bounds) ||
            !platform::BoundsUtility::TestPlanesAabb(planes, bounds)) {
            continue;
        }
        const std::size_t first = items.size();
        renderer->CollectDrawItems(platform::CameraView(), items);
        for (std::size_t i = first; i < items.size(); ++i) {
            items[i].SortDistance = (bounds.center - eye).SqrMagnitude();
        }
    }
    for (std::size_t i = 0; i < queued.size(); ++i) {
        const platform::Bounds bounds =
            platform::BoundsUtility::Transform(queued[i].MeshToDraw->GetBounds(), queued[i].Matrix);
        if (!mask.Contains(0) || !platform::BoundsUtility::TestPlanesAabb(planes, bounds)) {
            continue;
        }
        DrawItem& item = items.emplace_back();
        item.Origin = platform::DrawSource::Immediate;
        item.MaterialUsed = queued[i].MaterialUsed.get();
        item.LocalToWorld = queued[i].Matrix;
        item.Queue = queued[i].MaterialUsed->RenderQueue();
        item.SortDistance = (bounds.center - eye).SqrMagnitude();
        item.Order = i + 1;
    }
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    for (const DrawItem& item : items) {
        (platform::draw_order::IsTransparent(item) ? transparent : opaque).push_back(item);
    }
    std::sort(opaque.begin(), opaque.end(), platform::draw_order::Opaque);
    std::sort(transparent.begin(), transparent.end(), platform::draw_order::Transparent);
    std::vector<DrawKey> keys;
    for (const auto* list : {&opaque, &transparent}) {
        for (const DrawItem& item : *list) {
            keys.push_back({item.Source, item.SubMesh, item.MaterialUsed, item.LocalToWorld});
        }
    }
    return keys;
}

std::vector<DrawKey> DrawnBy(const Camera& camera) {
    std::vector<DrawKey> keys;
    for (const platform::CameraRecord& record : rendertest::Backend().LastFrame().Cameras) {
        if (record.Source == &camera) {
            for (const platform::DrawRecord& draw : record.Draws) {
                keys.push_back({draw.Source, draw.SubMesh, draw.MaterialUsed, draw.LocalToWorld});
            }
        }
    }
    return keys;
}

// A random scene edited between frames the ways a city is (props built and demolished, vehicles moving,
// buildings switching parts, tints and fades changing materials) while two cameras look on, one of them
// sometimes moving: every frame, each camera draws exactly what a fresh cull and sort gives.
class DrawListCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cameras.push_back(rendertest::MakeCamera("main", {0, 8, -30}));
        m_cameras.back()->SetFarClipPlane(60.0f);
        m_cameras.push_back(
            rendertest::MakeCamera("side", {25, 5, 0}, platform::Quaternion::Euler({0, -90, 0})));
        m_cameras.back()->SetDepth(1.0f);
        m_cameras.back()->SetCullingMask(~platform::LayerMask::Bit(kMaskedLayer));
        m_materials = {rendertest::OpaqueMaterial("a"), rendertest::OpaqueMaterial("b"),
                       rendertest::TransparentMaterial("glass"), rendertest::TransparentMaterial("smoke")};
        m_meshes = {platform::MeshBuilder::Box({1, 1, 1}), platform::MeshBuilder::Box({2, 0.5f, 1}),
                    TwoPartBox({1, 2, 1})};
        for (int i = 0; i < 4; ++i) {
            m_parents.push_back(GameObject::Create("group" + std::to_string(i)));
            m_parents.back()->GetTransform()->SetPosition(RandomPoint());
        }
        for (int i = 0; i < 150; ++i) {
            AddBox();
        }
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    float Range(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }
    Vector3 RandomPoint() { return {Range(-25, 25) * m_spread, Range(-5, 5), Range(-20, 40) * m_spread}; }
    std::shared_ptr<Material> AnyMaterial() { return m_materials[static_cast<std::size_t>(Pick(4))]; }

    MeshRenderer* AnyRenderer() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (MeshRenderer* renderer =
                    m_renderers[static_cast<std::size_t>(Pick(static_cast<int>(m_renderers.size())))].Get()) {
                return renderer;
            }
        }
        return nullptr;
    }

    void AddBox() {
        platform::Transform* parent =
            Pick(3) == 0 ? m_parents[static_cast<std::size_t>(Pick(4))]->GetTransform() : nullptr;
        GameObject* object = GameObject::Create("box", parent);
        object->GetTransform()->SetLocalPosition(RandomPoint());
        object->SetLayer(Pick(4) == 0 ? kMaskedLayer : 0);
        object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
            m_meshes[static_cast<std::size_t>(Pick(static_cast<int>(m_meshes.size())))]);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({AnyMaterial(), AnyMaterial()});
        m_renderers.emplace_back(renderer);
    }

    void Edit() {
        MeshRenderer* renderer = AnyRenderer();
        if (renderer == nullptr) {
            return;
        }
        switch (Pick(12)) {
        case 0:
            renderer->GetTransform()->SetPosition(RandomPoint());
            break;
        case 1:
            renderer->GetTransform()->Translate({0, 0, Range(-0.5f, 0.5f)});
            break;
        case 2:
            renderer->SetEnabled(!renderer->IsEnabled());
            break;
        case 3:
            renderer->GetGameObject()->SetActive(!renderer->GetGameObject()->ActiveSelf());
            break;
        case 4:
            renderer->SetSharedMaterials({AnyMaterial(), AnyMaterial()});
            break;
        case 5:
            renderer->SetSharedMaterial(AnyMaterial());
            break;
        case 6:
            renderer->GetGameObject()->SetLayer(renderer->Layer() == 0 ? kMaskedLayer : 0);
            break;
        case 7:
            // No filter on a box destroyed earlier this frame.
            if (auto* filter = renderer->GetComponent<platform::MeshFilter>()) {
                filter->SetSharedMesh(m_meshes[static_cast<std::size_t>(Pick(3))]);
            }
            break;
        case 8:
            platform::Destroy(renderer->GetGameObject());
            break;
        case 9:
            AddBox();
            break;
        case 10: {
            GameObject* parent = m_parents[static_cast<std::size_t>(Pick(4))];
            if (Pick(2) == 0) {
                parent->SetActive(!parent->ActiveSelf());
            } else {
                parent->GetTransform()->Translate(RandomPoint() * 0.1f);
            }
            break;
        }
        default:
            renderer->GetTransform()->SetParent(Pick(2) == 0 ? nullptr : m_parents[0]->GetTransform());
            break;
        }
    }

    // Edits shared by many renderers: a mesh's geometry, a material's queue.
    void EditShared() {
        if (Pick(2) == 0) {
            Mesh& mesh = *m_meshes[static_cast<std::size_t>(Pick(2))];
            std::vector<Vector3> vertices = mesh.Vertices();
            const float scale = Range(0.8f, 1.25f);
            for (Vector3& vertex : vertices) {
                vertex = vertex * scale;
            }
            mesh.SetVertices(std::move(vertices));
            mesh.RecalculateBounds();
        } else {
            const int queues[] = {-1, 2000, 2450, 3000};
            AnyMaterial()->SetRenderQueue(queues[Pick(4)]);
        }
    }

    void ExpectFreshOrder(int frame) {
        for (const Camera* camera : m_cameras) {
            const std::vector<DrawKey> expected = FreshDraws(*camera, m_renderers, m_queued);
            ASSERT_EQ(DrawnBy(*camera), expected) << camera->GetName() << " at frame " << frame;
        }
        for (const auto& ref : m_renderers) {
            if (const MeshRenderer* renderer = ref.Get()) {
                ASSERT_EQ(renderer->IsVisible(), rendertest::Backend().WasDrawn(renderer))
                    << renderer->GetName() << " at frame " << frame;
            }
        }
    }

    // The main camera pans now and then, glides and turns every frame, or jumps far at times (so that its
    // lists are mostly re-sorted) while the scene is edited.
    enum class CameraMotion { PanSometimes, GlideAndTurn, Jump };

    void MoveCamera(CameraMotion motion, int frame) {
        platform::Transform* transform = m_cameras[0]->GetTransform();
        switch (motion) {
        case CameraMotion::PanSometimes:
            if (frame % 25 == 0) {
                transform->Translate({Range(-2, 2), 0, Range(-2, 2)});
            }
            break;
        case CameraMotion::GlideAndTurn:
            transform->Translate({Range(-0.3f, 0.3f), 0, Range(-0.3f, 0.3f)});
            transform->Rotate({0, Range(-1, 1), 0});
            break;
        case CameraMotion::Jump:
            if (frame % 4 == 0) {
                transform->SetPosition({Range(-20, 20), Range(2, 12), Range(-40, 0)});
                transform->SetRotation(platform::Quaternion::Euler({Range(0, 30), Range(-60, 60), 0}));
            }
            if (frame % 9 == 0) {
                m_cameras[0]->SetCullingMask(frame % 2 == 0 ? -1 : ~platform::LayerMask::Bit(0));
            }
            break;
        }
    }

    // A few draws of this frame only, among the boxes, from a generator of their own so that the scene's
    // edits stay the same.
    void QueueDraws() {
        m_queued.clear();
        std::uniform_real_distribution<float> along(-25.0f * m_spread, 25.0f * m_spread);
        for (int i = 0; i < 6; ++i) {
            const platform::Matrix4x4 matrix =
                platform::Matrix4x4::Translate({along(m_queueRandom), 0.0f, along(m_queueRandom) + 10.0f});
            const auto& material = m_materials[static_cast<std::size_t>(i % 4)];
            m_queued.push_back({m_meshes[0], matrix, material});
            platform::Graphics::DrawMesh(m_meshes[0], matrix, material, 0);
        }
    }

    // Marks a renderer changed while what it draws stays: a parked car set where it stands, a tint set
    // to the value it has, an edit undone in the same frame.
    static void MarkUnchanged(MeshRenderer& renderer, int how) {
        platform::Transform* transform = renderer.GetTransform();
        switch (how % 4) {
        case 0:
            renderer.MarkDrawStateChanged();
            break;
        case 1:
            transform->SetPosition(transform->Position());
            break;
        case 2:
            renderer.SetSharedMaterials(renderer.SharedMaterials());
            break;
        default: {
            const Vector3 was = transform->LocalPosition();
            transform->SetLocalPosition(was + Vector3(0.0f, 3.0f, 0.0f));
            transform->SetLocalPosition(was);
            break;
        }
        }
    }

    void RunEditedFrames(CameraMotion motion) {
        for (int frame = 0; frame < 300; ++frame) {
            for (int i = 0; i < m_unchangedMarks; ++i) {
                std::uniform_int_distribution<std::size_t> pick(0, m_renderers.size() - 1);
                if (MeshRenderer* renderer = m_renderers[pick(m_markRandom)].Get()) {
                    MarkUnchanged(*renderer, i);
                }
            }
            const int edits = frame % 10 == 0 ? 40 : Pick(6);
            for (int i = 0; i < edits; ++i) {
                Edit();
            }
            if (frame % 7 == 0) {
                EditShared();
            }
            MoveCamera(motion, frame);
            QueueDraws();
            m_engine.RunFrame();
            ExpectFreshOrder(frame);
        }
    }

    platform::Engine m_engine;
    std::mt19937 m_random{20240601u};
    // How far apart the boxes stand, as a multiple of the first scene's size.
    float m_spread = 1.0f;
    // Renderers marked changed each frame with nothing changed, before the frame's edits.
    int m_unchangedMarks = 0;
    std::mt19937 m_markRandom{11u};
    std::mt19937 m_queueRandom{7u};
    std::vector<QueuedDraw> m_queued;
    std::vector<Camera*> m_cameras;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    std::vector<GameObject*> m_parents;
    std::vector<platform::Ref<MeshRenderer>> m_renderers;
};

TEST_F(DrawListCacheTest, EditedSceneDrawsAsAFreshCullAndSort) {
    RunEditedFrames(CameraMotion::PanSometimes);
}

TEST_F(DrawListCacheTest, MovingCameraDrawsAsAFreshCullAndSort) {
    RunEditedFrames(CameraMotion::GlideAndTurn);
}

TEST_F(DrawListCacheTest, JumpingCameraDrawsAsAFreshCullAndSort) {
    RunEditedFrames(CameraMotion::Jump);
}

// The same over a city-sized scene: most of the ground lies wholly in or out of view, some boxes are
// wider than the frontend's culling cells, and moves cross cell borders.
TEST_F(DrawListCacheTest, WideSceneDrawsAsAFreshCullAndSort) {
    m_spread = 8.0f;
    m_cameras[0]->SetFarClipPlane(250.0f);
    m_meshes.push_back(platform::MeshBuilder::Box({40, 0.2f, 3}));
    for (int i = 0; i < 400; ++i) {
        AddBox();
    }
    RunEditedFrames(CameraMotion::GlideAndTurn);
    RunEditedFrames(CameraMotion::Jump);
}

// Renderers marked changed that draw what they drew leave the kept lists alone, and the lists still
// follow every real edit made among them.
TEST_F(DrawListCacheTest, UnchangedRenderersLeaveTheKeptListsAlone) {
    m_engine.RunFrame();
    const platform::RenderSystem& system = platform::RenderSystem::Get();
    for (int how = 0; how < 4; ++how) {
        const std::uint64_t changes = system.KeptListChanges();
        for (const auto& ref : m_renderers) {
            MarkUnchanged(*ref, how);
        }
        m_engine.RunFrame();
        EXPECT_EQ(system.KeptListChanges(), changes) << "way " << how;
        ExpectFreshOrder(how);
    }
    const std::uint64_t changes = system.KeptListChanges();
    m_renderers.front()->GetTransform()->Translate({0.0f, 0.0f, 0.25f});
    m_engine.RunFrame();
    EXPECT_EQ(system.KeptListChanges(), changes + 1) << "a real move";
}

TEST_F(DrawListCacheTest, EditsAmongUnchangedRenderersDrawAsAFreshCullAndSort) {
    m_unchangedMarks = 30;
    RunEditedFrames(CameraMotion::PanSometimes);
    RunEditedFrames(CameraMotion::GlideAndTurn);
}

TEST_F(DrawListCacheTest, CameraBackAfterAFrameOffStartsOver) {
    m_engine.RunFrame();
    m_cameras[1]->SetEnabled(false);
    for (int i = 0; i < 30; ++i) {
        Edit();
    }
    m_engine.RunFrame();
    EXPECT_TRUE(DrawnBy(*m_cameras[1]).empty());
    m_cameras[1]->SetEnabled(true);
    m_engine.RunFrame();
    ExpectFreshOrder(2);
}

// The side camera goes away right after a frame that destroyed boxes it listed: what only it drew stops
// counting as visible, and the boxes gone are never read.
TEST_F(DrawListCacheTest, ADestroyedCameraStopsCountingItsDraws) {
    m_engine.RunFrame();
    for (int i = 0; i < 60; ++i) {
        Edit();
    }
    // The main camera looks away, so that most of what is drawn only the side camera draws.
    m_cameras[0]->GetTransform()->SetRotation(platform::Quaternion::Euler({0, 180, 0}));
    m_engine.RunFrame();
    const auto onlySide = std::count_if(m_renderers.begin(), m_renderers.end(), [&](const auto& ref) {
        return ref && rendertest::Backend().WasDrawn(ref.Get(), m_cameras[1]) &&
               !rendertest::Backend().WasDrawn(ref.Get(), m_cameras[0]);
    });
    ASSERT_GT(onlySide, 10);
    platform::DestroyImmediate(m_cameras[1]->GetGameObject());
    m_cameras.pop_back();
    m_engine.RunFrame();
    ExpectFreshOrder(2);
}

TEST_F(DrawListCacheTest, VisibilityFollowsTheKeptLists) {
    m_engine.RunFrame();
    int visible = 0;
    for (const auto& ref : m_renderers) {
        const bool drawn = rendertest::Backend().WasDrawn(ref.Get());
        EXPECT_EQ(ref->IsVisible(), drawn);
        visible += drawn ? 1 : 0;
    }
    EXPECT_GT(visible, 10) << "the scene is mostly in view";
    MeshRenderer* renderer = AnyRenderer();
    renderer->GetTransform()->SetPosition({0, 0, -100});
    m_engine.RunFrame();
    EXPECT_FALSE(renderer->IsVisible()) << "moved behind both cameras";
}

} // namespace
