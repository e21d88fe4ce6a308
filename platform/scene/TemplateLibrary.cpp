/*
 * Builds object trees from named factories or by copying live trees. Both routes work inside a
 * ConstructionScope, so a tree is complete before its first callback. Copying takes two passes:
 * CopyTree creates the objects and records each original with its copy, then the cloned components
 * receive the finished map to redirect their references. The factories live in a service of the
 * current engine, created on first use, so registering or building a template needs an engine.
 */
#include "platform/scene/TemplateLibrary.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

struct TemplateStore {
    std::unordered_map<std::string, TemplateLibrary::Factory> Factories;
};

TemplateStore& Store() {
    return Engine::Require().Services().GetOrCreate<TemplateStore>();
}

// Remap pairs original objects, transforms and components with their copies; Clones lists the
// components whose references still have to be redirected.
struct CopyContext {
    ObjectRemap Remap;
    std::vector<Component*> Clones;
};

// Copies depth first, parents before children. References are not remapped here, because a
// component may point to an object further on in the tree that has no copy yet.
GameObject* CopyTree(const GameObject& source, Transform* parent, CopyContext& context) {
    GameObject* copy = GameObject::Create(source.GetName(), parent);
    copy->SetActive(source.ActiveSelf());
    copy->SetLayer(source.GetLayer());
    copy->SetTag(source.GetTag());
    const Transform& from = *source.GetTransform();
    Transform& to = *copy->GetTransform();
    to.SetLocalPositionAndRotation(from.LocalPosition(), from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    context.Remap.Add(&source, copy);
    context.Remap.Add(&from, &to);
    // Starts at 1: component 0 is the transform, which Create already supplied and which was
    // filled in by hand above.
    for (std::size_t i = 1; i < source.ComponentCount(); ++i) {
        const Component* original = source.GetComponentAt(i);
        if (!original->IsAlive()) {
            continue;
        }
        std::unique_ptr<Component> clone = original->Clone();
        if (clone == nullptr) {
            Log::Warning("Instantiate: a component of '" + source.GetName() +
                         "' cannot be copied and was left out");
            continue;
        }
        Component* attached = copy->AddComponent(std::move(clone));
        context.Remap.Add(original, attached);
        context.Clones.push_back(attached);
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const GameObject& child = *from.GetChild(i)->GetGameObject();
        if (child.IsAlive()) {
            CopyTree(child, &to, context);
        }
    }
    return copy;
}

GameObject* BuildTemplate(std::string_view templateName) {
    TemplateStore& store = Store();
    auto it = store.Factories.find(std::string(templateName));
    if (it == store.Factories.end()) {
        Log::Error("Instantiate: no object template named '" + std::string(templateName) + "'");
        return nullptr;
    }
    // Called through a copy, since a factory may itself register or remove templates; replacing
    // its own entry would destroy the function while it runs.
    TemplateLibrary::Factory factory = it->second;
    GameObject* root = factory();
    if (root == nullptr) {
        Log::Error("Instantiate: object template '" + std::string(templateName) + "' built nothing");
    }
    return root;
}

} // namespace

void TemplateLibrary::Register(std::string name, Factory factory) {
    Store().Factories[std::move(name)] = std::move(factory);
}

bool TemplateLibrary::Has(std::string_view name) {
    return Store().Factories.contains(std::string(name));
}

void TemplateLibrary::Remove(std::string_view name) {
    Store().Factories.erase(std::string(name));
}

std::vector<std::string> TemplateLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Store().Factories) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    ConstructionScope scope;
    GameObject* root = BuildTemplate(templateName);
    if (root != nullptr) {
        // The scope is still open here, so the new tree is under its parent before its callbacks
        // run.
        root->GetTransform()->SetParent(parent, false);
    }
    return root;
}

GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    ConstructionScope scope;
    GameObject* root = BuildTemplate(templateName);
    if (root != nullptr) {
        root->GetTransform()->SetParent(parent, false);
        // Must follow SetParent: the world pose is converted into the parent's space, and
        // re-parenting afterwards with false would keep the local values and so move the root.
        root->GetTransform()->SetPositionAndRotation(position, rotation);
    }
    return root;
}

GameObject* Instantiate(const GameObject* original) {
    if (original == nullptr) {
        return nullptr;
    }
    return Instantiate(original, original->GetTransform()->Parent(), false);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (original == nullptr || original->IsDead()) {
        Log::Error("Instantiate: the original object is null or destroyed");
        return nullptr;
    }
    ConstructionScope scope;
    CopyContext context;
    GameObject* copy = CopyTree(*original, parent, context);
    if (worldPositionStays) {
        const Transform& from = *original->GetTransform();
        // Restores position and rotation only. The local scale stays as copied, so a copy with
        // local scale 1 under a parent of scale 2 has world scale 2.
        copy->GetTransform()->SetPositionAndRotation(from.Position(), from.Rotation());
    }
    // Runs once the whole tree is in the map, and before this scope closes, so callbacks find
    // references already pointing into the copy.
    for (Component* clone : context.Clones) {
        clone->RemapReferences(context.Remap);
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject* copy = Instantiate(original, parent, false);
    if (copy != nullptr) {
        copy->GetTransform()->SetPositionAndRotation(position, rotation);
    }
    return copy;
}

ConstructionScope::ConstructionScope() {
    Engine::Require().World().BeginConstruction();
}

ConstructionScope::~ConstructionScope() {
    Engine::Require().World().EndConstruction();
}

} // namespace platform
