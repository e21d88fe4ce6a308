/*
 * Builds the library's ready-made events: each method writes its parameters into an event data
 * object under EventConstants keys and passes it to SendEvent with a fixed identifier. The data
 * arrives by value, so a method fills its own copy and the caller's object stays as it was.
 * Entries the caller supplied come first in the order, and one that shares a key with the method
 * keeps its place but takes the method's value. The helpers at the top hold the key sets that
 * several events share, including which texts may be left out. No method returns a result, so a
 * caller does not learn whether SendEvent dropped the event.
 */
#include "platform/text/Format.h"
#include "services/AnalyticsManager.h"
#include "services/EventConstants.h"

#include <string>
#include <utility>

namespace {

using Keys = EventConstants;

// Leaves the key out for an empty text instead of sending an empty value. An entry the caller
// already stored under that key is then left alone, whereas a non-empty text replaces it.
void SetIfNotEmpty(AnalyticsEventData& data, std::string_view key, std::string_view text) {
    if (!text.empty()) {
        data.Set(key, text);
    }
}

// The methods that take a playerProgressState call this last, directly or through a helper, so a
// newly added progress state ends the parameter list.
void SetProgressState(AnalyticsEventData& data, std::string_view playerProgressState) {
    SetIfNotEmpty(data, Keys::PROGRESS_STATE, playerProgressState);
}

// Both keys are set even for empty texts, so an ad event carries a reward entry when no reward was
// named. The social and push helpers below differ: they omit an empty reward.
void SetAdKeys(AnalyticsEventData& data, std::string_view placementId, std::string_view rewardOfferedID) {
    data.Set(Keys::PLACEMENT, placementId);
    data.Set(Keys::OFFERED_REWARD_ID, rewardOfferedID);
}

// Shared by SocialOffer and SocialOfferAccept, so an offer and its acceptance carry the same keys
// in the same order. Network, type and placement are set even when empty. With an empty reward and
// progress state, exactly these three are added.
void SetSocialOfferKeys(AnalyticsEventData& data, std::string_view socialNetwork, std::string_view type,
                        std::string_view placementId, std::string_view rewardOfferedID,
                        std::string_view playerProgressState) {
    data.Set(Keys::SOCIAL_NETWORK, socialNetwork);
    data.Set(Keys::OFFER_TYPE, type);
    data.Set(Keys::PLACEMENT, placementId);
    SetIfNotEmpty(data, Keys::OFFERED_REWARD_ID, rewardOfferedID);
    SetProgressState(data, playerProgressState);
}

// Shared by the clicked and offer events. The type goes under the same OFFER_TYPE key as in the
// social offers, so the event identifier is what tells the two kinds apart. There is no placement
// here; the message identifier takes the leading position.
void SetPushNotificationKeys(AnalyticsEventData& data, std::string_view messageId, std::string_view type,
                             std::string_view rewardOfferedID, std::string_view playerProgressState) {
    data.Set(Keys::MESSAGE_ID, messageId);
    data.Set(Keys::OFFER_TYPE, type);
    SetIfNotEmpty(data, Keys::OFFERED_REWARD_ID, rewardOfferedID);
    SetProgressState(data, playerProgressState);
}

// Used for logins as well as shares. It matches SetSocialOfferKeys without the offer type, so a
// change to the optional keys of one probably belongs in the other too.
void SetSocialShareKeys(AnalyticsEventData& data, std::string_view socialNetwork,
                        std::string_view placementId, std::string_view rewardOfferedID,
                        std::string_view playerProgressState) {
    data.Set(Keys::SOCIAL_NETWORK, socialNetwork);
    data.Set(Keys::PLACEMENT, placementId);
    SetIfNotEmpty(data, Keys::OFFERED_REWARD_ID, rewardOfferedID);
    SetProgressState(data, playerProgressState);
}

} // namespace

// The load time is stored as passed, with no range check or unit conversion. If the caller's data
// already holds one entry of its own, the result is that entry, then the screen, then the load
// time.
void AnalyticsManager::SendViewVisitEvent(std::string_view screenID, float loadtime,
                                          AnalyticsEventData eventData) {
    eventData.Set(Keys::SCREEN_ID, screenID);
    eventData.Set(Keys::LOAD_TIME, loadtime);
    SendEvent(Keys::SCREEN_VISIT, eventData);
}

