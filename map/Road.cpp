#include "map/Road.h"

#include "map/GateReach.h"
#include "map/Map.h"
#include "map/MapServices.h"
#include "map/RoadDatabase.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "render/GameMaterials.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace {

enum class Piece { Straight, Corner, End, ThreeWay, FourWay };

struct PieceChoice {
    Piece Kind;
    // -1 keeps the current rotation.
    float Rotation;
};

// Indexed by the neighbour mask: 1 = road at x-1, 2 = x+1, 4 = y-1, 8 = y+1.
constexpr std::array<PieceChoice, 16> kPieces{{
    {Piece::Straight, -1.0f},
    {Piece::End, 180.0f},
    {Piece::End, 0.0f},
    {Piece::Straight, 0.0f},
    {Piece::End, 90.0f},
    {Piece::Corner, 0.0f},
    {Piece::Corner, 270.0f},
    {Piece::ThreeWay, 180.0f},
    {Piece::End, 270.0f},
    {Piece::Corner, 90.0f},
    {Piece::Corner, 180.0f},
    {Piece::ThreeWay, 0.0f},
    {Piece::Straight, 90.0f},
    {Piece::ThreeWay, 270.0f},
    {Piece::ThreeWay, 90.0f},
    {Piece::FourWay, 0.0f},
}};

EntityType PieceType(Piece piece, bool leftSideDriving) {
    switch (piece) {
    case Piece::Corner:
        return EntityType::RoadCorner;
    case Piece::End:
        return EntityType::RoadEnd;
    case Piece::ThreeWay:
        return leftSideDriving ? EntityType::Road3WayLeft : EntityType::Road3WayRight;
    case Piece::FourWay:
        return leftSideDriving ? EntityType::Road4WayLeft : EntityType::Road4WayRight;
    default:
        return EntityType::RoadStraight;
    }
}

