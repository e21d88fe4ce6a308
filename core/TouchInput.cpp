/*
 * Turns the platform's touch list into dense per-frame records and the figures derived from them.
 * Update first saves the last results through SetPrevious, then samples, locates and measures in
 * that order, since each step reads what the one before wrote. Init must come first, because it
 * sizes the records.
 */
#include "core/TouchInput.h"

#include "core/GameContext.h"
#include "core/Utils.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

#include <cmath>

void TouchInput::Init(int maxTouches) {
    platform::Input::SetSimulateMouseWithTouches(false);
    m_maxTouches = maxTouches;
    m_data.assign(static_cast<size_t>(maxTouches), TouchData{});
}

void TouchInput::SetPrevious() {
    // Previous positions belong to a record's index, not to a finger. When touches come or go, a
    // record may pass to another finger, and its two positions then describe different touches.
    for (TouchData& data : m_data) {
        data.PrevScreenPos = data.ScreenPos;
        data.PrevGroundPos = data.GroundPos;
    }
    m_prevTouchCount = m_touchCount;
    m_prevAvgGroundPos = m_avgGroundPos;
    m_prevDualTouchAngle = m_dualTouchAngle;
    m_prevDualTouchLength = m_dualTouchLength;
}

void TouchInput::Update() {
    SetPrevious();
    m_touchesChangedThisFrame = false;
    m_touchCount = 0;
    m_mouseSimulatedDualTouch = false;
    SampleTouches();
    if (m_touchCount != m_prevTouchCount)
        m_touchesChangedThisFrame = true;
    LocateTouches();
    MeasureDualTouch();
    m_isNewTouchThisFrame = m_touchesChangedThisFrame && m_touchCount > 0;
}

void TouchInput::SampleTouches() {
    const int count = platform::Input::TouchCount();
    for (int i = 0; i < count && m_touchCount < m_maxTouches; ++i) {
        const platform::Touch& touch = platform::Input::GetTouch(i);
        const bool down = touch.Phase == platform::TouchPhase::Began ||
                          touch.Phase == platform::TouchPhase::Moved ||
                          touch.Phase == platform::TouchPhase::Stationary;
        // Caught by phase as well as by count: one finger lifting while another lands leaves the
        // count equal.
        if (touch.Phase == platform::TouchPhase::Began || touch.Phase == platform::TouchPhase::Ended)
            m_touchesChangedThisFrame = true;
        // Touches that have ended or been cancelled take no record, so the valid ones stay packed
        // at the front.
        if (!down)
            continue;
        TouchData& data = m_data[static_cast<size_t>(m_touchCount++)];
        data.PointerId = touch.FingerId;
        data.ScreenPos = touch.Position;
    }
}

void TouchInput::LocateTouches() {
    m_avgGroundPos = platform::Vector3::Zero();
    if (m_touchCount == 0)
        return;
    platform::Camera* camera = GameContext::MainCamera();
    platform::EventSystem& events = platform::EventSystem::Current();
    for (int i = 0; i < m_touchCount; ++i) {
        TouchData& data = m_data[static_cast<size_t>(i)];
        data.IsOverUI = events.IsPointerOverUI(data.PointerId);
        // Without a camera the record keeps its last ray and ground position, and that position
        // still enters the average.
        if (camera != nullptr) {
            data.WorldRay = camera->ScreenPointToRay(data.ScreenPos);
            data.GroundPos = Utils::LineGroundIntersection(data.WorldRay);
        }
        m_avgGroundPos = m_avgGroundPos + data.GroundPos;
    }
    m_avgGroundPos = m_avgGroundPos / static_cast<float>(m_touchCount);
}

void TouchInput::MeasureDualTouch() {
    if (m_touchCount < 2) {
        m_dualTouchAngle = Angle(0.0f);
        m_dualTouchLength = 0.0f;
        return;
    }
    const platform::Vector2 d = m_data[1].ScreenPos - m_data[0].ScreenPos;
    // With x as the first argument the angle is measured from the screen's y axis towards x: a
    // line along +x gives 90 degrees. The factor turns radians into degrees.
    m_dualTouchAngle = Angle(std::atan2(d.x, d.y) * 57.29578f);
    m_dualTouchLength = d.Magnitude();
}
