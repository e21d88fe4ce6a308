#pragma once

#include "platform/scene/Ref.h"
#include "platform/text/EnumNames.h"

#include <cstdint>

namespace platform {
class Image;
}

// An animated number shown as the fill (or width) of a UI image.
class HUDNumber {
public:
    enum class IncType : int32_t {
        VALUE = 0,
    };

    HUDNumber(IncType incType, double minimum, double maximum, double current);

    // Binds the image and remembers its width now.
    void AddUIImage(platform::Image* image);
    void MaxSet(double value);
    // Clamped to minimum..maximum; instant jumps there, otherwise animates.
    void ChangeTo(double target, bool instant);
    // One animation step; call once per frame.
    void Update();

    double Current() const { return m_current; }
    double Target() const { return m_target; }
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    // (current - minimum) / (maximum - minimum), 0 for an empty range.
    float Fraction() const;

private:
    void Redraw();

    IncType m_incType;
    double m_minimum;
    double m_maximum;
    double m_current;
    double m_target;
    double m_speed = 0.0;
    platform::Ref<platform::Image> m_image;
    float m_startingWidth = 0.0f;
};

PLATFORM_ENUM_MEMBERS(HUDNumber::IncType, VALUE);
