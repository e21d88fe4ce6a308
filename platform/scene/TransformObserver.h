#pragma once

namespace platform {

class Transform;

// Told, without polling, when a transform's world placement may have changed (also through an ancestor):
// lets caches of world-space data (the renderers' draw lists) update only what moved. Unregisters itself
// when destroyed; a destroyed transform forgets its observers.
class TransformObserver {
public:
    virtual void OnTransformChanged() = 0;

    void Observe(Transform* transform);
    Transform* Observed() const { return m_observed; }

protected:
    TransformObserver() = default;
    // A copy observes nothing until told to.
    TransformObserver(const TransformObserver&) {}
    TransformObserver& operator=(const TransformObserver&) = delete;
    virtual ~TransformObserver();

private:
    friend class Transform;
    Transform* m_observed = nullptr;
};

} // namespace platform
