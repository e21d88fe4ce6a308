#pragma once

#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteImage.h"

// The generated icons and panels of the in-city HUD, made once per engine and kept in its sprite atlas.
struct HUDSprites {
    platform::SpritePtr Panel;
    platform::SpritePtr BarBack;
    platform::SpritePtr BarFill;
    platform::SpritePtr Coin;
    platform::SpritePtr Gem;
    platform::SpritePtr People;
    platform::SpritePtr Smiley;
    platform::SpritePtr Power;
    platform::SpritePtr Food;
    platform::SpritePtr Roads;
    platform::SpritePtr Truck;
    platform::SpritePtr Shop;
    platform::SpritePtr ShopPressed;
    platform::SpritePtr Road;
    platform::SpritePtr RoadPressed;
    platform::SpritePtr Props;
    platform::SpritePtr PropsPressed;
    platform::SpritePtr Goal;
    platform::SpritePtr GoalNew;
    platform::SpritePtr GoalPressed;
    platform::SpritePtr Settings;
    platform::SpritePtr SettingsPressed;
    platform::SpritePtr Options;
    platform::SpritePtr OptionsPressed;
    platform::SpritePtr Quality;
    platform::SpritePtr QualityInset;

    static constexpr float kSliceBorder = 20.0f;

    static HUDSprites Get();
    // The coin and gem pictures at any size, for the places that show a currency larger than the HUD does.
    static platform::SpriteImage DrawCoin(int size);
    static platform::SpriteImage DrawGem(int size);
};
