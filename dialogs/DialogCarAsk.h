#pragma once

#include "core/EntityType.h"
#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

#include <string>
#include <vector>

class CitizenData;
class CitizenRarityData;
class Vehicle;
class VehicleData;

namespace platform {
class Button;
class GameObject;
class Image;
class MeshFilter;
class Text;
class Transform;
class TweenAnimation;
} // namespace platform

class CarAskRevealArea;

// The citizen waiting at the gate: the car drives onto a small stage, a press on it reveals the citizen
// (name, rarity, favourite building), and the wait bar counts down while the player accepts for coins,
// denies (the car drives off) or dismisses (it keeps waiting). A car seen once opens with the citizen shown.
// A scene singleton.
class DialogCarAsk : public platform::SceneSingleton<DialogCarAsk, UIMenu> {
public:
    // Set by the content (the editor's fields).
    float m_citizenPathDuration = 0.8f;
    std::vector<platform::Ref<platform::Transform>> m_pathPoints;
    float m_fillWidth = 0.0f;
    platform::Color m_titleBaseColor = platform::Color::White();
    platform::Ref<platform::MeshFilter> m_citizenMesh;
    platform::Ref<platform::MeshFilter> m_carMesh;
    platform::Ref<platform::MeshFilter> m_carLightsMesh;
    // Car: "MoveIn", "Idle", "CarDown", "CarUp"; citizen: "CitizenScale", "HappyJump".
    platform::Ref<platform::TweenAnimation> m_carTween;
    platform::Ref<platform::TweenAnimation> m_citizenTween;
    platform::Ref<platform::TweenAnimation> m_carContainerTween;
    platform::Ref<platform::TweenAnimation> m_infoContainerTween;
    platform::Ref<platform::TweenAnimation> m_titleTween;
    platform::Ref<platform::TweenAnimation> m_rarityTween;
    platform::Ref<platform::TweenAnimation> m_tapTextTween;
    platform::Ref<platform::Image> m_graph;
    platform::Ref<platform::Text> m_expireTime;
    platform::Ref<platform::Text> m_acceptPriceCoins;
    platform::Ref<platform::GameObject> m_infoContainer;
    platform::Ref<platform::Text> m_citizenText;
    platform::Ref<platform::Text> m_rarityText;
    platform::Ref<platform::GameObject> m_newCitizenTitle;
    platform::Ref<platform::GameObject> m_citizenIcon;
    platform::Ref<platform::Image> m_titleImage;
    platform::Ref<platform::GameObject> m_likesContainer;
    platform::Ref<platform::Text> m_likesCitizenName;
    platform::Ref<platform::Text> m_likesItem;
    platform::Ref<platform::Button> m_revealButton;
    platform::Ref<CarAskRevealArea> m_revealTrigger;
    platform::Ref<platform::Button> m_acceptButton;
    platform::Ref<platform::Button> m_denyButton;
    platform::Ref<platform::Button> m_dismissButton;

    static void Show(EntityType entityType, Vehicle& vehicle);

    // Bound in the scene.
    void PointerDown();
    void PointerUp();
    void OnCarFinishedIn();
    void CitizenRevealFinished(float delay);
    void OnHappyJumpFinished();
    void OnButtonAccept();
    void OnButtonDeny();
    void OnCloseMenu();
    // Also run as delayed calls.
    void DisableTapText();
    void ShowInfoContainer();

    Vehicle* GetVehicle() const;
    bool IsCarFinishedIn() const { return m_carFinishedIn; }
    bool IsCitizenTweenPlaying() const { return m_citizenTweenPlaying; }
    bool IsJumping() const { return m_jumping; }
    // The player has seen this car's citizen in an earlier opening.
    bool IsViewed(const Vehicle& vehicle) const;
    // The jump into the city cannot be cut short by the back key.
    bool IsBusy() const override { return m_jumping; }

protected:
    void Start() override;
    void Update() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void ShowFor(EntityType entityType, Vehicle& vehicle);
    // Where the content stood the citizen: the fields are set after the dialog wakes, so this waits for the
    // first frame or the first opening, whichever comes first.
    void RecordCitizenRest();
    void MarkViewed(Vehicle& vehicle);
    void InitDialog();
    void InitModels();
    void UpdateDialog();
    void FastForward();
    void SetupWaypoints();
    void SetRevealEnabled(bool enabled);
    void SetAnswerButtonsShown(bool shown);
    void CloseDialog();
    // Still in the gate queue: the car exists and the spawner holds it.
    bool IsStillQueued() const;
    // False (and 0) once the car has left the queue.
    bool SecondsBeforeDeparture(float& seconds) const;
    const CitizenData* Citizen() const;
    const CitizenRarityData* Pool() const;
    int AcceptPrice() const;

    platform::Ref<Vehicle> m_vehicle;
    const VehicleData* m_vehicleData = nullptr;
    EntityType m_entityType = EntityType::None;
    float m_updateTimer = 1.0f;
    platform::Vector3 m_citizenLocalPos;
    bool m_citizenRestRecorded = false;
    // The queued cars whose citizen was revealed; they open with the citizen shown. Not saved: a car that
    // leaves the queue or the session is dropped with it.
    std::vector<platform::Ref<Vehicle>> m_viewedCars;
    bool m_carFinishedIn = false;
    bool m_citizenTweenPlaying = false;
    // From accept until the jump's end, which completes the entry; the refresh pauses meanwhile.
    bool m_jumping = false;
};
