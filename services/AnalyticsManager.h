#pragma once

#include "services/AnalyticsEventData.h"
#include "services/IVPAnalyticsService.h"
#include "services/LoggingUtil.h"
#include "services/Singleton.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The analytics dispatcher: holds the registered services by identifier and forwards every event to each of
// them in the fixed order of AnalyticsSupport. Services are not owned. Main thread only.
class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    static constexpr std::string_view kNoServicesMessage =
        "No Services registered. Make sure you have added the Analytics Game object with the "
        "\"Don\u2019t Destroy On Load Mono\" script as well as the supported services scripts e.g. "
        "VPAnalyticsEngine, VPFacebookAnalytics.";

    AnalyticsManager();

    // Ignored for an identifier that is not valid or is already registered: the first registration wins.
    void RegisterAnalyticsService(std::string_view serviceID, IVPAnalyticsService* service);
    void DeregisterAnalyticsService(std::string_view serviceID);
    // Withdraws every registration of that service (a service component being destroyed).
    void DeregisterAnalyticsService(const IVPAnalyticsService* service);
    IVPAnalyticsService* GetAnalyticsService(std::string_view serviceID) const;
    // Set by the first successful registration and never cleared.
    bool IsServiceRegistered() const { return m_serviceRegistered; }

    // Before any registration an event is dropped with a critical console error. What a service sends from
    // inside a dispatch is dropped, except a logging event (its failure report) during an event's dispatch:
    // a report reaches the services once and nothing loops.
    void SendEvent(std::string_view eventID, const AnalyticsEventData& eventData);
    void SendCustomEvent(std::string_view eventID, const AnalyticsEventData& eventData);
    void SendLoggingEvent(LoggingUtil::Levels level, std::string_view message, std::string_view callstack);

    // Ready-made events of the library. Each adds its keys to the given data in order and sends it under
    // its fixed identifier; keys of optional texts are added only when the text is not empty.
    void SendViewVisitEvent(std::string_view screenID, float loadtime, AnalyticsEventData eventData = {});
    void UIButtonClicked(std::string_view screenID, std::string_view itemID,
                         AnalyticsEventData eventData = {});
    void StoreOpened(std::string_view storeID, std::string_view source, AnalyticsEventData eventData = {});
    void TutorialStart(std::string_view tutorialID, AnalyticsEventData eventData = {});
    void TutorialStep(int stepIndex, std::string_view tutorialID, AnalyticsEventData eventData = {});
    void TutorialComplete(std::string_view tutorialID, AnalyticsEventData eventData = {});
    void TutorialSkipped(std::string_view tutorialID, AnalyticsEventData eventData = {});
    void CutsceneStart(std::string_view cutsceneID, float loadtime, AnalyticsEventData eventData = {});
    void CutsceneSkip(std::string_view cutsceneID, AnalyticsEventData eventData = {});
    void UpdatePlayerProgressState(std::string_view progressType, std::string_view newProgressState,
                                   std::string_view previousProgressState, AnalyticsEventData eventData = {});
    void IAP_ItemClicked(std::string_view storeID, std::string_view itemId, std::string_view itemCategory,
                         std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void IAP_Failed(std::string_view storeID, std::string_view itemId, std::string_view itemCategory,
                    std::string_view errormessage, std::string_view currency, float price,
                    std::string_view playerProgressState, AnalyticsEventData eventData = {});
    // An empty signature is sent without its key, with a warning that is copied to the services.
    void IAP_Sucessfull(std::string_view storeID, std::string_view currency, float price,
                        std::string_view itemId, std::string_view itemCategory, std::string_view receipt,
                        std::string_view signature, std::string_view playerProgressState,
                        AnalyticsEventData eventData = {});
    void ResourceAcquired(std::string_view transactionReason, std::string_view resourceID, float amount,
                          float balance, std::string_view sourceCategory, std::string_view sourceItemID,
                          std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void ResourceUsed(std::string_view transactionReason, std::string_view resourceUsedID, float amount,
                      float balance, std::string_view gainedItemCategory, std::string_view gainedItemID,
                      std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void ItemAquired(std::string_view transactionReason, int amount, int balance,
                     std::string_view gainedItemCategory, std::string_view gainedItemID,
                     std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void ItemUsed(std::string_view transactionReason, int amount, int balance,
                  std::string_view usedItemCategory, std::string_view usedItemID,
                  std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void AdOffered(std::string_view placementId, std::string_view rewardOfferedID,
                   std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void AdOfferAccepted(std::string_view placementId, std::string_view rewardOfferedID,
                         std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void PostAdAction(std::string_view placementId, std::string_view rewardOfferedID,
                      std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void AdStart(std::string_view placementId, std::string_view rewardOfferedID,
                 std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void AdComplete(std::string_view placementId, std::string_view rewardOfferedID, bool rewarded,
                    std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void AdSkip(std::string_view placementId, std::string_view rewardOfferedID,
                std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void SocialShare(std::string_view socialNetwork, std::string_view placementId,
                     std::string_view rewardOfferedID, std::string_view playerProgressState,
                     AnalyticsEventData eventData = {});
    void SocialLogin(std::string_view socialNetwork, std::string_view placementId,
                     std::string_view rewardOfferedID, std::string_view playerProgressState,
                     AnalyticsEventData eventData = {});
    void SocialLogout(std::string_view socialNetwork, std::string_view playerProgressState,
                      AnalyticsEventData eventData = {});
    void SocialOffer(std::string_view socialNetwork, std::string_view type, std::string_view placementId,
                     std::string_view rewardOfferedID, std::string_view playerProgressState,
                     AnalyticsEventData eventData = {});
    void SocialOfferAccept(std::string_view socialNetwork, std::string_view type,
                           std::string_view placementId, std::string_view rewardOfferedID,
                           std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void PushNotificationClicked(std::string_view messageId, std::string_view type,
                                 std::string_view rewardOfferedID, std::string_view playerProgressState,
                                 AnalyticsEventData eventData = {});
    void PushNotificationOffer(std::string_view messageId, std::string_view type,
                               std::string_view rewardOfferedID, std::string_view playerProgressState,
                               AnalyticsEventData eventData = {});
    void PushNotificationEnable(std::string_view playerProgressState, AnalyticsEventData eventData = {});
    void PushNotificationDisable(std::string_view playerProgressState, AnalyticsEventData eventData = {});

private:
    enum class Dispatch { None, Event, LoggingEvent };

    template <typename Call>
    void ForEachService(const Call& call);
    static void DropReentrant(std::string_view kind, std::string_view name);

    std::optional<std::map<std::string, IVPAnalyticsService*, std::less<>>> m_analyticsServices;
    std::vector<std::string> m_validServiceIDs;
    bool m_serviceRegistered = false;
    Dispatch m_dispatching = Dispatch::None;
};
