/*
 * Holds the references, handlers and state of the building status dialog, whose methods are spread
 * over several sources. Open stores the building and the mode; the filling and camera methods then
 * work from that building, while SwapMode turns the mode into the page on show. An opening runs
 * SwapMode, then InitDialog, and after that UpdateDialog repeats for as long as the dialog is in
 * use. The filling helpers test widget references before use, so a layout may leave widgets out.
 */
#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingStatusPort.h"
#include "dialogs/DialogOrientationSetup.h"
#include "hud/ScreenOrientation.h"
#include "hud/UIMenu.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <vector>

class UICard;
class UIVariantButton;

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class TweenAnimation;
} // namespace platform

// A tapped building's status: what it is, how full its stores and bays are, what the next level brings;
// upgrade, supercharge, move and a citizen's thoughts from here. Its second page chooses the building's
// look, paid on an ordinary opening and free on a first landing. A scene singleton.
class DialogBuildingStatus
    : public platform::SceneSingleton<DialogBuildingStatus, UIMenu, BuildingStatusPort> {
public:
    // The page on show or the one being turned to: ChangeMode stores the new mode at once, while
    // the roots follow half-way through the tween.
    enum class Mode { Info = 0, Variants = 1 };

    // The layout of one building kind.
    struct UIPositions {
        float m_dialogHeight = 0.0f;
        float m_infoContainerHeight = 0.0f;
        float m_upgradeContainerHeight = 0.0f;
        platform::Vector2 m_moveButtonPos;
        platform::Vector2 m_variantButtonPos;
        std::vector<platform::Ref<platform::GameObject>> m_enabledObjects;
        // Switched off after m_enabledObjects are switched on, so an object in both lists ends up
        // off.
        std::vector<platform::Ref<platform::GameObject>> m_disabledObjects;
    };

    // SetPositions chooses among these six by the building's kind flags. A building with none of
    // the flags keeps the layout applied last.
    UIPositions m_restPositions;
    UIPositions m_playPositions;
    UIPositions m_workPositions;
    UIPositions m_decorationPositions;
    UIPositions m_attractionPositions;
    UIPositions m_servicePositions;

    // Gives the position and rotation of m_dialogRoot for an orientation; its height comes from
    // the building kind's layout instead.
    OrientationSetup m_dialogPositions;
    platform::Ref<platform::RectTransform> m_dialogRoot;
    // Added to the building's world position when the screen turns while the dialog is open, x to
    // x and y to y, with z left alone. An opening measures its offset with rays and does not use
    // these two.
    platform::Vector2 m_landscapeOffset;
    platform::Vector2 m_portraitOffset;
    // The layers given to the rays that look for ground under the dialog and under its target.
    int m_offsetMask = 0;
    // The centre of this rectangle on screen is where the framing wants the building to appear.
    platform::Ref<platform::RectTransform> m_buildingUiTarget;
    // May be left empty: the pages then swap at once and IsBusy stays false.
    platform::Ref<platform::TweenAnimation> m_transitionTween;
    // The width of a full bar for production, coins and people when its image is not a filled one:
    // at 100, a share of 0.25 is 25 wide.
    float m_statusFillLength = 100.0f;
    float m_cardFillLength = 100.0f;

    // Tints the button's image only; its label turns white when the button is enabled, whatever is
    // set here. The disabled colour goes to both.
    platform::Color m_extraShiftButtonEnabled = platform::Color::White();
    platform::Color m_extraShiftButtonDisabled = platform::Color::Grey();
    // This pair tints the coin background, by whether cards and coins together cover the next
    // level.
    platform::Color m_upgradeAvailableColor = platform::Color::White();
    platform::Color m_upgradeUnAvailableColor = platform::Color::Grey();
    platform::SpritePtr m_upgradeAvailableSprite;
    platform::SpritePtr m_upgradeAvailableDownSprite;
    // Also the button's picture while the next level cannot be paid for, not only at the last
    // level.
    platform::SpritePtr m_fullyUpgradedSprite;

    platform::Ref<platform::Text> m_textTitle;
    platform::Ref<platform::Image> m_titleBackground;
    platform::Ref<platform::RectTransform> m_infoRoot;
    platform::Ref<platform::RectTransform> m_upgradeRoot;
    platform::Ref<platform::GameObject> m_statusRoot;
    platform::Ref<platform::GameObject> m_variantsRoot;
    platform::Ref<platform::GameObject> m_infoPeopleRoot;
    platform::Ref<platform::GameObject> m_infoTaxRoot;
    platform::Ref<platform::GameObject> m_infoResourceRoot;
    platform::Ref<platform::Text> m_resourceProgress;
    platform::Ref<platform::Image> m_resourceFill;
    platform::Ref<platform::Image> m_infoProductionIcon;
    platform::Ref<platform::Image> m_resourceIcon;
    platform::Ref<platform::Text> m_taxProgress;
    platform::Ref<platform::Image> m_taxFill;
    platform::Ref<platform::Image> m_taxIcon;
    platform::Ref<platform::Text> m_peopleText;
    platform::Ref<platform::Image> m_peopleFill;
    platform::Ref<platform::Image> m_peopleIcon;
    platform::Ref<platform::Text> m_upgradeTaxTitle;
    platform::Ref<platform::Text> m_upgradeTaxNext;
    platform::Ref<platform::Text> m_upgradeProductionTitle;
    platform::Ref<platform::Image> m_upgradeProductionIcon;
    platform::Ref<platform::Text> m_upgradeProductionNext;
    platform::Ref<platform::Text> m_upgradePeopleTitle;
    platform::Ref<platform::Image> m_upgradePeopleIcon;
    platform::Ref<platform::Text> m_upgradePeopleNext;
    platform::Ref<platform::GameObject> m_upgradePanelPrice;
    platform::Ref<UICard> m_UICard;
    std::vector<platform::Ref<platform::Image>> m_cardIcons;
    platform::Ref<platform::Image> m_cardImage;
    platform::Ref<platform::Text> m_textRequiredCards;
    platform::Ref<platform::Image> m_requiredCardsFill;
    platform::Ref<platform::Text> m_priceCoins;
    platform::Ref<platform::Image> m_coinBackground;
    platform::Ref<platform::Image> m_upgradeBackground;
    // FillNextLevel switches exactly one of this object and m_fullyUpgradeObject on: this one
    // while there is a next level, the other at the last.
    platform::Ref<platform::GameObject> m_upgradeAvailableObject;
    platform::Ref<platform::GameObject> m_fullyUpgradeObject;
    platform::Ref<platform::Button> m_upgradeButton;
    platform::Ref<platform::Image> m_upgradeButtonImage;
    platform::Ref<platform::Text> m_typeText;
    platform::Ref<platform::Image> m_typeIcon;
    platform::Ref<platform::Text> m_rarityText;
    // Shared by two fillers: FillNextLevel writes it for attractions and empties it at the last
    // level, and FillExtraInfo then writes it for service buildings.
    platform::Ref<platform::Text> m_extraTitle;
    platform::Ref<platform::Text> m_extraValue;
    // Its active state also tells UpdateSuperchargeLine whether there is anything to refresh.
    platform::Ref<platform::GameObject> m_extraShiftRoot;
    platform::Ref<platform::Button> m_overtimeButton;
    platform::Ref<platform::Text> m_extraShiftButtonText;
    platform::Ref<platform::Image> m_extraShiftButtonImage;
    platform::Ref<platform::RectTransform> m_moveRoot;
    platform::Ref<platform::RectTransform> m_variantRoot;
    platform::Ref<platform::Image> m_statusIcon;

    // The variant page.
    platform::Ref<platform::GameObject> m_variantOption;
    platform::Ref<platform::RectTransform> m_variantContent;
    platform::Ref<platform::RectTransform> m_variantDialogRoot;
    platform::Ref<platform::RectTransform> m_variantMaskRoot;
    platform::Ref<platform::RectTransform> m_variantContainerRoot;
    float m_variantsHeightCost = 0.0f;
    float m_variantsHeightNoCost = 0.0f;
    float m_variantsScrollHeightCost = 0.0f;
    float m_variantsScrollHeightNoCost = 0.0f;
    std::string m_variantCostPrefab;
    std::string m_variantNoCostPrefab;
    float m_variantSpacing = 0.0f;
    platform::Ref<platform::GameObject> m_acceptVariantButton;
    platform::Ref<platform::GameObject> m_cancelVariantButton;

    void Show(Building* building) override;
    // Starts on the variant page and marks the opening as a first landing. Unlike Show, it records
    // no screen visit.
    void ShowFirstLand(Building* building) override;
    // Already true while the tween is still turning to the variant page.
    bool IsVariantSelectShowing() const { return m_mode == Mode::Variants; }
    // The page-switch tween is playing.
    bool IsBusy() const override;

    void OnButtonUpgrade();
    // Checks the price again: it may be bound to a button directly, or the holdings may have changed
    // since the dialog opened.
    void ConfirmUpgrade();
    // Only turns back to the status page; it returns no cards or coins.
    void CancelUpgrade();
    void OnButtonSupercharge();
    void OnButtonMove();
    // The index runs over the assigned vehicles; one outside that range is ignored after the click
    // sound.
    void OnParkingBayClicked(int index);
    void OnInAnimationStarted() {}
    void OnInAnimationFinished() {}
    // These six apply a layout directly and need no building to be set.
    void TestSetWork() { ApplyPositions(m_workPositions); }
    void TestSetRest() { ApplyPositions(m_restPositions); }
    void TestSetPlay() { ApplyPositions(m_playPositions); }
    void TestSetDecoration() { ApplyPositions(m_decorationPositions); }
    void TestSetAttraction() { ApplyPositions(m_attractionPositions); }
    void TestSetService() { ApplyPositions(m_servicePositions); }

    void VariantButtonPressed();
    void ChangeVariant(UIVariantButton* variant);
    void CancelVariantPressed();
    void AcceptVaraintPressed();

    // Can still give the last building after the dialog has closed, so a caller that means the
    // open one should ask IsInUse as well.
    Building* GetBuilding() const { return m_building.Get(); }
    Mode GetMode() const { return m_mode; }
    int DefaultVariant() const { return m_defaultVariant; }
    // The look on show: the selected button's, else the building's own.
    int PreviewedVariant() const;
    bool IsFirstLand() const { return m_firstLand; }
    const std::vector<platform::Ref<UIVariantButton>>& Variants() const { return m_variants; }
    // The point the camera was last sent to frame the building.
    platform::Vector3 LastLookAt() const { return m_lastLookAt; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnShowUiElement() override;
    void OnHideUiElement() override;

private:
    void Open(Building* building, Mode mode, bool firstLand);
    // Switches with the tween when there is one; SwapMode is the immediate step behind it.
    void ChangeMode(Mode newMode);
    void SwapMode();
    // Hidden while another dialog covers this one: the building stays selected and the page as it was.
    bool IsCovered() const;
    void CloseSelf();
    void ReleaseBuilding();

    // Filling and the per-frame refresh (DialogBuildingStatusFill.cpp).
    void InitDialog();
    void UpdateDialog();
    void SetPositions();
    void ApplyPositions(const UIPositions& positions);
    void ApplyPlacement(ScreenOrientation orientation);
    void FillTitle();
    void FillCard(const Building& building);
    void FillNextLevel(const Building& building);
    void FillExtraInfo(const Building& building);
    void FillSuperchargeLine(const Building& building);
    void ChooseStatusIcon(const Building& building);
    void UpdateProduction(const Building& building);
    void UpdateCoins(const Building& building);
    void UpdateBays(const Building& building);
    void UpdateNextLevel(const Building& building);
    void UpdateSuperchargeLine(const Building& building);
    void SetUpgradeSprites(const platform::SpritePtr& idle, const platform::SpritePtr& pressed);

    // Camera framing (DialogBuildingStatusCamera.cpp).
    void FrameBuilding();
    // Not const, because it also measures m_targetScreenPos anew.
    platform::Vector3 GetCameraOffset();
    void OnOrientationChanged(ScreenOrientation orientation);

    // The variant page (DialogBuildingStatusVariants.cpp).
    void SetupVariantButton();
    void SetupVariants();
    void ClearVariants();
    void CloseVariants();
    int VariantPrice(const Building& building) const;

    Mode m_mode = Mode::Info;
    // Set by Open and kept after closing, which is why Update and OnOrientationChanged ask IsInUse
    // too.
    platform::Ref<Building> m_building;
    std::vector<platform::Ref<UIVariantButton>> m_variants;
    // Open resets it to -1 before the page is laid out, so the previous building's value does not
    // carry over.
    int m_defaultVariant = -1;
    bool m_firstLand = false;
    // Set by OnButtonSupercharge so that ReleaseBuilding leaves the building selected; the next
    // completed Open clears it.
    bool m_switchingToSuperchargeDialog = false;
    // Set while Open shows the element, before the new building is taken.
    bool m_opening = false;
    platform::SpritePtr m_resourceSprite;
    // In screen coordinates with z at 0; measured in Start and again each time an offset is worked
    // out.
    platform::Vector3 m_targetScreenPos;
    platform::Vector3 m_lastLookAt;
    platform::EventSubscription m_orientationSubscription;
};