// Uses the same SCREEN_ID key as SendViewVisitEvent, so clicks can be related to visits of the
// same screen when the caller passes the same identifier to both.
void AnalyticsManager::UIButtonClicked(std::string_view screenID, std::string_view itemID,
                                       AnalyticsEventData eventData) {
    eventData.Set(Keys::SCREEN_ID, screenID);
    eventData.Set(Keys::UIELEMENT_ID, itemID);
    SendEvent(Keys::UIELEMENT_CLICKED, eventData);
}

// Both texts are required keys here: an empty source is still sent, as an empty text.
void AnalyticsManager::StoreOpened(std::string_view storeID, std::string_view source,
                                   AnalyticsEventData eventData) {
    eventData.Set(Keys::STORE_ID, storeID);
    eventData.Set(Keys::SOURCE, source);
    SendEvent(Keys::STORE_OPENED, eventData);
}

// The four tutorial events share the TUTORIAL_ID key, which ties a run's start, steps and end
// together. Nothing here checks their order or that a start came first; that is up to the caller.
void AnalyticsManager::TutorialStart(std::string_view tutorialID, AnalyticsEventData eventData) {
    eventData.Set(Keys::TUTORIAL_ID, tutorialID);
    SendEvent(Keys::TUTORIAL_START, eventData);
}

void AnalyticsManager::TutorialStep(int stepIndex, std::string_view tutorialID,
                                    AnalyticsEventData eventData) {
    eventData.Set(Keys::TUTORIAL_ID, tutorialID);
    // The index travels as text, not as an integer: step 3 is stored as the string "3". A service
    // that looks for an int under this key will not find one. Negative values are not rejected, so
    // -1 becomes "-1".
    eventData.Set(Keys::STEP_INDEX, std::to_string(stepIndex));
    SendEvent(Keys::TUTORIAL_STEP, eventData);
}

void AnalyticsManager::TutorialComplete(std::string_view tutorialID, AnalyticsEventData eventData) {
    eventData.Set(Keys::TUTORIAL_ID, tutorialID);
    SendEvent(Keys::TUTORIAL_COMPLETE, eventData);
}

// A skip has its own identifier and does not also send the complete event.
void AnalyticsManager::TutorialSkipped(std::string_view tutorialID, AnalyticsEventData eventData) {
    eventData.Set(Keys::TUTORIAL_ID, tutorialID);
    SendEvent(Keys::TUTORIAL_SKIP, eventData);
}

// As with a screen visit, the load time is kept as a float exactly as given.
void AnalyticsManager::CutsceneStart(std::string_view cutsceneID, float loadtime,
                                     AnalyticsEventData eventData) {
    eventData.Set(Keys::CUSTCENE_ID, cutsceneID);
    eventData.Set(Keys::LOAD_TIME, loadtime);
    SendEvent(Keys::CUTSCENE_START, eventData);
}

// Carries the same identifier key as CutsceneStart, so a skip can be matched with its start, but
// no load time.
void AnalyticsManager::CutsceneSkip(std::string_view cutsceneID, AnalyticsEventData eventData) {
    eventData.Set(Keys::CUSTCENE_ID, cutsceneID);
    SendEvent(Keys::CUTSCENE_SKIP, eventData);
}

// Here the progress state is the subject of the event, so the new state is set directly and goes
// out even when empty. Just the previous state is optional, which suits a first step that has
// nothing before it.
void AnalyticsManager::UpdatePlayerProgressState(std::string_view progressType,
                                                 std::string_view newProgressState,
                                                 std::string_view previousProgressState,
                                                 AnalyticsEventData eventData) {
    eventData.Set(Keys::PROGRESS_TYPE, progressType);
    eventData.Set(Keys::PROGRESS_STATE, newProgressState);
    SetIfNotEmpty(eventData, Keys::PREVIOUS_PROGRESS_STATE, previousProgressState);
    SendEvent(Keys::PLAYER_PROGRESS, eventData);
}

