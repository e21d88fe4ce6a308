/*
 * Steps runs of consecutive extra parts, or a single light, from a timer that wraps at the cycle
 * length. The timer advances only while the animator runs, and its time is then turned into a
 * frame or a lit state. The light members compare that with the last state they applied and return
 * early when nothing changed.
 */
#include "buildings/BuildingAnimateFrames.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace {

// Advances a looping timer; a cycle of no length holds it at 0.
void Advance(float& timer, float cycle) {
    timer += platform::Time::DeltaTime();
    if (cycle <= 0.0f) {
        timer = 0.0f;
    } else if (timer >= cycle) {
        // Only one cycle is taken off, so after a very long frame the timer can still be past the
        // end; FrameAt then caps the frame.
        timer -= cycle;
    }
}

// A frame period of 0 would divide by zero: such a book stays on its first frame.
int FrameAt(float timer, float framePeriod, int numFrames) {
    if (framePeriod <= 0.0f) {
        return 0;
    }
    const int frame = static_cast<int>(timer / framePeriod);
    return frame < numFrames ? frame : numFrames - 1;
}

} // namespace

void BuildingAnimateFlipBook::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    if (m_numFrames <= 0) {
        return;
    }
    // Without power the timer stands still but the loop below still runs, so the book holds its
    // current frame.
    if (Runs(buildingHasPower)) {
        Advance(m_timer, m_framePeriod * static_cast<float>(m_numFrames));
    }
    const int frame = FrameAt(m_timer, m_framePeriod, m_numFrames);
    for (int i = 0; i < m_numFrames; ++i) {
        if (platform::GameObject* part = Part(extraModels, m_extraModelIndex + i)) {
            part->SetActive(i == frame);
        }
    }
}

void BuildingAnimateLightBlink::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    bool lit = false;
    if (Runs(buildingHasPower)) {
        Advance(m_timer, m_timeOff + m_timeOn);
        lit = m_timer > m_timeOff;
    }
    if (lit == m_lastIllum) {
        return;
    }
    SetIlluminated(Part(extraModels, m_extraModelIndex), lit);
    m_lastIllum = lit;
}

int BuildingAnimateLightFrames::NextFrame(bool runs) {
    if (!runs || m_numFrames <= 0) {
        return -1;
    }
    Advance(m_timer, m_framePeriod * static_cast<float>(m_numFrames));
    return FrameAt(m_timer, m_framePeriod, m_numFrames);
}

void BuildingAnimateLightFlipBook::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    const int frame = NextFrame(Runs(buildingHasPower));
    if (frame == m_lastFrame) {
        return;
    }
    for (int i = 0; i < m_numFrames; ++i) {
        platform::GameObject* part = Part(extraModels, m_extraModelIndex + i);
        if (part == nullptr) {
            continue;
        }
        // Not running: the parts are only darkened and keep their active state, so the frame last
        // shown stays in place, unlit.
        if (frame < 0) {
            SetIlluminated(part, false);
            continue;
        }
        part->SetActive(i == frame);
        if (i == frame) {
            SetIlluminated(part, true);
        }
    }
    m_lastFrame = frame;
}

void BuildingAnimateLightSequence::Tick(const ExtraModels& extraModels, bool buildingHasPower) {
    const int frame = NextFrame(Runs(buildingHasPower));
    if (frame == m_lastFrame) {
        return;
    }
    for (int i = 0; i < m_numFrames; ++i) {
        const bool current = i == frame;
        // With 3 parts at frame 1, part 1 is lit, or parts 0 and 2 when inverse; at frame -1 all
        // are dark.
        SetIlluminated(Part(extraModels, m_extraModelIndex + i), frame >= 0 && current != m_inverse);
    }
    m_lastFrame = frame;
}
