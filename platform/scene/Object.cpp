/*
 * Manages an object's life state and the counted block through which weak handles see it. The
 * block is created on first request and outlives the object for as long as handles still hold it.
 */
#include "platform/scene/Object.h"

#include "platform/scene/Engine.h"
#include "platform/scene/World.h"

#include <utility>

namespace platform {

namespace detail {

void ReleaseRefBlock(RefBlock* block) {
    if (--block->Count == 0) {
        delete block;
    }
}

namespace {

std::uint64_t NextObjectId() {
    static std::uint64_t detachedIds = 0;
    if (Engine* engine = Engine::Current()) {
        return engine->World().NextId();
    }
    return ++detachedIds;
}

} // namespace

} // namespace detail

Object::Object() : m_id(detail::NextObjectId()) {}

Object::~Object() {
    if (m_refBlock != nullptr) {
        m_refBlock->Target = nullptr;
        detail::ReleaseRefBlock(m_refBlock);
    }
}

detail::RefBlock* Object::AcquireRefBlock() {
    if (m_refBlock == nullptr) {
        // The count starts at 1 for the object's own share, so the block cannot go while the
        // object lives; each handle adds its own.
        m_refBlock = new detail::RefBlock{this, 1};
    }
    return m_refBlock;
}

void Object::MarkDestroying() {
    if (m_state == ObjectState::Alive) {
        m_state = ObjectState::Destroying;
    }
}

void Object::MarkDead() {
    m_state = ObjectState::Dead;
    if (m_refBlock != nullptr) {
        m_refBlock->Target = nullptr;
        // Clearing the pointer here keeps the destructor from giving up the same share twice.
        detail::ReleaseRefBlock(std::exchange(m_refBlock, nullptr));
    }
}

} // namespace platform