// The first three keys open all three purchase events in the same order: store, item, category.
// Keep them aligned when changing one of them.
void AnalyticsManager::IAP_ItemClicked(std::string_view storeID, std::string_view itemId,
                                       std::string_view itemCategory, std::string_view playerProgressState,
                                       AnalyticsEventData eventData) {
    eventData.Set(Keys::STORE_ID, storeID);
    eventData.Set(Keys::ITEM_ID, itemId);
    eventData.Set(Keys::ITEM_CATEGORY, itemCategory);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::IAP_ITEM_CLICKED, eventData);
}

// Carries the shared purchase keys, then the error text, and ends with currency and price. Neither
// a receipt nor a signature is added, as those belong to a completed purchase. The price is not
// checked, so zero goes out as 0.
void AnalyticsManager::IAP_Failed(std::string_view storeID, std::string_view itemId,
                                  std::string_view itemCategory, std::string_view errormessage,
                                  std::string_view currency, float price,
                                  std::string_view playerProgressState, AnalyticsEventData eventData) {
    eventData.Set(Keys::STORE_ID, storeID);
    eventData.Set(Keys::ITEM_ID, itemId);
    eventData.Set(Keys::ITEM_CATEGORY, itemCategory);
    // The one key in these methods written as a literal rather than taken from EventConstants; a
    // rename has to be made here.
    eventData.Set("error_message", errormessage);
    eventData.Set(Keys::CURRENCY, currency);
    eventData.Set(Keys::PRICE, price);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::IAP_FAILED, eventData);
}

// The parameters come in a different order from the keys: currency and price are passed second and
// third but stored after the receipt and signature. Most parameters are texts, so swapped
// arguments still compile; check calls against the signature, not against the key order.
void AnalyticsManager::IAP_Sucessfull(std::string_view storeID, std::string_view currency, float price,
                                      std::string_view itemId, std::string_view itemCategory,
                                      std::string_view receipt, std::string_view signature,
                                      std::string_view playerProgressState, AnalyticsEventData eventData) {
    eventData.Set(Keys::STORE_ID, storeID);
    eventData.Set(Keys::ITEM_ID, itemId);
    eventData.Set(Keys::ITEM_CATEGORY, itemCategory);
    eventData.Set(Keys::RECEIPT, receipt);
    // The signature is the only optional purchase detail whose absence is reported. The warning is
    // raised before the event is sent, and the purchase still goes out: without a signature, the
    // currency follows the receipt directly in newly built data.
    if (signature.empty()) {
        LoggingUtil::LogWarning(platform::Format("{0} is required for Android purchases", Keys::SIGNATURE),
                                true);
    } else {
        eventData.Set(Keys::SIGNATURE, signature);
    }
    eventData.Set(Keys::CURRENCY, currency);
    eventData.Set(Keys::PRICE, price);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::IAP_TRANSACTION, eventData);
}

// Amount and balance are floats here, while ItemAquired and ItemUsed store integers under the same
// AMOUNT and BALANCE keys. An amount of 5 is therefore held as 5.0f in this event and as the int 5
// in those. A service must handle both kinds for these keys.
void AnalyticsManager::ResourceAcquired(std::string_view transactionReason, std::string_view resourceID,
                                        float amount, float balance, std::string_view sourceCategory,
                                        std::string_view sourceItemID, std::string_view playerProgressState,
                                        AnalyticsEventData eventData) {
    eventData.Set(Keys::TRANSACTION_REASON, transactionReason);
    eventData.Set(Keys::RESOURCE_ID, resourceID);
    eventData.Set(Keys::AMOUNT, amount);
    eventData.Set(Keys::BALANCE, balance);
    // The item identifier is stored before its category although the parameters arrive the other
    // way round. The key names, not the positions, pair each text with its meaning, so keep that
    // pairing when reordering.
    eventData.Set(Keys::SOURCE_ITEM_ID, sourceItemID);
    eventData.Set(Keys::SOURCE_ITEM_CATEGORY, sourceCategory);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::RESOURCE_AQUIRED, eventData);
}

