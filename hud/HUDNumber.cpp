#include "hud/HUDNumber.h"

#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// The step grows each frame so long changes do not crawl.
constexpr double kAcceleration = 4.0;

platform::RectTransform* RectOf(platform::Image* image) {
    return image->GetComponent<platform::RectTransform>();
}

} // namespace

HUDNumber::HUDNumber(IncType incType, double minimum, double maximum, double current)
    : m_incType(incType), m_minimum(minimum), m_maximum(maximum), m_current(current), m_target(current) {}

void HUDNumber::AddUIImage(platform::Image* image) {
    m_image = image;
    if (image == nullptr) {
        return;
    }
    if (platform::RectTransform* rect = RectOf(image)) {
        m_startingWidth = rect->SizeDelta().x;
    }
    Redraw();
}

void HUDNumber::MaxSet(double value) {
    m_maximum = value;
    Redraw();
}

void HUDNumber::ChangeTo(double target, bool instant) {
    m_target = std::clamp(target, m_minimum, std::max(m_minimum, m_maximum));
    if (instant) {
        m_current = m_target;
        m_speed = 0.0;
        Redraw();
    }
}

void HUDNumber::Update() {
    if (m_current == m_target) {
        m_speed = 0.0;
        return;
    }
    const double range = std::max(m_maximum - m_minimum, 1.0);
    m_speed += kAcceleration * range * platform::Time::DeltaTime();
    const double step = m_speed * platform::Time::DeltaTime();
    const double remaining = m_target - m_current;
    m_current = std::abs(remaining) <= step ? m_target : m_current + std::copysign(step, remaining);
    Redraw();
}

float HUDNumber::Fraction() const {
    const double range = m_maximum - m_minimum;
    if (range <= 0.0) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp((m_current - m_minimum) / range, 0.0, 1.0));
}

void HUDNumber::Redraw() {
    platform::Image* image = m_image.Get();
    if (image == nullptr) {
        return;
    }
    if (image->Type() == platform::ImageType::Filled) {
        image->SetFillAmount(Fraction());
        return;
    }
    if (platform::RectTransform* rect = RectOf(image)) {
        rect->SetSizeDelta({Fraction() * m_startingWidth, rect->SizeDelta().y});
    }
}
