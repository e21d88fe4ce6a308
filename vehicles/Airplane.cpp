#include "vehicles/Airplane.h"

void Airplane::Setup(AirportFunction* airport) {
    m_airport = airport;
}

void Airplane::Launch(Building* target) {
    if (target == nullptr) {
        return;
    }
    m_target = target;
    m_active = true;
}

void Airplane::Land() {
    m_target = nullptr;
    m_active = false;
}