// Mirrors ResourceAcquired with the gained item in place of the source: the resource is what was
// spent, and the item is what was received for it. The amount is sent as passed; no sign is added
// to mark spending, so the identifier alone tells the direction.
void AnalyticsManager::ResourceUsed(std::string_view transactionReason, std::string_view resourceUsedID,
                                    float amount, float balance, std::string_view gainedItemCategory,
                                    std::string_view gainedItemID, std::string_view playerProgressState,
                                    AnalyticsEventData eventData) {
    eventData.Set(Keys::TRANSACTION_REASON, transactionReason);
    eventData.Set(Keys::RESOURCE_ID, resourceUsedID);
    eventData.Set(Keys::AMOUNT, amount);
    eventData.Set(Keys::BALANCE, balance);
    eventData.Set(Keys::GAINED_ITEM_ID, gainedItemID);
    eventData.Set(Keys::GAINED_ITEM_CATEGORY, gainedItemCategory);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::RESOURCE_USED, eventData);
}

// Unlike the resource events there is no RESOURCE_ID: the gained item itself is what the amount
// and balance count. An empty item identifier or category is still sent.
void AnalyticsManager::ItemAquired(std::string_view transactionReason, int amount, int balance,
                                   std::string_view gainedItemCategory, std::string_view gainedItemID,
                                   std::string_view playerProgressState, AnalyticsEventData eventData) {
    eventData.Set(Keys::TRANSACTION_REASON, transactionReason);
    eventData.Set(Keys::AMOUNT, amount);
    eventData.Set(Keys::BALANCE, balance);
    eventData.Set(Keys::GAINED_ITEM_ID, gainedItemID);
    eventData.Set(Keys::GAINED_ITEM_CATEGORY, gainedItemCategory);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::ITEM_ACQUIRED, eventData);
}

// Same shape as ItemAquired, but the item goes under the USED_ITEM keys, so a service reading the
// GAINED_ITEM keys finds nothing here.
void AnalyticsManager::ItemUsed(std::string_view transactionReason, int amount, int balance,
                                std::string_view usedItemCategory, std::string_view usedItemID,
                                std::string_view playerProgressState, AnalyticsEventData eventData) {
    eventData.Set(Keys::TRANSACTION_REASON, transactionReason);
    eventData.Set(Keys::AMOUNT, amount);
    eventData.Set(Keys::BALANCE, balance);
    eventData.Set(Keys::USED_ITEM_ID, usedItemID);
    eventData.Set(Keys::USED_ITEM_CATEGORY, usedItemCategory);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::ITEM_USED, eventData);
}

// The ad events below share placement, reward and optional progress state, and differ in their
// identifiers; AdComplete alone adds one more key. None of them checks that an earlier stage was
// sent.
void AnalyticsManager::AdOffered(std::string_view placementId, std::string_view rewardOfferedID,
                                 std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::AD_OFFER, eventData);
}

void AnalyticsManager::AdOfferAccepted(std::string_view placementId, std::string_view rewardOfferedID,
                                       std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::AD_OFFER_ACCEPTED, eventData);
}

// Reports what follows an ad with the same keys as the offer. Any detail of the action itself has
// to come in through eventData, since no parameter describes it.
void AnalyticsManager::PostAdAction(std::string_view placementId, std::string_view rewardOfferedID,
                                    std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::POST_AD_ACTION, eventData);
}

void AnalyticsManager::AdStart(std::string_view placementId, std::string_view rewardOfferedID,
                               std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::AD_START, eventData);
}

void AnalyticsManager::AdComplete(std::string_view placementId, std::string_view rewardOfferedID,
                                  bool rewarded, std::string_view playerProgressState,
                                  AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    // Set for false as well as true, so a completed ad without a reward is stated outright rather
    // than shown by a missing key. It sits between the reward identifier and the progress state.
    eventData.Set(Keys::REWARDED, rewarded);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::AD_COMPLETE, eventData);
}

// Adds no REWARDED key; a skip is told from an unrewarded completion by its identifier.
void AnalyticsManager::AdSkip(std::string_view placementId, std::string_view rewardOfferedID,
                              std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetAdKeys(eventData, placementId, rewardOfferedID);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::AD_SKIP, eventData);
}

