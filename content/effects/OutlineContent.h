#pragma once

class OutlineCamera;

namespace platform {
class GameObject;
}

// The outline's scene data: the mask camera riding on the city camera, and the compositing effect on it.
class OutlineContent {
public:
    static OutlineCamera* CreateManager(platform::GameObject& cityCamera);
};
