#pragma once

class Vehicle;

// The dialog that shows what a tapped citizen thinks.
class CitizenThoughtsPort {
public:
    // Set while the implementing scene singleton lives; null means nobody listens.
    static inline CitizenThoughtsPort* Instance = nullptr;

    virtual void Show(Vehicle* vehicle) = 0;

protected:
    ~CitizenThoughtsPort() = default;
};
