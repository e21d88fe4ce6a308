#pragma once

#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// An engine with an 800 x 600 screen, scripted touches and one root canvas of scale factor 1.
class UiTestScene : public ::testing::Test {
protected:
    UiTestScene() {
        Screen::SetResolution(800, 600);
        m_input = &InputSystem::Of(m_engine).UseSource<ScriptedInput>();
        m_events = &EventSystem::Of(m_engine);
        m_root = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int sortOrder) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->SetSortOrder(sortOrder);
        canvas->UpdateCanvas({800.0f, 600.0f});
        return canvas;
    }

    // A child with a RectTransform: anchors at the parent's centre unless changed, pivot in the middle.
    RectTransform* Node(const std::string& name, Transform* parent, Vector2 size, Vector2 anchored = {}) {
        GameObject* object = GameObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchored);
        return rect;
    }

    Image* ImageNode(const std::string& name, Transform* parent, Vector2 size, Vector2 anchored = {}) {
        RectTransform* rect = Node(name, parent, size, anchored);
        return rect->GetGameObject()->AddComponent<Image>();
    }

    Transform* RootTransform() const { return m_root->GetTransform(); }

    // The script, with its cursor moved up to the frame the engine samples next.
    ScriptedInput& Script() { return m_input->At(std::max(m_input->Cursor(), m_input->Playhead())); }
    // Runs the frames written so far and the one after.
    void PlayScript() { m_engine.RunFrames(m_input->Length() - m_input->Playhead() + 1); }

    static ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
        if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                             << expected.x << ", " << expected.y << ")";
    }

    Engine m_engine;
    ScriptedInput* m_input = nullptr;
    EventSystem* m_events = nullptr;
    Canvas* m_root = nullptr;
};

} // namespace platform::testing
