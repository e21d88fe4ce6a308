#include "hud/HUDResourcesGained.h"

#include "buildings/Resource.h"
#include "core/Session.h"
#include "dialogs/UIShop.h"
#include "progression/Currency.h"
#include "vehicles/SpawnerRewardDeliveries.h"

void HUDResourcesGained::Deploy(ResourceType resource, int amount, platform::Vector3 worldPos,
                                platform::Transform* hudElement, bool spread) {
    (void)worldPos;
    (void)hudElement;
    (void)spread;
    m_deployments.push_back({Kind::Resource, static_cast<int>(resource), amount, -1});
}

void HUDResourcesGained::Deploy(CurrencyType currency, int amount, platform::Vector3 worldPos,
                                platform::Transform* hudElement,
                                const std::vector<platform::SpritePtr>& sprites, bool animate) {
    (void)worldPos;
    (void)hudElement;
    (void)sprites;
    (void)animate;
    m_deployments.push_back({Kind::Currency, static_cast<int>(currency), amount, -1});
}

void HUDResourcesGained::DeployCards(EntityType cardType, int count, platform::Vector3 worldPos) {
    (void)worldPos;
    m_deployments.push_back({Kind::Cards, static_cast<int>(cardType), count, -1});
}

void HUDResourcesGained::DeployTruck(EntityType truckType, int slot, platform::Vector3 worldPos) {
    (void)worldPos;
    m_deployments.push_back({Kind::Truck, static_cast<int>(truckType), 1, slot});
}

int HUDResourcesGained::GetRemainingResource(ResourceType resourceType) const {
    int total = 0;
    for (const Deployment& deployment : m_deployments) {
        if (deployment.What == Kind::Resource && deployment.Type == static_cast<int>(resourceType)) {
            total += deployment.Amount;
        }
    }
    return total;
}

int HUDResourcesGained::GetRemainingCurrency(CurrencyType currencyType) const {
    int total = 0;
    for (const Deployment& deployment : m_deployments) {
        if (deployment.What == Kind::Currency && deployment.Type == static_cast<int>(currencyType)) {
            total += deployment.Amount;
        }
    }
    return total;
}

int HUDResourcesGained::GetRemainingCards(EntityType cardType) const {
    int total = 0;
    for (const Deployment& deployment : m_deployments) {
        if (deployment.What == Kind::Cards && deployment.Type == static_cast<int>(cardType)) {
            total += deployment.Amount;
        }
    }
    return total;
}

EntityType HUDResourcesGained::GetRemainingTruck(int slot) const {
    for (const Deployment& deployment : m_deployments) {
        if (deployment.What == Kind::Truck && deployment.Slot == slot) {
            return static_cast<EntityType>(deployment.Type);
        }
    }
    return EntityType::None;
}

// The icons arrive one frame after they were launched until they really fly.
void HUDResourcesGained::Update() {
    CreditAll();
}

void HUDResourcesGained::CreditAll() {
    if (m_deployments.empty()) {
        return;
    }
    std::vector<Deployment> arrived;
    arrived.swap(m_deployments);
    for (const Deployment& deployment : arrived) {
        Credit(deployment);
    }
    Session::Current().Save();
}

void HUDResourcesGained::Credit(const Deployment& deployment) {
    switch (deployment.What) {
    case Kind::Resource:
        if (Resource::Instance != nullptr) {
            Resource::Instance->DirectAdd(static_cast<ResourceType>(deployment.Type), deployment.Amount,
                                          false);
        }
        break;
    case Kind::Currency:
        if (Currency::Instance != nullptr) {
            Currency::Instance->Add(deployment.Amount, static_cast<CurrencyType>(deployment.Type));
        }
        break;
    case Kind::Cards:
        if (UIShop::Instance != nullptr) {
            UIShop::Instance->AddCards(static_cast<EntityType>(deployment.Type), deployment.Amount);
        }
        break;
    case Kind::Truck:
        if (SpawnerRewardDeliveries::Instance != nullptr) {
            SpawnerRewardDeliveries::Instance->Request(static_cast<EntityType>(deployment.Type));
        }
        break;
    }
}
