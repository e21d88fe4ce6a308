/*
 * Logs one line per vertex colour when the component starts, and nothing when no mesh is set.
 */
#include "render/PrintVertexColors.h"

#include "core/Utils.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"

void PrintVertexColors::Start() {
    if (m_mesh == nullptr) {
        return;
    }
    for (const platform::Color col : m_mesh->Colors()) {
        // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and prints 127.
        const std::string line =
            platform::Format("vertex RGBA {0}, {1}, {2}, {3}   #{4}", static_cast<int>(col.r * 255.0f),
                             static_cast<int>(col.g * 255.0f), static_cast<int>(col.b * 255.0f),
                             static_cast<int>(col.a * 255.0f), Utils::ColorHexString(col));
        platform::Log::Info(Utils::ConsoleRichTextColor(line, col));
    }
}
