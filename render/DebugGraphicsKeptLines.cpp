/*
 * A movable handle that owns a set of kept lines through an id, with 0 meaning it has none. It
 * holds the lines itself and passes them on with each show, so an instance that wakes after Set
 * can still build them.
 */
#include "render/DebugGraphicsKeptLines.h"

#include "platform/scene/Time.h"

#include <utility>

namespace {

// Ids are never reused, so a handle that outlives its scene cannot reach another scene's lines.
std::uint64_t g_nextKeptLinesId = 0;

} // namespace

DebugGraphicsKeptLines::~DebugGraphicsKeptLines() {
    Release();
}

// Clearing the source's id keeps its destructor from releasing the renderers that now belong here.
DebugGraphicsKeptLines::DebugGraphicsKeptLines(DebugGraphicsKeptLines&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)), m_lines(std::move(other.m_lines)),
      m_shownFrame(std::exchange(other.m_shownFrame, -1)) {}

DebugGraphicsKeptLines& DebugGraphicsKeptLines::operator=(DebugGraphicsKeptLines&& other) noexcept {
    if (this != &other) {
        // Must precede taking the new id, or the old renderers would stay behind under an id no
        // handle holds.
        Release();
        m_id = std::exchange(other.m_id, 0);
        m_lines = std::move(other.m_lines);
        m_shownFrame = std::exchange(other.m_shownFrame, -1);
    }
    return *this;
}

void DebugGraphicsKeptLines::Set(std::vector<DebugGraphics::PlacedLine> lines) {
    m_lines = std::move(lines);
    m_shownFrame = -1;
    if (m_id == 0) {
        // Incremented before use, so the first id is 1.
        m_id = ++g_nextKeptLinesId;
    }
    if (DebugGraphics::Instance != nullptr) {
        DebugGraphics::Instance->SetKept(m_id, m_lines);
    }
}

void DebugGraphicsKeptLines::ShowThisFrame() {
    m_shownFrame = platform::Time::FrameCount();
    if (m_id != 0 && DebugGraphics::Instance != nullptr) {
        DebugGraphics::Instance->ShowKept(m_id, m_lines, m_shownFrame);
    }
}

bool DebugGraphicsKeptLines::IsShown() const {
    return m_shownFrame == platform::Time::FrameCount() && !m_lines.empty();
}

void DebugGraphicsKeptLines::Release() {
    if (m_id != 0 && DebugGraphics::Instance != nullptr) {
        DebugGraphics::Instance->ReleaseKept(m_id);
    }
    m_id = 0;
}
