/*
 * Fakes for the ports that building placement talks to: they record what they are told and answer
 * queries from plain public fields or constants. Each one puts itself into its port's static
 * Instance when constructed and sets that to null when destroyed. A test should therefore keep one
 * of each alive at a time, for as long as the code that uses the port runs.
 */
#pragma once

#include "buildings/BuildingStatusPort.h"
#include "buildings/DialogOpenerPort.h"
#include "buildings/PlacementHudPort.h"
#include "buildings/ShopPort.h"
#include "support/FakeFlyIn.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace placement_test {

// The placement HUD as the building tool sees it: what it was last told.
class FakePlacementHud : public PlacementHudPort {
public:
    FakePlacementHud() { Instance = this; }
    ~FakePlacementHud() { Instance = nullptr; }

    // Opening starts from a valid placement, whatever the previous session left behind. The sprite
    // is ignored, and a target set earlier is not touched here.
    void Open(std::string_view footerText, std::string_view headerText, Callback footerCloseCallback,
              platform::SpritePtr) override {
        IsOpen = true;
        Valid = true;
        Footer = footerText;
        Header = headerText;
        FooterClose = std::move(footerCloseCallback);
    }
    void Close() override {
        IsOpen = false;
        ClearTarget();
    }
    // The callbacks are kept so that a test can invoke them itself, as a press on the matching
    // button would.
    void SetTarget(const TargetObject& targetObject, bool autoZoom, Callback confirm, Callback cancel,
                   Callback rotate, Callback remove) override {
        Target = targetObject.GetTransform();
        AutoZoom = autoZoom;
        Confirm = std::move(confirm);
        Cancel = std::move(cancel);
        Rotate = std::move(rotate);
        Delete = std::move(remove);
    }
    void ClearTarget() override {
        Target = nullptr;
        Confirm = Cancel = Rotate = nullptr;
    }
    bool HasTarget() const override { return Target != nullptr; }
    void SetValidPlacement() override { Valid = true; }
    void SetInvalidPlacement() override { Valid = false; }
    void UpdateFooterText(std::string_view text) override { Footer = text; }
    // Holds just the latest feedback, whereas floating texts pile up in call order. The text is
    // copied because a string_view does not own its characters.
    void SetExpansionTarget(platform::Vector3 target, std::string_view text, bool popFeedback) override {
        ExpansionFeedback = {target, std::string(text), popFeedback};
    }
    void ShowFloatingText(platform::Vector3 worldPos, std::string_view richText) override {
        FloatingTexts.emplace_back(worldPos, std::string(richText));
    }
    void HideCommandBar() override {}

    struct Feedback {
        platform::Vector3 Point;
        std::string Text;
        bool PopFeedback = false;
    };

    bool IsOpen = false;
    bool Valid = true;
    bool AutoZoom = false;
    std::string Footer;
    std::string Header;
    platform::Transform* Target = nullptr;
    Callback FooterClose, Confirm, Cancel, Rotate, Delete;
    std::optional<Feedback> ExpansionFeedback;
    std::vector<std::pair<platform::Vector3, std::string>> FloatingTexts;
};

// Serves two ports with one object. Both bases have an Instance, so each assignment must name its
// base. Dialog ids are appended in call order, which lets a test check sequence and repeats, while
// the status views keep the last building shown.
class FakeDialogs : public DialogOpenerPort, public BuildingStatusPort {
public:
    FakeDialogs() {
        DialogOpenerPort::Instance = this;
        BuildingStatusPort::Instance = this;
    }
    ~FakeDialogs() {
        DialogOpenerPort::Instance = nullptr;
        BuildingStatusPort::Instance = nullptr;
    }
    void OpenDialog(DialogId dialog, bool) override { Opened.push_back(dialog); }
    void CloseDialog(DialogId dialog, bool) override { Closed.push_back(dialog); }
    void Show(Building* building) override { StatusShown = building; }
    void ShowFirstLand(Building* building) override { FirstLandShown = building; }

    std::vector<DialogId> Opened;
    std::vector<DialogId> Closed;
    Building* StatusShown = nullptr;
    Building* FirstLandShown = nullptr;
};

class FakeShop : public ShopPort {
public:
    FakeShop() { Instance = this; }
    ~FakeShop() { Instance = nullptr; }
    // Reports the whole change as accepted but leaves Cards as it is, so a test that needs another
    // stock sets Cards itself.
    int AddCards(EntityType, int delta) override { return delta; }
    int GetCardCount(EntityType) const override { return Cards; }
    // The count is shared by all entity types: with the default of 99, a request for 99 succeeds
    // and one for 100 fails.
    bool HasCards(EntityType entityType, int count) const override {
        return GetCardCount(entityType) >= count;
    }
    void ShowShop(ShopType shopType, bool) override { ShownType = shopType; }
    ShopType GetShopType() const override { return ShopType::WorkRest; }
    int GetOpenTab() const override { return 4; }
    void SetTabOnOpen(int index) override { TabOnOpen = index; }
    void ScrollToEntity(EntityType type, bool playRefund) override {
        ScrolledTo = type;
        PlayRefund = playRefund;
    }

    int Cards = 99;
    // Empty until ShowShop is called, so a test can tell that the shop was not shown; -1 in
    // TabOnOpen likewise means that no tab was requested.
    std::optional<ShopType> ShownType;
    int TabOnOpen = -1;
    EntityType ScrolledTo = EntityType::None;
    bool PlayRefund = false;
};

using FakeGains = support::FakeFlyIn;

} // namespace placement_test
