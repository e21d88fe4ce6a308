/*
 * Builds the main scene in a fixed sequence: game controller, core managers, content tables,
 * world, progression, camera and effects, then the UI and the intro. Each step may use what
 * earlier steps created, so the order of the calls is part of the design. Objects needed across
 * steps travel as return values, namely the GameTime, the camera rig and the Ui bundle. Wiring
 * that needs both an early manager and a late UI object is done at the end of AssembleMainScene.
 */
#include "buildings/BuildingPlacement.h"
#include "buildings/FadedBuildingManager.h"
#include "buildings/Resource.h"
#include "buildings/ResourceTuning.h"
#include "content/GameScenes.h"
#include "content/GoalGameLink.h"
#include "content/ResourceAlertLink.h"
#include "content/audio/AudioContent.h"
#include "content/buildings/BuildingBaseTemplate.h"
#include "content/buildings/BuildingTable.h"
#include "content/dialogs/BuildingStatusContent.h"
#include "content/dialogs/CitizenDialogsContent.h"
#include "content/dialogs/CitizenEntryContent.h"
#include "content/dialogs/DeliveryDialogsContent.h"
#include "content/dialogs/DeliveryReportContent.h"
#include "content/dialogs/ExpansionDialogsContent.h"
#include "content/dialogs/GoalDialogsContent.h"
#include "content/dialogs/LevelUpContent.h"
#include "content/dialogs/PopulationContent.h"
#include "content/dialogs/RevealCardsContent.h"
#include "content/dialogs/SessionDialogsContent.h"
#include "content/dialogs/SuperchargeContent.h"
#include "content/dialogs/WelcomeBackContent.h"
#include "content/effects/OutlineContent.h"
#include "content/effects/ParticleContent.h"
#include "content/expansion/ExpansionContent.h"
#include "content/goals/GoalContent.h"
#include "content/hud/AssistantContent.h"
#include "content/hud/CommandBarContent.h"
#include "content/hud/EventPanelsContent.h"
#include "content/hud/HUDContent.h"
#include "content/hud/HUDSprites.h"
#include "content/hud/PlacementHudContent.h"
#include "content/hud/SuperchargeResultContent.h"
#include "content/levels/LevelContent.h"
#include "content/lighting/LightingContent.h"
#include "content/markers/MarkersContent.h"
#include "content/props/PropsContent.h"
#include "content/roads/RoadContent.h"
#include "content/roadtool/RoadHudContent.h"
#include "content/roadtool/RoadToolContent.h"
#include "content/scheduler/SchedulerContent.h"
#include "content/shop/ShopContent.h"
#include "content/shop/ShopScreenContent.h"
#include "content/ui/MenuContent.h"
#include "content/ui/MenuSprites.h"
#include "content/ui/UiBuilder.h"
#include "content/vehicles/CitizenArrivalsTable.h"
#include "content/vehicles/CommuteContent.h"
#include "content/vehicles/DisasterContent.h"
#include "content/vehicles/VehicleTable.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/AudioClock.h"
#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameLevelManager.h"
#include "game/InternalSaveGames.h"
#include "game/Scheduler.h"
#include "game/UITitleScreen.h"
#include "hud/HUDResourcesGained.h"
#include "hud/UIController.h"
#include "hud/UIInGameManager.h"
#include "hud/UIInGameManager3D.h"
#include "hud/UIMessage.h"
#include "map/Map.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryHistory.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/DebugGraphics.h"
#include "render/GameMaterials.h"
#include "render/OutlineCamera.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "services/GameTime.h"
#include "services/PersistentSceneObject.h"
#include "services/VPAnalyticsEngine.h"
#include "services/VPFacebookAnalytics.h"
#include "vehicles/CommuteManager.h"
#include "vehicles/SpawnerAdWatchDeliveries.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/VehicleDatabase.h"

#include <array>
#include <string>