// Share and login go through the same helper, so the identifier is the only difference between
// them for equal arguments.
void AnalyticsManager::SocialShare(std::string_view socialNetwork, std::string_view placementId,
                                   std::string_view rewardOfferedID, std::string_view playerProgressState,
                                   AnalyticsEventData eventData) {
    SetSocialShareKeys(eventData, socialNetwork, placementId, rewardOfferedID, playerProgressState);
    SendEvent(Keys::SOCIAL_NETWORK_SHARE, eventData);
}

void AnalyticsManager::SocialLogin(std::string_view socialNetwork, std::string_view placementId,
                                   std::string_view rewardOfferedID, std::string_view playerProgressState,
                                   AnalyticsEventData eventData) {
    SetSocialShareKeys(eventData, socialNetwork, placementId, rewardOfferedID, playerProgressState);
    SendEvent(Keys::SOCIAL_NETWORK_LOGIN, eventData);
}

// A logout has no placement or reward, so it sets its keys itself instead of using the share
// helper, which would add an empty placement.
void AnalyticsManager::SocialLogout(std::string_view socialNetwork, std::string_view playerProgressState,
                                    AnalyticsEventData eventData) {
    eventData.Set(Keys::SOCIAL_NETWORK, socialNetwork);
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::SOCIAL_NETWORK_LOGOUT, eventData);
}

// The network and the type are adjacent texts here, followed by the placement. SocialShare has no
// type, so its second argument is the placement; watch for that when turning one call into the
// other.
void AnalyticsManager::SocialOffer(std::string_view socialNetwork, std::string_view type,
                                   std::string_view placementId, std::string_view rewardOfferedID,
                                   std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetSocialOfferKeys(eventData, socialNetwork, type, placementId, rewardOfferedID, playerProgressState);
    SendEvent(Keys::SOCIAL_NETWORK_OFFER, eventData);
}

// Sends the acceptance alone. The matching SocialOffer is a separate call, and the two can be
// related through their network, type and placement.
void AnalyticsManager::SocialOfferAccept(std::string_view socialNetwork, std::string_view type,
                                         std::string_view placementId, std::string_view rewardOfferedID,
                                         std::string_view playerProgressState, AnalyticsEventData eventData) {
    SetSocialOfferKeys(eventData, socialNetwork, type, placementId, rewardOfferedID, playerProgressState);
    SendEvent(Keys::SOCIAL_OFFER_ACCEPT, eventData);
}

// Needs the same message identifier that was given to the offer if the click is to be matched with
// it; nothing is remembered between the calls.
void AnalyticsManager::PushNotificationClicked(std::string_view messageId, std::string_view type,
                                               std::string_view rewardOfferedID,
                                               std::string_view playerProgressState,
                                               AnalyticsEventData eventData) {
    SetPushNotificationKeys(eventData, messageId, type, rewardOfferedID, playerProgressState);
    SendEvent(Keys::PUSH_NOTIFICATION_CLICK, eventData);
}

void AnalyticsManager::PushNotificationOffer(std::string_view messageId, std::string_view type,
                                             std::string_view rewardOfferedID,
                                             std::string_view playerProgressState,
                                             AnalyticsEventData eventData) {
    SetPushNotificationKeys(eventData, messageId, type, rewardOfferedID, playerProgressState);
    SendEvent(Keys::PUSH_NOTIFICATION_OFFER, eventData);
}

// The progress state is the only parameter, and it is optional. With an empty state and no data
// from the caller the event has no parameters at all, yet it is still sent, because the identifier
// carries the information.
void AnalyticsManager::PushNotificationEnable(std::string_view playerProgressState,
                                              AnalyticsEventData eventData) {
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::PUSH_NOTIFICATION_ENABLE, eventData);
}

// The opposite switch is a separate identifier rather than a boolean value, so a service that
// counts these events has to listen for both.
void AnalyticsManager::PushNotificationDisable(std::string_view playerProgressState,
                                               AnalyticsEventData eventData) {
    SetProgressState(eventData, playerProgressState);
    SendEvent(Keys::PUSH_NOTIFICATION_DISABLED, eventData);
}
