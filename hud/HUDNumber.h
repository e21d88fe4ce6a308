#pragma once

#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Image;
class Text;
} // namespace platform

// An animated number that counts toward its target with a step growing as e^(6t), and writes itself into a
// bound text and a bound fill image. A plain object: its owner calls Update once per frame.
class HUDNumber {
public:
    enum class IncType : int32_t {
        NONE = -1,
        VALUE = 0,
        VALUEwithMAX = 1,
        TIME = 2,
    };

    HUDNumber() = default;
    HUDNumber(IncType type, double min, double max, double current);
    virtual ~HUDNumber() = default;
    HUDNumber(const HUDNumber&) = default;
    HUDNumber& operator=(const HUDNumber&) = default;

    void Init(IncType type, double min, double max, double current);
    // Clamped to min..max; a non-finite target is refused (logged) so the count cannot run for ever.
    void ChangeTo(double target, bool instant);
    void ChangeDelta(double delta);
    void Update();
    // Finishes at the target and runs the end callback.
    void End();
    void UpdateUI();

    // Bound objects are weak: a destroyed text or image is simply no longer written.
    void AddUIText(platform::Text* text);
    // Remembers the image's width now as the full width of a sliced bar.
    void AddUIImage(platform::Image* image);
    // The target is not re-clamped.
    void MaxSet(double max);
    // Runs when a change ends (the engine has no send-message-by-name, so the message is a callback).
    void SetReceiver(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }

    virtual std::string ToString() const;
    // "2d 5h", "3h 20m", "5m 30s", "45s"; the blank after the first part stays when the second is 0.
    static std::string SecToString(int seconds);

    // 0 when the range is empty or not finite.
    double Ratio() const { return RatioOf(fCurrent); }
    double TargetRatio() const { return RatioOf(fTarget); }
    double Current() const { return fCurrent; }
    double Target() const { return fTarget; }
    double Min() const { return fMin; }
    double Max() const { return fMax; }
    IncType Type() const { return eType; }
    void TypeSet(IncType type) { eType = type; }
    bool InChange() const { return bInChange; }
    float StartingWidth() const { return m_startingWidth; }

private:
    double RatioOf(double value) const;
    double Clamp(double value) const;

    bool bInChange = false;
    float fAge = 0.0f;
    float fInc = 1.0f;
    double fTarget = 0.0;
    double fMin = 0.0;
    double fMax = 1.0;
    double fCurrent = 0.0;
    IncType eType = IncType::VALUEwithMAX;
    std::function<void()> m_onEnd;
    platform::Ref<platform::Text> UIText;
    platform::Ref<platform::Image> UIImage;
    float m_startingWidth = 0.0f;
};

PLATFORM_ENUM_MEMBERS(HUDNumber::IncType, NONE, VALUE, VALUEwithMAX, TIME);