namespace {

// Puts a new component on an object of its own and returns it, so that callers can fill in its
// fields. Those values arrive after the component has been added, so code that runs during its
// creation cannot rely on them.
template <class T>
T* Manager(const char* name, platform::Transform* parent = nullptr) {
    return platform::GameObject::Create(name, parent)->AddComponent<T>();
}

// A node that covers its parent: the anchors sit on opposite corners and the size adds nothing to
// them.
platform::GameObject* UiNode(const char* name, platform::Transform* parent) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<platform::RectTransform>();
    rect->SetAnchors(platform::Vector2(0.0f, 0.0f), platform::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(platform::Vector2(0.0f, 0.0f));
    return object;
}

template <class T>
T* UiManager(const char* name, platform::Transform* canvas) {
    return UiNode(name, canvas)->AddComponent<T>();
}

platform::Text* UiText(const char* name, platform::Transform* parent) {
    auto* text = UiNode(name, parent)->AddComponent<platform::Text>();
    text->SetFontSize(14);
    // Screen-wide texts only show information; they must not swallow the touches meant for the world.
    text->SetRaycastTarget(false);
    return text;
}

// The analytics services share one object that survives scene loads; each registers as it is created.
void CreateAnalyticsServices() {
    platform::GameObject* services = platform::GameObject::Create("AnalyticsServices");
    services->AddComponent<PersistentSceneObject>();
    services->AddComponent<VPAnalyticsEngine>();
    services->AddComponent<VPFacebookAnalytics>();
}

// Returns the GameTime because the lighting and the HUD's real-time text are connected to it only
// after the UI exists.
GameTime* CreateCoreManagers() {
    Manager<GameSettings>("GameSettings");
    auto* saveGames = Manager<InternalSaveGames>("InternalSaveGames");
    // The savegames are read from the folder right here, so their files must be in place when the
    // scene is assembled.
    saveGames->m_files =
        InternalSaveGames::ReadFolder(GameScenes::SaveGamesFolder(), InternalSaveGames::DefaultFileNames());
    auto* gameTime = Manager<GameTime>("GameTime");
    auto* audio = Manager<AudioManager>("AudioManager");
    AudioContent::Install(*audio);
    // The clock shares the audio manager's object and is added after the audio content has been
    // installed.
    audio->GetGameObject()->AddComponent<AudioClock>();
    Manager<Scheduler>("Scheduler")->m_taskRestrictions = SchedulerContent::TaskRestrictions();
    Manager<Analytics>("Analytics");
    CreateAnalyticsServices();
    return gameTime;
}

// Fills the building, vehicle, shop, goal and road content before the world managers are created,
// so that they can look it up from the start.
void CreateDatabases() {
    BuildingTable::Install();
    VehicleTable::Install();
    Manager<DeliveryDatabase>("DeliveryDatabase");
    ShopContent::Install(ShopContent::Read(ShopContent::TablePath()));
    GoalContent::Install(GoalContent::Read(GoalContent::TablePath()));
    RoadContent::Install();
}

void CreateWorldManagers() {
    // The map comes first because the building base, props, road tool and expansion installers
    // below all take a reference to it.
    Map* map = Manager<Map>("Map");
    map->m_vehicleBasePrefab = VehicleTemplates::kVehicleTemplate;
    BuildingBaseTemplate::Install(*map);
    PropsContent::Install(*map);
    RoadToolContent::Install(*map);
    // The table is read and the ExpansionTiers manager created while the arguments are evaluated,
    // in an order C++ leaves open. Both are finished before Install begins, but neither may depend
    // on the other.
    ExpansionContent::Install(ExpansionContent::Read(ExpansionContent::TablePath()), *map,
                              *Manager<ExpansionTiers>("ExpansionTiers"));
    // The tuning table is read before the Resource manager is created, and its values are applied
    // once the manager exists.
    ResourceTuning::Read(ResourceTuning::TablePath()).ApplyTo(*Manager<Resource>("Resource"));
    Manager<ResourceAlertLink>("ResourceAlertLink");
    Manager<GoalGameLink>("GoalGameLink");
    Manager<BuildingPlacement>("BuildingPlacement");
    CommuteContent::Install(*Manager<CommuteManager>("CommuteManager"));
    CitizenArrivalsTable::Install(*Manager<SpawnerCitizenVehicles>("SpawnerCitizenVehicles"));
    Manager<SpawnerAutoDeliveries>("SpawnerAutoDeliveries");
    Manager<SpawnerRewardDeliveries>("SpawnerRewardDeliveries")->m_hudTruckSprite = HUDSprites::Get().Truck;
    Manager<SpawnerAdWatchDeliveries>("SpawnerAdWatchDeliveries");
}

void CreateProgression() {
    Manager<GoalManager>("GoalManager");
    // Reads the shop table a second time: CreateDatabases installed its own copy and kept none,
    // while the card and currency managers need the values here.
    const ShopTable shop = ShopContent::Read(ShopContent::TablePath());
    ShopContent::Dress(*Manager<CardManager>("CardManager"), shop);
    ShopContent::Dress(*Manager<Currency>("Currency"), shop);
    Manager<DeliveryHistory>("DeliveryHistory");
    platform::GameObject* levels = platform::GameObject::Create("GameLevelManager");
    // The level content is placed under this object before GameLevelManager is added, so the
    // manager finds it there when it starts.
    LevelContent::Install(levels->GetTransform());
    levels->AddComponent<GameLevelManager>();
}

// Returns the rig because the screen fade it controls can be made only once the UI canvas exists.
CameraController* CreateCameraAndEffects() {
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag(platform::Camera::kMainCameraTag);
    // The camera keeps its default mask except for two layers, cleared by and-ing with the
    // inverted mask. If those layers were bits 1 and 2, a mask of 1111 in binary would become
    // 1001.
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // The world's sounds fade with their distance from the camera.
    cameraObject->AddComponent<platform::AudioListener>();
    // Faded building and road parts are seen only through the merged pulsing mesh.
    camera->SetCullingMask(camera->CullingMask() &
                           ~platform::LayerMask::GetMask("BuildingFaded", "RoadFaded"));
    auto* rig = cameraObject->AddComponent<CameraController>();
    // The intro's three shots of the demonstration city: along its ring road, up the entrance road to the
    // highway, and a wide turn over the whole town (world units; the ring spans x -7..8, z 7..14).
    rig->m_introPan = {{
        {20.0f, {-8.0f, 0.0f, 7.0f}, {8.0f, 0.0f, 7.0f}, 22.0f},
        {150.0f, {0.5f, 0.0f, 15.0f}, {0.5f, 0.0f, 24.0f}, 18.0f},
        {300.0f, {2.0f, 0.0f, 10.5f}, {-4.0f, 0.0f, 10.5f}, 32.0f},
    }};
    Manager<GameMaterials>("GameMaterials");
    OutlineContent::CreateManager(*cameraObject);
    ParticleContent::CreateManager();
    Manager<DebugGraphics>("DebugGraphics");
    Manager<FadedBuildingManager>("FadedBuildingManager");
    return rig;
}

// The camera rig's black cover over everything on the UI canvas (the boot splash draws above it).
void CreateScreenFade(CameraController& rig, platform::Transform* canvas) {
    platform::GameObject* object = UiNode("ScreenFade", canvas);
    // The cover has a canvas of its own so that its layer number, and not its place among the
    // children of the UI canvas, decides what it covers.
    auto* layer = object->AddComponent<platform::Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortOrder(MenuContent::kScreenFadeLayer);
    auto* image = object->AddComponent<platform::Image>();
    image->SetColor(platform::Color::Black());
    // The cover spans the whole canvas, so as a raycast target it could take the touches meant for
    // the UI beneath it.
    image->SetRaycastTarget(false);
    rig.m_screenFadeImage = image;
}

// Bottom right, clear of the advisor and the title; the intro shows it only while its sequence runs.
platform::GameObject* CreateIntroSkipButton(platform::Transform* canvas) {
    const MenuSprites sprites = MenuSprites::Get();
    // Both anchors sit on the bottom right corner, so the button keeps its size of 200 by 64. The
    // offset of -24 and 24 moves it in from the right edge and up from the bottom.
    platform::RectTransform* rect = UiBuilder::Fixed(
        "IntroSkipButton", canvas, platform::Vector2(1.0f, 0.0f), platform::Vector2(1.0f, 0.0f),
        platform::Vector2(200.0f, 64.0f), platform::Vector2(-24.0f, 24.0f));
    // The handler looks up GameIntro at each press instead of capturing it, because CreateIntro
    // makes the intro only after this button. A press without an intro does nothing.
    UiBuilder::AddButton(rect, sprites.Button, sprites.ButtonPressed, "Skip", UiBuilder::kButtonFontSize, [] {
        if (GameIntro::Instance != nullptr)
            GameIntro::Instance->UICallback_OnSkip();
    });
    return rect->GetGameObject();
}

// Carries the UI objects that later steps connect to the game, the clock, the lighting and the
// intro.
struct Ui {
    platform::Transform* Canvas = nullptr;
    UITitleScreen* TitleScreen = nullptr;
    platform::Text* DebugText = nullptr;
    platform::GameObject* DebugHUD = nullptr;
    platform::Text* LifeTimeText = nullptr;
    platform::Transform* ClockParent = nullptr;
    platform::GameObject* SkipButton = nullptr;
};

Ui CreateUi() {
    Ui ui;
    platform::GameObject* canvasObject = platform::GameObject::Create("UICanvas");
    // The canvas is published through Utils before any UI content is created, so that content can
    // already ask for it.
    Utils::SetUICanvas(canvasObject->AddComponent<platform::Canvas>());
    ui.Canvas = canvasObject->GetTransform();
    // The HUD is built first because its results feed the assistant, the pointing hand, the
    // lighting and the city age text.
    const HUDContent::Result hud = HUDContent::Create(ui.Canvas);
    ui.ClockParent = hud.ClockParent;
    ui.LifeTimeText = hud.CityAge;
    const AssistantContent::Result assistant = AssistantContent::Create(ui.Canvas, hud.Manager);
    MarkersContent::CreateFlyIn(ui.Canvas);
    PlacementHudContent::Create(ui.Canvas);
    RoadHudContent::Create(ui.Canvas);
    EventPanelsContent::CreateDisasterPanel(ui.Canvas);
    EventPanelsContent::CreatePictureInPicture(ui.Canvas);
    SuperchargeResultContent::Create(ui.Canvas);
    CommandBarContent::Create(ui.Canvas);
    ShopScreenContent::Create(ui.Canvas);
    const DialogBuildingStatus* status = BuildingStatusContent::Create(ui.Canvas);
    CitizenDialogsContent::CreateThoughts(ui.Canvas);
    CitizenDialogsContent::CreateList(ui.Canvas);
    CitizenDialogsContent::CreateHappiness(ui.Canvas);
    DeliveryReportContent::Create(ui.Canvas);
    DialogDeliveries* deliveries = DeliveryDialogsContent::CreateOverview(ui.Canvas);
    DialogDeliveryTruckAsk* truckAsk = DeliveryDialogsContent::CreateTruckAsk(ui.Canvas);
    // The hand is made with the assistant but aimed only here, since its targets include the
    // status and delivery dialogs created in between.
    AssistantContent::AimHand(*assistant.Hand,
                              {hud.DeliveriesButton, hud.ExpressPanel, status, deliveries, truckAsk});
    CitizenEntryContent::CreateCarAsk(ui.Canvas);
    CitizenEntryContent::CreateLikeDiscovered(ui.Canvas);
    RevealCardsContent::Create(ui.Canvas);
    ExpansionDialogsContent::CreateUnlockDialog(ui.Canvas);
    ExpansionDialogsContent::CreateZoneDialog(ui.Canvas);
    GoalDialogsContent::Create(ui.Canvas);
    LevelUpContent::Create(ui.Canvas);
    PopulationContent::Create(ui.Canvas);
    SuperchargeContent::Create(ui.Canvas);
    WelcomeBackContent::Create(ui.Canvas);
    SessionDialogsContent::CreateGameFinished(ui.Canvas);
    SessionDialogsContent::CreateInactiveQuit(ui.Canvas);
    SessionDialogsContent::CreateOptions(ui.Canvas);
    ui.TitleScreen = MenuContent::CreateMenus(ui.Canvas);
    ui.DebugText = UiText("DebugText", ui.Canvas);
    ui.DebugHUD = UiNode("DebugHUD", ui.Canvas);
    // Starts hidden; the game controller receives the object later through m_debugHUDItems.
    ui.DebugHUD->SetActive(false);
    ui.SkipButton = CreateIntroSkipButton(ui.Canvas);
    MarkersContent::CreateMarkerManagers(ui.Canvas);
    return ui;
}

// Needs the finished UI for the skip button. The two scenery objects are created empty here and
// handed to the intro as its default and fake sets.
void CreateIntro(const Ui& ui) {
    platform::GameObject* defaultScenery = platform::GameObject::Create("DefaultScenery");
    platform::GameObject* fakeScenery = platform::GameObject::Create("FakeScenery");
    auto* intro = Manager<GameIntro>("GameIntro");
    intro->m_defaultScenery.emplace_back(defaultScenery);
    intro->m_fakeScenery = fakeScenery;
    intro->m_skipButton = ui.SkipButton;
}

} // namespace

void GameScenes::AssembleMainScene() {
    // The controller first: its creation runs the start-up routine that every other manager relies on.
    Game* game = Manager<Game>("Game");
    GameTime* gameTime = CreateCoreManagers();
    CreateDatabases();
    CreateWorldManagers();
    CreateProgression();
    CameraController* rig = CreateCameraAndEffects();
    // After the materials: the saucer's parts take theirs as they are made.
    DisasterContent::Install();
    // Everything from here on needs the canvas or another part of the Ui bundle, so it cannot move
    // above this call.
    const Ui ui = CreateUi();
    CreateScreenFade(*rig, ui.Canvas);
    LightingContent::Install(*gameTime, ui.ClockParent);
    CreateIntro(ui);
    // These fields are set long after the controller was created, so its start-up routine must not
    // depend on the title screen or the debug objects.
    game->m_titleScreen = ui.TitleScreen;
    game->m_debugText = ui.DebugText;
    game->m_debugHUDItems = ui.DebugHUD;
    gameTime->SetHudRealTime(ui.LifeTimeText);
    // Last: the controller registers the menus that exist when it is created.
    MenuContent::CreateController(ui.Canvas);
}
