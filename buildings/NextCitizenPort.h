#pragma once

// The next-citizen counter, animated when attraction is collected.
class NextCitizenPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline NextCitizenPort* Instance = nullptr;

    virtual void CollectAnimate() = 0;

protected:
    ~NextCitizenPort() = default;
};
