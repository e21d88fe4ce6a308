#pragma once

#include "platform/scene/Component.h"

#include <memory>

namespace platform {
class Mesh;
}

// A development aid: logs the vertex colours of a mesh once, each line in its own colour.
class PrintVertexColors : public platform::Component {
public:
    std::shared_ptr<const platform::Mesh> m_mesh;

    void Start() override;
};