// Compared exactly: the model's own comparison decides what it pushes.
bool SameColor(const platform::Color& a, const platform::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

Road* Road::Spawn(Vector2i tilePos) {
    assert(Map::Instance != nullptr && "roads need a map");
    return SpawnRoad(Map::Instance->GetNextSpawnId(), tilePos);
}

// Only the map's restore spawns from a record, and it refreshes every road right after: the model is built
// there once, as the piece the neighbours give, instead of a straight one first.
Road* Road::Spawn(const Snapshot& data) {
    return SpawnRoad(data.SpawnId, data.TilePos, true);
}

Road* Road::SpawnRoad(int64_t spawnId, Vector2i tilePos, bool modelOnRefresh) {
    Map* map = Map::Instance;
    assert(map != nullptr && "roads need a map");
    Road* road = map->CreateRoad();
    road->m_spawnId = spawnId;
    if (modelOnRefresh) {
        road->InitPiece(EntityType::RoadStraight);
        road->m_modelOnRefresh = true;
    } else {
        road->Init(EntityType::RoadStraight);
    }
    road->m_tilePos = tilePos;
    road->GetTransform()->SetPosition(map->TilePosToWorldPos(tilePos));
    // The entrance road and the highway lie outside the play grid and always reach the gate.
    road->IsCityRoad = !map->IsInPlayGrid(tilePos);
    map->RegisterRoad(road);
    map->UpdateTiles(road, true);
    map->RequestRoadRefresh();
    return road;
}

void Road::Init(EntityType entityType) {
    InitPiece(entityType);
    m_modelOnRefresh = false;
    m_model.Set(this);
    m_modelMayDiffer = true;
    m_resting = false;
}

void Road::InitPiece(EntityType entityType) {
    m_map = Map::Instance;
    m_entityType = entityType;
    m_roadData =
        RoadDatabase::Instance != nullptr ? RoadDatabase::Instance->GetRoadData(entityType) : nullptr;
    GetGameObject()->SetName(platform::Format("ID{0} {1}", m_spawnId, entityType));
}

void Road::Despawn() {
    if (GetGameObject()->IsDestroying()) {
        return;
    }
    StopAllRoutines();
    m_map->UpdateTiles(this, false);
    m_map->DeregisterRoad(this);
    m_map->RequestRoadRefresh();
    m_model.Clear(RoadModel::Leaving::WithTheRoad);
    m_modelMayDiffer = true;
    m_resting = false;
    platform::Destroy(GetGameObject());
}

// A road destroyed without its despawn still leaves the economy's list a null entry.
void Road::OnDestroy() {
    ReportEconomyChange();
}

void Road::ReportEconomyChange() {
    if (Map::Instance != nullptr) {
        Map::Instance->NoteRoadStateChanged();
    }
}

platform::Vector3 Road::WorldPos() const {
    return GetTransform()->Position();
}

void Road::RefreshRoad() {
    RefreshPiece();
    if (!IsCityRoad) {
        IsCityRoad = m_map->ReachesGate(m_tilePos);
    }
}

void Road::RefreshRoad(const GateReach& reach) {
    RefreshPiece();
    if (!IsCityRoad) {
        IsCityRoad = reach.ReachesGate(m_map->GetAStarTile(m_tilePos));
    }
}

void Road::RefreshPiece() {
    int mask = 0;
    mask |= m_map->IsRoad(m_tilePos + Vector2i{-1, 0}) ? 1 : 0;
    mask |= m_map->IsRoad(m_tilePos + Vector2i{1, 0}) ? 2 : 0;
    mask |= m_map->IsRoad(m_tilePos + Vector2i{0, -1}) ? 4 : 0;
    mask |= m_map->IsRoad(m_tilePos + Vector2i{0, 1}) ? 8 : 0;
    const PieceChoice choice = kPieces[static_cast<size_t>(mask)];
    EntityType type = PieceType(choice.Kind, MapServices::IsLeftSideDriving());
    if (type == EntityType::RoadEnd && m_map->IsOnHighway(m_tilePos)) {
        type = EntityType::RoadStraight;
    }
    if (type != m_entityType || m_modelOnRefresh) {
        Init(type);
    }
    if (mask != 0) {
        GetTransform()->SetRotation(platform::Quaternion::Euler(0.0f, choice.Rotation, 0.0f));
    }
}

void Road::SetUnderConstruction(platform::Color color, bool pulse) {
    ReportEconomyChange();
    m_underConstruction = true;
    m_constructionColor = color;
    m_underConstructionPulse = pulse;
    m_resting = false;
}

void Road::ClearUnderConstruction() {
    ReportEconomyChange();
    m_underConstruction = false;
    m_underConstructionPulse = false;
    m_resting = false;
}

void Road::TriggerQuake(float startDelay, float duration, float magnitude) {
    m_quakeMagnitude = magnitude;
    m_quakeTimer.Init(startDelay, duration * 0.5f, 0.05f, duration * 0.5f);
    m_quakeTimer.PlayOnce();
    m_resting = false;
}

void Road::SetDamaged(DamageType damageType) {
    if (damageType == m_damage) {
        return;
    }
    m_damage = damageType;
    ReportEconomyChange();
    m_model.Set(this);
    m_modelMayDiffer = true;
    m_resting = false;
}

void Road::ClearDamaged() {
    if (m_damage == DamageType::None) {
        return;
    }
    m_damage = DamageType::None;
    ReportEconomyChange();
    m_model.Set(this);
    m_modelMayDiffer = true;
    m_resting = false;
    m_damageTimer = MapServices::RoadDamageTime();
}

void Road::Update() {
    // Of a resting road's step only the tint could come out new: it follows the session and the gate
    // connection, which change without telling the road. A finished city road's tint is always none.
    if (m_resting && (IsCityRoad == m_restedAsCityRoad) &&
        (IsCityRoad || SameColor(CurrentTint(), m_model.TintColor))) {
        return;
    }
    // Nearly every road is at rest: a stopped timer keeps its output, so only a running one needs the time.
    if (!m_quakeTimer.IsStopped()) {
        m_quakeTimer.Tick(platform::Time::DeltaTime());
    }
    const float quakeHeight =
        m_quakeMagnitude * platform::Easing::Evaluate(MapServices::QuakeEasing(), m_quakeTimer.Output());
    const platform::Color tint = CurrentTint();
    if (quakeHeight != m_model.QuakeHeight || !m_model.SunEnabled || m_model.Faded ||
        !SameColor(tint, m_model.TintColor)) {
        m_modelMayDiffer = true;
    }
    m_model.QuakeHeight = quakeHeight;
    m_model.SunEnabled = true;
    m_model.Faded = false;
    m_model.TintColor = tint;
    // A stopped timer's height stays, and a finished road's tint does not pulse.
    m_resting = m_quakeTimer.IsStopped() && !m_underConstruction;
    m_restedAsCityRoad = IsCityRoad;
}

platform::Color Road::CurrentTint() const {
    // A finished road that reaches the gate is untinted whatever the session: most roads, asked first.
    if (!m_underConstruction && IsCityRoad) {
        return GameMaterials::TintColorNoEffect;
    }
    if (MapServices::IsTitleScreenOrIntro()) {
        return GameMaterials::TintColorNoEffect;
    }
    if (m_underConstruction) {
        platform::Color color = m_constructionColor;
        if (m_underConstructionPulse) {
            const float wave = platform::Mathf::PingPong(platform::Time::ScaledTime(), color.a);
            color.a = std::min(color.a, std::fabs(wave + 0.2f));
        }
        return color;
    }
    if (!IsCityRoad && !MapServices::IsBuildingEditMode()) {
        return kDisconnectedTint;
    }
    return GameMaterials::TintColorNoEffect;
}
