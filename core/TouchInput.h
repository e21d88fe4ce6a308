#pragma once

#include "core/Angle.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

// One sampled touch of a frame.
struct TouchData {
    int PointerId = 0;
    bool IsOverUI = false;
    platform::Vector2 ScreenPos;
    platform::Vector2 PrevScreenPos;
    // Where the touch's ray from the main camera meets the ground plane y = 0.
    platform::Vector3 GroundPos;
    platform::Vector3 PrevGroundPos;
    platform::Ray WorldRay;
};

// Samples up to MaxTouches touches once per frame and derives what the world controls need: screen and
// ground positions, whether each lies over the UI, the average ground point and, for two touches, the
// angle and length of the line between them. Allocates only in Init.
class TouchInput {
public:
    // Turns the platform's mouse simulation from touches off and makes the records.
    void Init(int maxTouches);
    void Update();
    void SetPrevious();

    int MaxTouches() const { return m_maxTouches; }
    int TouchCount() const { return m_touchCount; }
    int PrevTouchCount() const { return m_prevTouchCount; }
    bool TouchesChangedThisFrame() const { return m_touchesChangedThisFrame; }
    bool IsNewTouchThisFrame() const { return m_isNewTouchThisFrame; }
    // MaxTouches records; the first TouchCount are valid.
    const std::vector<TouchData>& Data() const { return m_data; }
    platform::Vector3 AvgGroundPos() const { return m_avgGroundPos; }
    platform::Vector3 PrevAvgGroundPos() const { return m_prevAvgGroundPos; }
    Angle DualTouchAngle() const { return m_dualTouchAngle; }
    Angle PrevDualTouchAngle() const { return m_prevDualTouchAngle; }
    float DualTouchLength() const { return m_dualTouchLength; }
    float PrevDualTouchLength() const { return m_prevDualTouchLength; }
    bool MouseSimulatedDualTouch() const { return m_mouseSimulatedDualTouch; }

private:
    void SampleTouches();
    void LocateTouches();
    void MeasureDualTouch();

    int m_maxTouches = 0;
    int m_touchCount = 0;
    int m_prevTouchCount = 0;
    bool m_touchesChangedThisFrame = false;
    bool m_isNewTouchThisFrame = false;
    std::vector<TouchData> m_data;
    platform::Vector3 m_avgGroundPos;
    platform::Vector3 m_prevAvgGroundPos;
    Angle m_dualTouchAngle;
    Angle m_prevDualTouchAngle;
    float m_dualTouchLength = 0.0f;
    float m_prevDualTouchLength = 0.0f;
    bool m_mouseSimulatedDualTouch = false;
};
