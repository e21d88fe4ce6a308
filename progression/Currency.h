#pragma once

#include "core/EntityType.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/storage/JsonRecord.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "progression/CurrencyRecord.h"
#include "progression/CurrencyType.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The player's coins, gems and expansion cards, and their icons and colours. Balances never go below 0.
// A scene singleton.
class Currency : public platform::SceneSingleton<Currency, platform::Component> {
public:
    using Snapshot = CurrencyRecord;

    static constexpr std::array<CurrencyType, 3> Types = {CurrencyType::Coins, CurrencyType::Gems,
                                                          CurrencyType::ExpansionCards};

    platform::SpritePtr m_spriteCoins;
    std::vector<platform::SpritePtr> m_animCoins;
    platform::Color m_colorCoins = platform::Color32(200, 175, 70, 255);
    platform::SpritePtr m_spriteGems;
    std::vector<platform::SpritePtr> m_gemSprites;
    platform::Color m_colorGems = platform::Color32(200, 0, 200, 255);
    platform::SpritePtr m_spriteExpansionCards;
    int m_newGameCoins = 1000;
    int m_newGameGems = 100;
    int m_newExpansionCards = 0;
    // Targets of the flying icons; each carries the tween that plays when an amount lands.
    platform::Ref<platform::Image> m_coinImage;
    platform::Ref<platform::Image> m_gemsImage;
    platform::SpritePtr m_largeCoinsSprite;
    platform::SpritePtr m_largeGemsSprite;
    platform::SpritePtr m_largeExpansionCardsSprite;
    std::string m_coinsText = "Coins";
    std::string m_gemsText = "Gems";
    std::string m_expansionCardsText = "Expansion Cards";

    int Coins() const { return m_coins; }
    int Gems() const { return m_gems; }
    int ExpansionCards() const { return m_expansionCards; }
    int Balance(CurrencyType currencyType) const;

    void SetCoins(int amount, bool instant);
    void SetGems(int amount, bool instant);
    void SetExpansionCards(int amount, bool instant);
    // Each returns the new balance.
    int AddCoins(int amount);
    int AddGems(int amount);
    int AddExpansionCards(int amount);
    // Credits an amount at once, with the counter's tween.
    void Add(int amount, CurrencyType currencyType);
    // Coins fly from the world position to the HUD; they are pending (earned, saved with the balance) until
    // the fly-in reports them landed. Amounts of 0 or below fly nowhere and change nothing.
    void WorldAddCoins(int amount, platform::Vector3 worldPos);
    void WorldAddGems(int amount, platform::Vector3 worldPos);
    int Pending(CurrencyType currencyType) const;
    // The fly-in's report that a hand-in landed: it leaves the pending amount and is credited.
    void Arrive(int amount, CurrencyType currencyType);
    // The session is left: what was in the air was saved with it and must not land in the next one.
    void DropPending();

    // Spends the whole amount, or nothing and false when the balance is short. A price of 0 or below is
    // always affordable and reports nothing. The reason goes to analytics for coins and gems.
    bool TrySpend(CurrencyType currencyType, int amount, std::string_view reason);
    // Kept for older callers: a short balance is emptied, and only what was really taken is reported.
    // Only amounts above 0 are spent; each returns the balance after the call.
    int SpendCoins(int amount, std::string_view reason);
    int SpendGems(int amount, std::string_view reason);
    int SpendExpansionCards(int amount);

    void ResetForNewGame();
    Snapshot TakeSnapshot() const;
    // Null behaves as ResetForNewGame.
    void Restore(const Snapshot* data);

    static platform::SpritePtr GetIcon(CurrencyType currencyType);
    static platform::SpritePtr GetIcon(EntityType entityType);
    static platform::SpritePtr GetLargeIcon(EntityType currencyType);
    static platform::Color GetColor(CurrencyType currencyType);
    static std::string GetText(EntityType entityType);
    // Empty for every currency without an animation.
    static std::span<const platform::SpritePtr> GetAnimIcons(CurrencyType currencyType);
    static bool IsValid(CurrencyType type);

private:
    void FlyIn(CurrencyType type, int amount, platform::Vector3 worldPos, platform::Transform* target,
               const std::vector<platform::SpritePtr>& sprites, bool animate);
    int* PendingOf(CurrencyType currencyType);
    void ReportSpent(CurrencyType currencyType, int spent, std::string_view reason) const;
    static void RestartTween(const platform::Ref<platform::Image>& image);

    int m_coins = 0;
    int m_gems = 0;
    int m_expansionCards = 0;
    std::array<int, Types.size()> m_pending{};
};
