#include "platform/storage/JsonReadContext.h"

#include "platform/scene/Log.h"

namespace platform {

bool JsonReadContext::Fail(std::string_view reason) {
    if (m_failed)
        return false;
    m_failed = true;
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

std::string JsonReadContext::Path() const {
    std::string path;
    for (const Segment& segment : m_path) {
        if (segment.IsIndex) {
            path += '[';
            path += std::to_string(segment.Index);
            path += ']';
            continue;
        }
        if (!path.empty())
            path += '.';
        path += segment.Key;
    }
    return path;
}

} // namespace platform
