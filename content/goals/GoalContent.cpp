/*
 * Reads the goal table and turns it into a tree of scene objects: root, levels, buckets and goals.
 * Install walks the table, and for each goal AddGoal fills a GoalData component, parses both
 * scripts through ParseStep and lets GoalValidator decide whether the goal stays. A bad step costs
 * only that step, a bad name in the group or reward falls back to none, and a failed check removes
 * the goal. The database component is added to the root only after the tree is complete.
 */
#include "content/goals/GoalContent.h"

#include "content/goals/GoalValidator.h"
#include "core/Utils.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/text/EnumNames.h"
#include "progression/GoalAction.h"
#include "progression/GoalData.h"
#include "progression/GoalDatabase.h"

namespace {

// A step type may be a member name or an integer. An integer counts only if the enumeration
// defines it, and any other JSON kind gives none.
std::optional<GoalActionType> ParseType(const platform::Json& type) {
    if (type.is_string()) {
        return platform::EnumParse<GoalActionType>(type.get<std::string>());
    }
    if (type.is_number_integer()) {
        const auto value = static_cast<GoalActionType>(type.get<int32_t>());
        // The cast accepts numbers that belong to no member, so the value has to be checked
        // afterwards.
        if (platform::EnumIsDefined(value)) {
            return value;
        }
    }
    return std::nullopt;
}

// For fields a goal can do without: an unknown name is logged and replaced, and the goal is kept.
// ParseStep is stricter and gives up the step.
template <typename E>
E ParseOr(const std::string& text, E fallback, const std::string& what, const std::string& goalName) {
    if (auto value = platform::EnumParse<E>(text)) {
        return *value;
    }
    platform::Log::Error(Utils::Format("goal [{0}]: unknown {1} \"{2}\"", goalName, what, text));
    return fallback;
}

// Steps that fail to parse are left out and the rest keep their order, so a script can come out
// shorter than written, or empty.
std::vector<GoalAction> ParseScript(const std::vector<GoalActionRecord>& records,
                                    const std::string& goalName) {
    std::vector<GoalAction> script;
    for (const GoalActionRecord& record : records) {
        if (auto step = GoalContent::ParseStep(record, goalName)) {
            script.push_back(*step);
        }
    }
    return script;
}

platform::GameObject* Child(const std::string& name, bool active, platform::Transform* parent) {
    platform::GameObject* object = platform::GameObject::Create(name, parent);
    object->SetActive(active);
    return object;
}

// The goal is built as a live object first, because the validator works on the finished component
// and may still change its reward.
void AddGoal(const GoalRecord& record, platform::Transform* bucket) {
    platform::GameObject* object = Child(record.Name, record.Active, bucket);
    auto* data = object->AddComponent<GoalData>();
    data->m_title = record.Title;
    data->m_group = ParseOr(record.Group, GoalGroup::None, "GoalGroup", record.Name);
    data->m_description = record.Description;
    data->m_reward.m_coins = record.Reward.Coins;
    data->m_reward.m_delivery = ParseOr(record.Reward.Delivery, EntityType::None, "EntityType", record.Name);
    data->m_reward.m_resource = record.Reward.Resource;
    data->m_reward.m_resourceType =
        ParseOr(record.Reward.ResourceKind, ResourceType::None, "ResourceType", record.Name);
    data->m_actions = ParseScript(record.Actions, record.Name);
    data->m_postCompleteActions = ParseScript(record.PostCompleteActions, record.Name);
    if (!GoalValidator::Check(*data, record.Name)) {
        // Removed at once, so the rejected goal is already out of the tree when Install adds the
        // database.
        platform::DestroyImmediate(object);
    }
}

} // namespace

std::string GoalContent::TablePath() {
    return platform::Paths::Combine(platform::Paths::Combine(platform::Paths::DataPath(), "data"),
                                    "goals.json");
}

GoalTable GoalContent::Read(const std::string& path) {
    auto text = Utils::ReadStringFromFile(path);
    if (!text) {
        platform::Log::Error("goal table unreadable: " + path + ": " + text.Error());
        return {};
    }
    std::string reason;
    std::optional<platform::Json> json = platform::ParseJsonObject(text.Value(), &reason);
    // Conversion runs only if the text parsed, so the reason describes whichever stage failed
    // first.
    std::optional<GoalTable> table = json ? platform::FromJson<GoalTable>(*json, &reason) : std::nullopt;
    if (!table) {
        platform::Log::Error("goal table rejected: " + path + ": " + reason);
        return {};
    }
    return *table;
}

std::optional<GoalAction> GoalContent::ParseStep(const GoalActionRecord& record,
                                                 const std::string& goalName) {
    const std::optional<GoalActionType> type = ParseType(record.Type);
    if (!type) {
        platform::Log::Error(Utils::Format("goal [{0}]: unknown step type {1} - step skipped", goalName,
                                           platform::DumpJson(record.Type, false)));
        return std::nullopt;
    }
    // A record that leaves Z out holds "None", which parses as EntityType::None, so steps without
    // an entity pass here. Whether the step needs one is left to the validator.
    const std::optional<EntityType> z = platform::EnumParse<EntityType>(record.Z);
    if (!z) {
        platform::Log::Error(
            Utils::Format("goal [{0}]: unknown EntityType \"{1}\" in step {2} - step skipped", goalName,
                          record.Z, platform::EnumToString(*type)));
        return std::nullopt;
    }
    // X and Y are passed on as written, without a range check, since their meaning depends on the
    // step type.
    return GoalAction{*type, record.X, record.Y, *z};
}

GoalDatabase* GoalContent::Install(const GoalTable& table) {
    platform::GameObject* root = platform::GameObject::Create("GoalDatabase");
    for (const GoalLevelRecord& level : table.Levels) {
        platform::GameObject* levelObject = Child(level.Name, level.Active, root->GetTransform());
        for (const GoalBucketRecord& bucket : level.Buckets) {
            platform::GameObject* bucketObject =
                Child(bucket.Name, bucket.Active, levelObject->GetTransform());
            for (const GoalRecord& goal : bucket.Goals) {
                AddGoal(goal, bucketObject->GetTransform());
            }
        }
    }
    // Added last, so the component joins a root that already holds the levels, buckets and
    // accepted goals.
    return root->AddComponent<GoalDatabase>();
}
