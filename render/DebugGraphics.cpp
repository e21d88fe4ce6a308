/*
 * Draws debug lines and spheres by two routes. A one-frame line goes from DrawLine through Place
 * and DrawPlaced to Submit, which issues a single mesh draw. Kept lines instead live as renderers
 * in m_kept under an id: SetKept places them hidden, ShowKept stamps the set with the frame and
 * enables it, and LateUpdate disables a set whose stamp is old. Both routes share the cylinder
 * mesh and the tinted materials, and Awake must have made the mesh and base material before either
 * can draw.
 */
#include "render/DebugGraphics.h"

#include "platform/math/Quaternion.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

using platform::Vector3;

namespace {

// Also the guard for the division by length in Place: a line with equal ends has no direction to
// turn the cylinder to.
constexpr float kMinLineLength = 0.0001f;

} // namespace

// An instance that did not become the singleton stops before it builds anything, as the static
// calls go through Instance alone.
void DebugGraphics::Awake() {
    SceneSingleton::Awake();
    if (Instance != this) {
        return;
    }
    // An assigned material is copied, and TintedMaterial copies the copy again, so tinting never
    // writes to the assigned one.
    m_Material = m_flatColorMaterial != nullptr
                     ? std::make_shared<platform::Material>(*m_flatColorMaterial)
                     : platform::Material::Create(platform::Shader::Find("Flat/Color"), "DebugGraphics");
    m_MaterialProperties.SetColor(m_ColorPropertyID, platform::Color::White());
    for (int level = 0; level < kNumSphereLODs; ++level) {
        m_SphereMesh[static_cast<size_t>(level)] = BuildSphereMesh(level);
    }
    m_CylinderMesh = BuildCylinderMesh();
}

// A set shown in frame 10 and not asked for in frame 11 still carries stamp 10 here, so it is
// disabled in frame 11. A ShowKept that comes after this in the same frame still works, because it
// enables the renderers itself.
void DebugGraphics::LateUpdate() {
    const int frame = platform::Time::FrameCount();
    for (auto& [id, set] : m_kept) {
        if (set.Visible && set.ShownFrame != frame) {
            ShowKeptSet(set, false);
        }
    }
}

// The kept renderers are root objects, not children of this one, so they have to be destroyed by
// hand. A reference may already be empty if its object went first.
void DebugGraphics::OnDestroy() {
    for (auto& [id, set] : m_kept) {
        for (const platform::Ref<platform::MeshRenderer>& renderer : set.Renderers) {
            if (renderer) {
                platform::Destroy(renderer->GetGameObject());
            }
        }
    }
    m_kept.clear();
    SceneSingleton::OnDestroy();
}

// Hiding comes before placing because PlaceKept may add renderers, which start disabled. If
// Visible stayed true, ShowKept would see nothing to switch and the added lines would never
// appear.
void DebugGraphics::SetKept(std::uint64_t id, const std::vector<PlacedLine>& lines) {
    KeptSet& set = m_kept[id];
    ShowKeptSet(set, false);
    PlaceKept(set, lines);
}

void DebugGraphics::ShowKept(std::uint64_t id, const std::vector<PlacedLine>& lines, int frame) {
    auto [it, added] = m_kept.try_emplace(id);
    KeptSet& set = it->second;
    if (added) {
        // Set before this instance woke.
        PlaceKept(set, lines);
    }
    // The stamp is renewed on every call, but the renderers are touched only on the change from
    // hidden to shown, so a resting mark costs one lookup per frame.
    set.ShownFrame = frame;
    if (!set.Visible) {
        ShowKeptSet(set, true);
    }
}

// An id this instance has never seen is ignored, as happens when the lines were set and released
// without being shown here.
void DebugGraphics::ReleaseKept(std::uint64_t id) {
    const auto it = m_kept.find(id);
    if (it == m_kept.end()) {
        return;
    }
    for (const platform::Ref<platform::MeshRenderer>& renderer : it->second.Renderers) {
        if (renderer) {
            platform::Destroy(renderer->GetGameObject());
        }
    }
    m_kept.erase(it);
}

// Reuses the renderers the set already has. Going from 5 lines to 3 destroys the last two objects;
// going from 3 to 5 makes two new ones. After that, renderer i belongs to line i.
void DebugGraphics::PlaceKept(KeptSet& set, const std::vector<PlacedLine>& lines) {
    // Empty references go first: the loops below dereference back() and each Renderers[i] without
    // a check.
    std::erase_if(set.Renderers,
                  [](const platform::Ref<platform::MeshRenderer>& renderer) { return !renderer; });
    while (set.Renderers.size() > lines.size()) {
        platform::Destroy(set.Renderers.back()->GetGameObject());
        set.Renderers.pop_back();
    }
    while (set.Renderers.size() < lines.size()) {
        set.Renderers.emplace_back(MakeKeptRenderer());
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const PlacedLine& line = lines[i];
        platform::MeshRenderer& renderer = *set.Renderers[i];
        // A root object, so that its matrix is the line's own placement and nothing multiplied into it.
        renderer.GetTransform()->SetLocalPositionAndRotation(line.Centre, line.Turn);
        renderer.GetTransform()->SetLocalScale(line.Size);
        // A reused renderer may still carry a colour block from its last line, so the tinted
        // branch puts an empty block in its place. Otherwise the old block's colour would override
        // the material's.
        if (const auto& tinted = TintedMaterial(line.Source.Col)) {
            renderer.SetSharedMaterial(tinted);
            renderer.SetPropertyBlock(platform::MaterialPropertyBlock());
        } else {
            platform::MaterialPropertyBlock block;
            block.SetColor(m_ColorPropertyID, line.Source.Col);
            renderer.SetSharedMaterial(m_Material);
            renderer.SetPropertyBlock(block);
        }
    }
}

