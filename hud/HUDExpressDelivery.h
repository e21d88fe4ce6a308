#pragma once

#include "hud/UIMenu.h"
#include "platform/math/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"
#include "vehicles/ExpressDeliveryPort.h"

class DeliverySlot;

namespace platform {
class Image;
class RawImage;
class Text;
} // namespace platform

// The panel of the reward truck on its way: its icon, a bar filling until arrival, the time left, the gem
// price of skipping the wait and a scrolling stripe; a tap opens the truck's dialog. A scene singleton.
class HUDExpressDelivery : public platform::SceneSingleton<HUDExpressDelivery, UIMenu, ExpressDeliveryPort> {
public:
    platform::Ref<platform::Image> m_truckIcon;
    platform::Ref<platform::Image> m_timerFill;
    platform::Ref<platform::RawImage> m_tile;
    platform::Ref<platform::Text> m_timerText;
    platform::Ref<platform::Text> m_costText;
    // Texture widths per second.
    float m_scrollRate = 0.0f;

    // The share of the bar filled with `secsUntilArrival` left of `secsEnRoute`: empty when ordered, full on
    // arrival; a trip of no length reads as arrived, or as not started while time is left.
    static float ArrivalFill(float secsUntilArrival, float secsEnRoute);

    // Ignored while a slot is shown.
    void Show(int slot);
    // Forgets its delivery slot and hides its overlay.
    void Close(bool instant);
    // The HUD came back to a mode that shows this panel: shows it again while its truck is still on its way.
    void CheckResume();
    void OnButtonClick();
    int Slot() const { return m_deliverySlot; }
    float StartingFillWidth() const { return m_startingFillWidth; }

    bool IsExpressDeliveryShowing() const override { return IsInUse(); }
    void ShowExpressDelivery(int slot) override { Show(slot); }
    void CloseExpressDelivery(bool instant) override { Close(instant); }

protected:
    void Awake() override;
    void Update() override;

private:
    DeliverySlot* ShownSlot() const;
    bool IsOnItsWay(int slot) const;
    void Initialise(DeliverySlot& slot);
    void Refresh(DeliverySlot& slot, bool forced);
    void Scroll(float deltaTime);

    int m_deliverySlot = -1;
    platform::Rect m_scrollRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_startingFillWidth = 0.0f;
    int m_secsUntilArrival_Int = -1;
};
