#pragma once

namespace platform {
class Transform;
}

// The kinds of HUD element a reward flies to.
enum class RewardTarget { Coins, Gems, ExpansionCards, Power, Food, Roads, Attraction, Trucks, Cards };

// The HUD's lookup of the element each kind of reward flies to. The HUD sets Instance while it lives;
// without it, or when it answers null, the fly-in aims at a fallback point of its own for that kind.
class RewardTargets {
public:
    static inline RewardTargets* Instance = nullptr;

    virtual platform::Transform* GetRewardTarget(RewardTarget kind) const = 0;

protected:
    ~RewardTargets() = default;
};
