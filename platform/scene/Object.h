#pragma once

#include <cstdint>

namespace platform {

class Object;

namespace detail {

// Shared by an object and the weak handles to it; the object clears Target when it dies. Main thread only,
// so the count is a plain integer.
class World;

struct RefBlock {
    Object* Target = nullptr;
    std::uint32_t Count = 0;
};

void ReleaseRefBlock(RefBlock* block);

} // namespace detail

enum class ObjectState : std::uint8_t {
    Alive,
    // Destroy was called; callbacks are skipped and the object goes away at the end of the frame.
    Destroying,
    // OnDestroy has run and weak handles read null; the memory is reclaimed at the next safe point.
    Dead,
};

// Base of scene objects and components: an id in creation order and the life state weak handles observe.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique per engine, increasing in creation order (objects and components share the sequence).
    std::uint64_t Id() const { return m_id; }
    ObjectState State() const { return m_state; }
    bool IsAlive() const { return m_state == ObjectState::Alive; }
    // True once Destroy or DestroyImmediate was called on it (or on an object that owns it).
    bool IsDestroying() const { return m_state != ObjectState::Alive; }
    bool IsDead() const { return m_state == ObjectState::Dead; }

    detail::RefBlock* AcquireRefBlock();

protected:
    Object();

    void MarkDestroying();
    // Weak handles read null from here on.
    void MarkDead();

private:
    friend class detail::World;

    std::uint64_t m_id = 0;
    detail::RefBlock* m_refBlock = nullptr;
    ObjectState m_state = ObjectState::Alive;
};

} // namespace platform
