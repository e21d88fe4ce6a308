#pragma once

#include "core/GameSlot.h"

// The kind of the running session and its save marks: what the subsystems read of the session and the
// mark they raise after every change that must persist. The controller's session record extends it; the
// layers below the controller reach the running one through Current().
class Session {
public:
    Session() = default;
    Session(bool isTitleScreen, bool isGameIntro, GameSlot loadSlot, GameSlot saveSlot, bool forceGreybox)
        : m_isTitleScreen(isTitleScreen), m_isGameIntro(isGameIntro), m_loadSlot(loadSlot),
          m_saveSlot(saveSlot), m_forceGreybox(forceGreybox) {}

    // The running session. Until the controller registers its record, a title-screen session of its own,
    // so a simulation built without the controller reads as the title screen and its save marks go nowhere.
    static Session& Current();
    static void SetCurrent(Session* session) { s_current = session; }

    bool IsTitleScreen() const { return m_isTitleScreen; }
    bool IsGameIntro() const { return m_isGameIntro; }
    GameSlot LoadSlot() const { return m_loadSlot; }
    GameSlot SaveSlot() const { return m_saveSlot; }
    bool ForceGreybox() const { return m_forceGreybox; }
    bool IsSavingEnabled() const { return m_isSavingEnabled; }
    bool IsSavePending() const { return m_isSavePending; }

    // Marks a save as pending; never writes. Any number of calls in one frame lead to one write.
    void Save() { m_isSavePending = true; }
    void PauseSaving() { m_isSavingEnabled = false; }
    // Resumes with a save pending.
    void ResumeSaving() {
        m_isSavingEnabled = true;
        m_isSavePending = true;
    }

protected:
    bool m_isTitleScreen = true;
    bool m_isGameIntro = false;
    GameSlot m_loadSlot = GameSlot::None;
    GameSlot m_saveSlot = GameSlot::None;
    bool m_forceGreybox = false;
    bool m_isSavingEnabled = true;
    bool m_isSavePending = false;

private:
    static inline Session* s_current = nullptr;
};
