#include "map/Map.h"
#include "map/MapServices.h"
#include "platform/math/Vector4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <vector>

using platform::Color32;
using platform::Vector3;

namespace {

// Pixels per tile of the grid-line texture; the outermost ring of pixels is the line.
constexpr int kGridTexels = 16;

// A flat plane of one world unit centred on its object, as the map expects of its ground planes.
platform::MeshRenderer* CreatePlane(const char* name, platform::Transform* parent,
                                    std::shared_ptr<platform::Material> material) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(
        platform::MeshBuilder::PlaneGrid({1.0f, 1.0f}, 1, 1, Color32(255, 255, 255, 255), name));
    auto* renderer = object->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetShadowCasting(platform::ShadowCastingMode::Off);
    return renderer;
}

std::shared_ptr<platform::Texture2D> CreateGridLineTexture() {
    auto texture = platform::Texture2D::Create(kGridTexels, kGridTexels);
    texture->SetName("GridLines");
    texture->SetWrap(platform::WrapMode::Repeat);
    std::vector<Color32> pixels(kGridTexels * kGridTexels, Color32(0, 0, 0, 0));
    for (int y = 0; y < kGridTexels; ++y) {
        for (int x = 0; x < kGridTexels; ++x) {
            if (x == 0 || y == 0 || x == kGridTexels - 1 || y == kGridTexels - 1) {
                pixels[static_cast<size_t>(y * kGridTexels + x)] = Color32(255, 255, 255, 90);
            }
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// The renderer's own copy of its mesh with every vertex in one colour; shared meshes stay untouched.
void PaintVertexColors(platform::Renderer* renderer, Color32 color) {
    auto* filter = renderer->GetComponent<platform::MeshFilter>();
    if (filter == nullptr || filter->SharedMesh() == nullptr) {
        return;
    }
    std::shared_ptr<platform::Mesh> mesh = filter->SharedMesh()->Clone();
    mesh->SetColors32(std::vector<Color32>(static_cast<size_t>(mesh->VertexCount()), color));
    filter->SetSharedMesh(std::move(mesh));
}

} // namespace

void Map::SetUpGroundPlanes() {
    platform::Transform* self = GetTransform();
    if (m_playGridTerrainRenderer == nullptr || m_fullGridTerrainRenderer == nullptr) {
        auto ground = platform::Material::Create(platform::Shader::Find("Standard"), "Ground");
        if (m_playGridTerrainRenderer == nullptr) {
            m_playGridTerrainRenderer = CreatePlane("PlayGridTerrain", self, ground);
        }
        if (m_fullGridTerrainRenderer == nullptr) {
            m_fullGridTerrainRenderer = CreatePlane("FullGridTerrain", self, ground);
        }
    }
    if (m_fullGridLinesRenderer == nullptr) {
        auto lines = platform::Material::Create(platform::Shader::Find("Transparent"), "GridLines");
        lines->SetTransparent(true);
        lines->SetTexture("_MainTex", CreateGridLineTexture());
        m_fullGridLinesRenderer = CreatePlane("FullGridLines", self, std::move(lines));
    }

    const Vector3 fullSize{static_cast<float>(m_fullGridSize.x), 1.0f, static_cast<float>(m_fullGridSize.y)};
    platform::Transform* play = m_playGridTerrainRenderer->GetTransform();
    play->SetPosition({m_playGridCentrePos.x, -0.01f, m_playGridCentrePos.z});
    play->SetLocalScale({static_cast<float>(m_playGridSize.x), 1.0f, static_cast<float>(m_playGridSize.y)});
    platform::Transform* full = m_fullGridTerrainRenderer->GetTransform();
    full->SetPosition({m_fullGridCentrePos.x, -0.02f, m_fullGridCentrePos.z});
    full->SetLocalScale(fullSize);
    PaintVertexColors(m_playGridTerrainRenderer.Get(), m_playGridTerrainColor);
    PaintVertexColors(m_fullGridTerrainRenderer.Get(), m_fullGridTerrainColor);

    platform::Renderer* lines = m_fullGridLinesRenderer.Get();
    lines->GetTransform()->SetLocalScale(fullSize);
    if (const std::shared_ptr<platform::Material>& shared = lines->SharedMaterial()) {
        auto tiled = platform::Material::Copy(*shared);
        tiled->SetVector("_MainTex_ST", {fullSize.x, fullSize.z, 0.0f, 0.0f});
        lines->SetSharedMaterial(std::move(tiled));
    }
    lines->GetGameObject()->SetActive(m_gridlinesStayOn);
}

void Map::Start() {
    MapServices::InitGroundMaterial(m_playGridTerrainRenderer.Get());
    MapServices::InitGroundMaterial(m_fullGridTerrainRenderer.Get());
}

void Map::UpdateGroundVisibility() {
    if (platform::Renderer* play = m_playGridTerrainRenderer.Get()) {
        play->SetEnabled(!MapServices::IsLayoutTestMode());
    }
}

void Map::DrawGridOutlines() const {
    const platform::Renderer* lines = m_fullGridLinesRenderer.Get();
    if (lines == nullptr || !lines->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    const auto outline = [](Vector3 corner, Vector2i size, float unit, float height, platform::Color color,
                            float width) {
        const Vector3 low{corner.x, height, corner.z};
        const Vector3 high{corner.x + static_cast<float>(size.x) * unit, height,
                           corner.z + static_cast<float>(size.y) * unit};
        MapServices::DrawGroundRectangle(low, high, color, width);
    };
    outline(m_playGridBottomLeftPos, m_playGridSize, m_unitSize, 0.2f, platform::Color::Red(), 0.2f);
    outline(m_fullGridBottomLeftPos, m_fullGridSize, m_unitSize, 0.1f, platform::Color::White(), 0.1f);
}
