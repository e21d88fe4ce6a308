/*
 * Keeps named scene-building functions for the current engine and switches between them. A load
 * requested outside a frame happens at once; inside a frame it is only recorded, and
 * ProcessPendingSceneLoad carries it out later.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/World.h"

#include <unordered_map>

namespace platform {

namespace {

struct SceneStore {
    std::unordered_map<std::string, SceneManager::Assembly> Scenes;
    std::string Active;
    std::string Pending;
    bool LoadPending = false;
};

SceneStore& Store() {
    return Engine::Require().Services().GetOrCreate<SceneStore>();
}

void LoadNow(SceneStore& store, const std::string& name) {
    // Copied, so the function stays intact if the scene being built registers its own name again.
    // The name must exist, as at throws otherwise; LoadScene checks it beforehand.
    SceneManager::Assembly assemble = store.Scenes.at(name);
    Engine::Require().World().DestroyUnkeptRoots();
    // Set before assembling, so code run by the scene already sees the new name.
    store.Active = name;
    ConstructionScope scope;
    assemble();
}

} // namespace

void SceneManager::RegisterScene(std::string name, Assembly assemble) {
    Store().Scenes[std::move(name)] = std::move(assemble);
}

bool SceneManager::HasScene(std::string_view name) {
    return Store().Scenes.contains(std::string(name));
}

bool SceneManager::LoadScene(std::string_view name) {
    SceneStore& store = Store();
    std::string key(name);
    if (!store.Scenes.contains(key)) {
        Log::Error("LoadScene: no scene named '" + key + "'");
        return false;
    }
    if (Engine::Require().IsInFrame()) {
        // A later request before the load is processed replaces this one.
        store.Pending = std::move(key);
        store.LoadPending = true;
        return true;
    }
    LoadNow(store, key);
    return true;
}

const std::string& SceneManager::ActiveSceneName() {
    return Store().Active;
}

namespace detail {

void ProcessPendingSceneLoad() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return;
    }
    SceneStore* store = engine->Services().Get<SceneStore>();
    if (store == nullptr || !store->LoadPending) {
        return;
    }
    // Cleared first, so a load requested while this scene is being built stays pending.
    store->LoadPending = false;
    LoadNow(*store, store->Pending);
}

} // namespace detail

} // namespace platform
