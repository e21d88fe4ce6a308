#pragma once

#include "buildings/BuildingStatusPort.h"
#include "buildings/DialogOpenerPort.h"
#include "buildings/PlacementHudPort.h"
#include "buildings/ResourcesGainedPort.h"
#include "buildings/ShopPort.h"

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
    void OpenDialog(std::string_view menuName, bool) override { Opened.emplace_back(menuName); }
    void CloseDialog(std::string_view menuName, bool) override { Closed.emplace_back(menuName); }
    void Show(Building* building) override { StatusShown = building; }
    void ShowFirstLand(Building* building) override { FirstLandShown = building; }

    std::vector<std::string> Opened;
    std::vector<std::string> Closed;
    Building* StatusShown = nullptr;
    Building* FirstLandShown = nullptr;
};

class FakeShop : public ShopPort {
public:
    FakeShop() { Instance = this; }
    ~FakeShop() { Instance = nullptr; }
    int AddCards(EntityType, int delta) override { return delta; }
    int GetCardCount(EntityType) const override { return Cards; }
    void ShowShop(ShopType shopType, bool) override { ShownType = shopType; }
    ShopType GetShopType() const override { return ShopType::WorkRest; }
    int GetOpenTab() const override { return 4; }
    void SetTabOnOpen(int index) override { TabOnOpen = index; }
    void ScrollToEntity(EntityType type, bool playRefund) override {
        ScrolledTo = type;
        PlayRefund = playRefund;
    }

    int Cards = 99;
    std::optional<ShopType> ShownType;
    int TabOnOpen = -1;
    EntityType ScrolledTo = EntityType::None;
    bool PlayRefund = false;
};

// The reward fly-in: records what was handed to it.
class FakeGains : public ResourcesGainedPort {
public:
    FakeGains() { Instance = this; }
    ~FakeGains() { Instance = nullptr; }
    void Deploy(ResourceType, int, platform::Vector3, platform::Transform*, bool) override {}
    void Deploy(CurrencyType currency, int amount, platform::Vector3, platform::Transform*,
                const std::vector<platform::SpritePtr>&, bool) override {
        if (currency == CurrencyType::Coins) {
            Coins += amount;
        }
    }
    void DeployCards(EntityType cardType, int count, platform::Vector3) override {
        CardType = cardType;
        Cards += count;
    }
    int GetRemainingResource(ResourceType) const override { return 0; }
    int GetRemainingCurrency(CurrencyType) const override { return 0; }
    EntityType GetRemainingTruck(int) const override { return EntityType::None; }
    void Reset() override {}

    int Coins = 0;
    int Cards = 0;
    EntityType CardType = EntityType::None;
};

} // namespace placement_test
