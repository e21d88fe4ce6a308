#pragma once

// The labels drawn over the world, hidden while a tool covers it.
class WorldLabelsPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline WorldLabelsPort* Instance = nullptr;

    virtual void Hide() = 0;
    virtual void Show() = 0;

protected:
    ~WorldLabelsPort() = default;
};
