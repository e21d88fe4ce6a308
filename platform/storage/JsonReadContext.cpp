/*
 * Turns the state of a JSON conversion into messages. The path becomes text only when a failure or
 * warning needs it, and a recorded failure blocks later ones until Repaired logs and clears it.
 */
#include "platform/storage/JsonReadContext.h"

#include "platform/scene/Log.h"

#include <utility>

namespace platform {

bool JsonReadContext::Fail(std::string_view reason) {
    if (m_failed)
        return false;
    m_failed = true;
    // The path is captured now because the scopes pop their segments while the failure returns to
    // the caller.
    m_error = Path();
    if (!m_error.empty())
        m_error += ": ";
    m_error += reason;
    return false;
}

void JsonReadContext::Warn(std::string_view message) const {
    const std::string path = Path();
    if (path.empty()) {
        Log::Warning(message);
        return;
    }
    std::string line(message);
    line += " (at ";
    line += path;
    line += ')';
    Log::Warning(line);
}

void JsonReadContext::RepairWithWarnings(std::string label) {
    m_repairLabel = std::move(label);
    m_repairs = true;
}

void JsonReadContext::Repaired(std::string_view outcome) {
    // m_error already begins with the path, so only the label goes in front.
    std::string line = m_repairLabel;
    if (!line.empty())
        line += ' ';
    line += m_error;
    line += ": ";
    line += outcome;
    Log::Warning(line);
    m_failed = false;
    m_error.clear();
}

std::string JsonReadContext::Path() const {
    std::string path;
    for (const Segment& segment : m_path) {
        if (segment.IsIndex) {
            path += '[';
            path += std::to_string(segment.Index);
            path += ']';
            continue;
        }
        // An index attaches without a dot: Map, Entities, 3, Type gives "Map.Entities[3].Type".
        if (!path.empty())
            path += '.';
        path += segment.Key;
    }
    return path;
}

} // namespace platform
