/*
 * Holds a number that runs towards a target with a growing step and draws itself as text, as an
 * image fill or as an image width. ChangeTo sets the clamped target, Update advances the value
 * frame by frame, and End snaps it to the target and calls the listener. The owner has to call
 * Update each frame, and Init comes before the text or image is added, since adding one draws
 * immediately.
 */
#include "hud/HUDNumber.h"

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The age runs six times as fast as the clock, so the step is e^(6t) after t seconds.
constexpr float kAgeRate = 6.0f;

platform::RectTransform* RectOf(platform::Image& image) {
    return image.GetComponent<platform::RectTransform>();
}

// Values are clamped to a finite range before they get here, so the cut to an integer is defined.
int64_t TowardZero(double value) {
    // Just under the int64_t maximum of about 9.22e18, as casting a double beyond that range is
    // undefined. The cast drops the fraction, so 1234.9 becomes 1234.
    constexpr double kLimit = 9.0e18;
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

std::string Grouped(double value) {
    return platform::Format("{0:#,##0}", TowardZero(value));
}

} // namespace

HUDNumber::HUDNumber(IncType type, double min, double max, double current) {
    Init(type, min, max, current);
}

void HUDNumber::Init(IncType type, double min, double max, double current) {
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(current)) {
        platform::Log::Warning("HUDNumber: non-finite range or value ignored");
        // The minimum is repaired first because the other two fall back to it.
        min = std::isfinite(min) ? min : 0.0;
        max = std::isfinite(max) ? max : min;
        current = std::isfinite(current) ? current : min;
    }
    eType = type;
    fMin = min;
    fMax = max;
    fCurrent = current;
    fTarget = current;
    bInChange = false;
    fAge = 0.0f;
    fInc = 1.0f;
}

double HUDNumber::Clamp(double value) const {
    // Unlike std::clamp, this order is defined even when fMin exceeds fMax; the result is then
    // fMax.
    return std::min(std::max(value, fMin), fMax);
}

void HUDNumber::ChangeTo(double target, bool instant) {
    if (!std::isfinite(target)) {
        platform::Log::Warning("HUDNumber: non-finite target ignored");
        return;
    }
    fTarget = Clamp(target);
    if (instant) {
        // End runs even if nothing was moving, so an instant change always notifies the listener.
        End();
        UpdateUI();
        return;
    }
    // A new target during a run keeps the age and step, so the count carries on at its present
    // speed instead of starting slowly again.
    if (!bInChange) {
        bInChange = true;
        fAge = 0.0f;
        fInc = 1.0f;
    }
}

void HUDNumber::ChangeDelta(double delta) {
    // Adds to the target, not the value on screen, so two quick changes of 10 move the total by 20
    // within the range.
    ChangeTo(fTarget + delta, false);
}

void HUDNumber::Update() {
    if (!bInChange) {
        return;
    }
    fAge += platform::Time::DeltaTime() * kAgeRate;
    // The step accumulates over frames. With frames of 0.05 s the age goes 0.3, 0.6 and the step
    // 2.35, 4.17, so a count from 0 reaches about 2.35, then 6.52.
    fInc += std::exp(fAge);
    if (fTarget > fCurrent) {
        fCurrent += fInc;
        if (fCurrent >= fTarget) {
            End();
        }
    } else {
        // A target equal to the current value also comes here, steps below it and ends in this
        // frame.
        fCurrent -= fInc;
        if (fCurrent <= fTarget) {
            End();
        }
    }
    UpdateUI();
}

void HUDNumber::End() {
    // Cleared before the listener runs, so a listener that calls ChangeTo starts a fresh run. The
    // display is redrawn only after End returns.
    bInChange = false;
    fCurrent = fTarget;
    if (m_onEnd) {
        m_onEnd();
    }
}

void HUDNumber::UpdateUI() {
    if (platform::Text* text = UIText.Get()) {
        text->SetText(ToString());
    }
    platform::Image* image = UIImage.Get();
    if (image == nullptr) {
        return;
    }
    if (image->Type() == platform::ImageType::Filled) {
        image->SetFillAmount(static_cast<float>(Ratio()));
        return;
    }
    if (image->Type() != platform::ImageType::Sliced) {
        return;
    }
    if (platform::RectTransform* rect = RectOf(*image)) {
        // A starting width of 200 and a ratio of 0.75 give 150; the height is kept.
        rect->SetSizeDelta({m_startingWidth * static_cast<float>(Ratio()), rect->SizeDelta().y});
    }
}

void HUDNumber::AddUIText(platform::Text* text) {
    UIText = text;
    UpdateUI();
}

void HUDNumber::AddUIImage(platform::Image* image) {
    UIImage = image;
    if (image != nullptr) {
        if (platform::RectTransform* rect = RectOf(*image)) {
            // Taken as the full width, so it must be read before UpdateUI resizes the image.
            // Adding an image that is already shrunk would make the shrunken width the full one.
            m_startingWidth = rect->SizeDelta().x;
        }
    }
    UpdateUI();
}

void HUDNumber::MaxSet(double max) {
    if (!std::isfinite(max)) {
        platform::Log::Warning("HUDNumber: non-finite maximum ignored");
        return;
    }
    // The current value and target are not clamped again; only the next ChangeTo uses the new
    // limit.
    fMax = max;
    UpdateUI();
}

double HUDNumber::RatioOf(double value) const {
    const double range = fMax - fMin;
    // An empty range would divide by zero, so it counts as ratio 0.
    if (range == 0.0 || !std::isfinite(range)) {
        return 0.0;
    }
    const double ratio = (value - fMin) / range;
    return std::isfinite(ratio) ? ratio : 0.0;
}

std::string HUDNumber::ToString() const {
    switch (eType) {
    case IncType::VALUE:
        return Grouped(fCurrent);
    case IncType::VALUEwithMAX:
        return Grouped(fCurrent) + " / " + Grouped(fMax);
    case IncType::TIME:
        // Clamped to the int range first, as SecToString takes an int.
        return SecToString(static_cast<int>(std::clamp<int64_t>(TowardZero(fCurrent), INT32_MIN, INT32_MAX)));
    default:
        return {};
    }
}

// Shows the two largest units and drops the rest: 93600 gives "1d 2h" and 3725 gives "1h 2m",
// without its 5 seconds.
std::string HUDNumber::SecToString(int seconds) {
    const int days = seconds / 86400;
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 3600 / 60;
    const int secs = seconds % 60;
    auto part = [](int value, const char* unit) {
        return value != 0 ? std::to_string(value) + unit : "";
    };
    if (seconds >= 86400) {
        return std::to_string(days) + "d " + part(hours, "h");
    }
    if (seconds >= 3600) {
        return std::to_string(hours) + "h " + part(minutes, "m");
    }
    if (seconds >= 60) {
        return std::to_string(minutes) + "m " + part(secs, "s");
    }
    return std::to_string(secs) + "s";
}
