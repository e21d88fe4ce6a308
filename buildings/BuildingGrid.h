#pragma once

#include "buildings/BuildingLevel.h"
#include "core/Edge.h"
#include "core/Vector2i.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Material;
class Mesh;
class MeshFilter;
class Texture2D;
} // namespace platform

// The footprint overlay shown under a building while it is moved: one quad per tile, coloured from the 16 x
// 16 colour map shared by every overlay, dark grid lines between the tiles and a marker on every side with
// parking bays. The map's footprint test paints the cells in the building's own unturned grid; the overlay
// turns with the building, so each colour lands under its tile.
class BuildingGrid : public platform::Copyable<BuildingGrid> {
public:
    static constexpr int Size = 16;
    // Margin at the footprint's border, in tiles; half of it lies on each side of a shared tile edge.
    static constexpr float kBorderMargin = 0.05f;
    static constexpr const char* kColorMapProperty = "_ColorMap";

    // Where a side marker sits on the overlay: position in tiles, rotation as Euler angles in degrees.
    struct MarkerPlacement {
        Edge Side = Edge::Front;
        platform::Vector3 LocalPosition;
        platform::Vector3 LocalEulerAngles;
    };

    // Editor fields.
    std::string m_prefabEdgeMarker;
    std::shared_ptr<platform::Material> m_materialGrid;
    platform::Ref<platform::MeshFilter> m_meshFilterGrid;
    platform::Ref<platform::MeshFilter> m_meshFilterGridOutline;
    // Set by Init to the shared texture, for inspection only.
    std::shared_ptr<platform::Texture2D> m_textureDebug;

    // Builds the overlay once for a footprint of `tileSize` unturned tiles with the map's unit size `unit`,
    // with markers on the sides that `slots` lists bays for.
    void Init(Vector2i tileSize, float unit, const BuildingLevel::CarParks& slots);

    // Cells outside 0..15 log "BuildingGrid.SetColor({x},{y}) Size=16" and are ignored.
    static void SetColor(int x, int y, platform::Color col);
    static platform::Color GetColor(int x, int y);
    // Uploads the colours to the shared texture when they changed since the last upload, or when forced.
    static void Apply(bool force);
    static int ApplyCount() { return s_applyCount; }
    static void ClearColors();
    // The shared 16 x 16 colour map, made on first use and kept for the whole run.
    static const std::shared_ptr<platform::Texture2D>& SharedTexture();

    // The tile quads, each sampling its own cell's centre.
    static std::shared_ptr<platform::Mesh> BuildTileMesh(Vector2i tileSize, float unit);
    // The black strips filling exactly the gaps and margins the tile quads leave.
    static std::shared_ptr<platform::Mesh> BuildOutlineMesh(Vector2i tileSize, float unit);
    static std::vector<MarkerPlacement> MarkerPlacements(Vector2i tileSize,
                                                         const BuildingLevel::CarParks& slots);

private:
    void CreateMarkers(Vector2i tileSize, const BuildingLevel::CarParks& slots);

    static inline std::array<platform::Color, Size * Size> s_gridColors{};
    static inline bool s_dirty = false;
    static inline int s_applyCount = 0;
};