// Starts disabled to agree with a new set's Visible of false. Placement and material are left to
// PlaceKept.
platform::MeshRenderer* DebugGraphics::MakeKeptRenderer() {
    platform::GameObject* object = platform::GameObject::Create("DebugLine");
    object->SetLayer(m_Layer);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(m_CylinderMesh);
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    // As a one-frame draw: no shadows either way.
    renderer->SetShadowCasting(platform::ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    renderer->SetEnabled(false);
    return renderer;
}

// The flag and the renderers are changed together here, since ShowKept and LateUpdate decide from
// Visible alone.
void DebugGraphics::ShowKeptSet(KeptSet& set, bool visible) {
    set.Visible = visible;
    for (const platform::Ref<platform::MeshRenderer>& renderer : set.Renderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
}

// The list is emptied lazily by the first call in a new frame, so no per-frame hook is needed and
// it works without an instance. The reference shows the current frame only until a later frame's
// first call clears it.
const std::vector<DebugGraphics::Line>& DebugGraphics::Lines() {
    if (s_frame != platform::Time::FrameCount()) {
        s_lines.clear();
        s_frame = platform::Time::FrameCount();
    }
    return s_lines;
}

void DebugGraphics::DrawLine(Vector3 start, Vector3 end, platform::Color col, float width) {
    PlacedLine placed;
    if (Place(start, end, col, width, placed)) {
        DrawPlaced(placed);
    }
}

// Stretches the unit cylinder, whose length runs along Z. From (0,0,0) to (0,0,4) with width 0.1,
// the centre is (0,0,2) and the size (0.1,0.1,4). When it returns false, placed is left untouched.
bool DebugGraphics::Place(Vector3 start, Vector3 end, platform::Color col, float width, PlacedLine& placed) {
    const Vector3 d = end - start;
    const float length = d.Magnitude();
    if (length < kMinLineLength) {
        return false;
    }
    const Vector3 u = d / length;
    // LookRotation needs an up vector that is not parallel to the direction. A vertical line has
    // u.y of 1 or -1 and would coincide with Up, so steep lines use Forward instead.
    const Vector3 up = std::abs(u.y) < 0.7f ? Vector3::Up() : Vector3::Forward();
    placed.Source = {start, end, col, width};
    placed.Centre = (start + end) * 0.5f;
    placed.Turn = platform::Quaternion::LookRotation(u, up);
    placed.Size = Vector3(width, width, length);
    placed.Cylinder = platform::Matrix4x4::TRS(placed.Centre, placed.Turn, placed.Size);
    return true;
}

void DebugGraphics::DrawPlaced(const PlacedLine& placed) {
    // Lines of an earlier frame are dropped first.
    Lines();
    s_lines.push_back(placed.Source);
    if (Instance != nullptr) {
        Instance->Submit(Instance->m_CylinderMesh, placed.Cylinder, placed.Source.Col);
    }
}

// The mesh has radius 1, so the radius serves directly as the scale. Spheres are not recorded in
// s_lines.
void DebugGraphics::DrawSphere(Vector3 position, float radius, platform::Color col, int detailLevel) {
    if (Instance == nullptr) {
        return;
    }
    const platform::Matrix4x4 matrix =
        platform::Matrix4x4::TRS(position, platform::Quaternion::Identity(), Vector3::One() * radius);
    Instance->Submit(GetSphereMesh(detailLevel), matrix, col);
}

// The sides are independent lines, so with low.x equal to high.x the two sides along x are too
// short and drop out, while the two along z still draw.
void DebugGraphics::DrawGroundRectangle(Vector3 low, Vector3 high, platform::Color col, float width) {
    const Vector3 bottomLeft{low.x, low.y, low.z};
    const Vector3 topLeft{low.x, low.y, high.z};
    const Vector3 topRight{high.x, low.y, high.z};
    const Vector3 bottomRight{high.x, low.y, low.z};
    DrawLine(bottomLeft, topLeft, col, width);
    DrawLine(topLeft, topRight, col, width);
    DrawLine(topRight, bottomRight, col, width);
    DrawLine(bottomRight, bottomLeft, col, width);
}

std::shared_ptr<const platform::Mesh> DebugGraphics::GetSphereMesh(int detailLevel) {
    if (Instance == nullptr) {
        return nullptr;
    }
    return Instance->m_SphereMesh[static_cast<size_t>(std::clamp(detailLevel, 0, kNumSphereLODs - 1))];
}

void DebugGraphics::Submit(const std::shared_ptr<const platform::Mesh>& mesh,
                           const platform::Matrix4x4& matrix, platform::Color col) {
    // A draw without a block copies none: the colour rides on a material kept per colour, which shades
    // the same as the block over the plain material.
    if (const auto& tinted = TintedMaterial(col)) {
        platform::Graphics::DrawMesh(mesh, matrix, tinted, m_Layer);
        return;
    }
    // Reached once the tinted materials are used up. The one block is recoloured before each draw.
    m_MaterialProperties.SetColor(m_ColorPropertyID, col);
    platform::Graphics::DrawMesh(mesh, matrix, m_Material, m_Layer, &m_MaterialProperties);
}

// The first 16 distinct colours keep their slots for the life of the instance; a 17th gets null
// and callers fall back to a property block. Colours must compare equal to share a slot. The
// reference points into m_tinted, so use it before another call can add a colour and move the
// entries.
const std::shared_ptr<platform::Material>& DebugGraphics::TintedMaterial(platform::Color col) {
    for (const Tinted& tinted : m_tinted) {
        if (tinted.Col == col) {
            return tinted.MaterialUsed;
        }
    }
    if (m_tinted.size() >= kMaxTintedMaterials) {
        static const std::shared_ptr<platform::Material> kNone;
        return kNone;
    }
    auto material = std::make_shared<platform::Material>(*m_Material);
    material->SetColor(m_ColorPropertyID, col);
    return m_tinted.emplace_back(Tinted{col, std::move(material)}).MaterialUsed;
}

// Each pass turns one triangle into four, so levels 0 to 3 give 8, 32, 128 and 512 triangles.
std::shared_ptr<platform::Mesh> DebugGraphics::BuildSphereMesh(int level) {
    const float r = oosqrt2;
    std::vector<Vector3> vertices = {{0, 0, 1}, {0, 0, -1}, {-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}};
    std::vector<int> indices = {0, 3, 4, 0, 4, 5, 0, 5, 2, 0, 2, 3, 1, 4, 3, 1, 5, 4, 1, 2, 5, 1, 3, 2};
    for (int pass = 0; pass < level; ++pass) {
        const int firstNew = static_cast<int>(vertices.size());
        // Counted before the loop, so triangles appended during this pass wait for the next one.
        const size_t triangles = indices.size() / 3;
        for (size_t b = 0; b < triangles; ++b) {
            const int i0 = indices[b * 3];
            const int i1 = indices[b * 3 + 1];
            const int i2 = indices[b * 3 + 2];
            // Copies rather than references, because the push_back calls below may move the vertex
            // storage.
            const Vector3 p0 = vertices[static_cast<size_t>(i0)];
            const Vector3 p1 = vertices[static_cast<size_t>(i1)];
            const Vector3 p2 = vertices[static_cast<size_t>(i2)];
            // Each triangle adds three midpoints in a row. In the first pass firstNew is 6, so
            // triangle 2 owns vertices 12, 13 and 14. Normalizing them lifts the midpoints from
            // the flat edge onto the sphere.
            const int k = firstNew + 3 * static_cast<int>(b);
            vertices.push_back((p0 + p1).Normalized());
            vertices.push_back((p1 + p2).Normalized());
            vertices.push_back((p2 + p0).Normalized());
            // The three corner triangles are appended, and the middle one then overwrites the
            // original's slot.
            indices.insert(indices.end(), {i0, k, k + 2, k, i1, k + 1, k + 1, i2, k + 2});
            indices[b * 3] = k;
            indices[b * 3 + 1] = k + 1;
            indices[b * 3 + 2] = k + 2;
        }
    }
    auto mesh = platform::Mesh::Create("DebugSphere" + std::to_string(level));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

std::shared_ptr<platform::Mesh> DebugGraphics::BuildCylinderMesh() {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    constexpr float kDegrees = 3.14159265f / 180.0f;
    // Seven columns for six sides: the last, at 360 degrees, repeats the first so that the indices
    // need no wrap-around.
    for (int step = 0; step <= 6; ++step) {
        const float a = static_cast<float>(step * 60) * kDegrees;
        const float x = 0.5f * std::sin(a);
        const float y = 0.5f * std::cos(a);
        vertices.push_back({x, y, 0.5f});
        vertices.push_back({x, y, -0.5f});
        if (step > 0) {
            const int i = 2 * step;
            // Even indices lie at z 0.5 and odd ones at -0.5. For step 1, i is 2 and the side
            // becomes triangles 2,3,1 and 0,2,1.
            indices.insert(indices.end(), {i, i + 1, i - 1, i - 2, i, i - 1});
        }
    }
    auto mesh = platform::Mesh::Create("DebugCylinder");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}
