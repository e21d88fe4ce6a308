/*
 * Lets code hold a pointer to an object that may be destroyed first. A handle points at the
 * object's shared block, not at the object, and each read goes through the block's Target, which
 * the object nulls when it dies. Copies and releases only move the count, and whoever drops the
 * last share deletes the block.
 */
#pragma once

#include "platform/scene/Object.h"

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform {

// Weak handle to a scene object or component. Reads null once the target is destroyed: after the end-of-frame
// flush of a deferred Destroy, at once for DestroyImmediate. Copying costs one counter increment. T may be
// incomplete where a Ref is only declared, copied or reset.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        static_assert(std::is_base_of_v<Object, std::remove_const_t<T>>,
                      "Ref<T> needs a GameObject or Component type");
        // A dead object has already given up its block; asking again would create a fresh one
        // whose Target is set, and the handle would read as live.
        if (target == nullptr || target->IsDead()) {
            return;
        }
        m_block = const_cast<Object*>(static_cast<const Object*>(target))->AcquireRefBlock();
        ++m_block->Count;
    }
    Ref(const Ref& other) : m_block(other.m_block) { Retain(); }
    Ref(Ref&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        // Equal blocks need no change, which also covers self-assignment: releasing first could
        // delete the block about to be retained.
        if (m_block != other.m_block) {
            Release();
            m_block = other.m_block;
            Retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* target) { return *this = Ref(target); }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const {
        if (m_block == nullptr || m_block->Target == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(m_block->Target);
    }
    T* operator->() const {
        T* target = Get();
        assert(target != nullptr && "dereferencing a null or destroyed Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() {
        Release();
        m_block = nullptr;
    }

    // Comparison looks at targets, not blocks, so two handles to different destroyed objects are
    // equal, and both equal null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    void Retain() {
        if (m_block != nullptr) {
            ++m_block->Count;
        }
    }
    void Release() {
        if (m_block != nullptr) {
            detail::ReleaseRefBlock(m_block);
        }
    }

    detail::RefBlock* m_block = nullptr;
};

} // namespace platform
