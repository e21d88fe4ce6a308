#pragma once

namespace platform {

// An interface a lower layer calls and a scene singleton above implements (`class FooPort : public
// platform::Port<FooPort>`). Every method of a port has a do-nothing body, so while no implementer lives
// Get() hands out a stand-in that does nothing and answers neutrally: callers never check for null, and the
// simulation runs headless exactly as with a view that ignores it.
template <typename P>
class Port {
public:
    // Set while the implementing scene singleton lives.
    static inline P* Instance = nullptr;

    static P& Get() { return Instance != nullptr ? *Instance : Null(); }

protected:
    ~Port() = default;

private:
    struct NullObject final : P {};

    static P& Null() {
        static NullObject null;
        return null;
    }
};

} // namespace platform
