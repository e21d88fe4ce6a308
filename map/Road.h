#pragma once

#include "core/EntityType.h"
#include "core/Invalid.h"
#include "core/PasrTimer.h"
#include "core/Vector2i.h"
#include "map/RoadModel.h"
#include "map/RoadRecord.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/storage/JsonRecord.h"

#include <cstdint>

class GateReach;
class Map;
class RoadData;

// One tile of the road network. The piece it shows follows from its neighbours and is recomputed by the
// map's road refresh; only the spawn identifier and the tile are saved.
class Road : public platform::Component {
public:
    enum class DamageType : int32_t {
        None = 0,
        Warning = 1,
        Damaged = 2,
    };

    using Snapshot = RoadRecord;

    // The tint of a play-grid road cut off from the gate.
    static constexpr platform::Color kDisconnectedTint = platform::Color32(150, 0, 0, 180);

    // A new road with the map's next spawn identifier.
    static Road* Spawn(Vector2i tilePos);
    static Road* Spawn(const Snapshot& data);
    // With modelOnRefresh the road has no model until its first refresh.
    static Road* SpawnRoad(int64_t spawnId, Vector2i tilePos, bool modelOnRefresh = false);

    void Init(EntityType entityType);
    void Despawn();
    // Chooses the piece and rotation from the four neighbours and, unless already marked, whether the road
    // reaches the gate.
    void RefreshRoad();
    // The same against a flood from the gate that the caller computed once for many roads.
    void RefreshRoad(const GateReach& reach);
    void RefreshPiece();
    Snapshot TakeSnapshot() const { return {m_spawnId, m_tilePos}; }
    void ApplyModelSettings() {
        m_model.ApplySettings();
        m_modelMayDiffer = false;
    }
    // The same, skipped while nothing can have changed the model's settings since the last push.
    void ApplyChangedModelSettings() {
        if (m_modelMayDiffer) {
            ApplyModelSettings();
        }
    }

    void SetUnderConstruction(platform::Color color, bool pulse);
    void ClearUnderConstruction();
    void TriggerQuake(float startDelay, float duration, float magnitude);
    void SetDamaged(DamageType damageType);
    void ClearDamaged();

    Vector2i TilePos() const { return m_tilePos; }
    platform::Vector3 WorldPos() const;
    bool UnderConstruction() const { return m_underConstruction; }
    bool IsDamaged() const { return m_damage == DamageType::Damaged; }
    bool IsDamageWarning() const { return m_damage == DamageType::Warning; }
    // Whoever edits the model may change its settings.
    RoadModel& Model() {
        m_modelMayDiffer = true;
        m_resting = false;
        return m_model;
    }
    // Whether the last step left nothing for the next ones to do (see Update).
    bool IsResting() const { return m_resting; }
    const RoadModel& Model() const { return m_model; }
    const PasrTimer& QuakeTimer() const { return m_quakeTimer; }

    int64_t m_spawnId = 0;
    EntityType m_entityType = EntityType::None;
    RoadData* m_roadData = nullptr;
    // Changed through SetDamaged and ClearDamaged, which report it to the economy.
    DamageType m_damage = DamageType::None;
    bool IsCityRoad = false;
    bool TempWorkData = false;
    // Owned by the resource economy.
    int m_demand = 0;
    float m_consumeRate = 0.0f;
    float m_damageTimer = 0.0f;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The economy skips the roads while the map's stamp stays: every change it reads goes through here.
    static void ReportEconomyChange();
    platform::Color CurrentTint() const;
    // The piece's type, data and name, without the model.
    void InitPiece(EntityType entityType);

    RoadModel m_model;
    // Set by every change of the model's settings (or of the model): most roads' settings stay as they are.
    bool m_modelMayDiffer = true;
    // The last step found a finished road with no quake running: until something changes the road or its
    // model, a step would compute what the model holds, so only the tint is looked at.
    bool m_resting = false;
    bool m_restedAsCityRoad = false;
    Vector2i m_tilePos = Invalid::TilePos;
    bool m_modelOnRefresh = false;
    bool m_underConstruction = false;
    bool m_underConstructionPulse = false;
    platform::Color m_constructionColor;
    Map* m_map = nullptr;
    PasrTimer m_quakeTimer;
    float m_quakeMagnitude = 0.0f;
};
