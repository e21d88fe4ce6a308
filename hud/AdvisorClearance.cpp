/*
 * Recomputes the stage's placement late in each frame and glides towards it. Target picks what to
 * avoid (the open dialog's content, else the helping hand), takes the panel's resting rectangle
 * from the layout, and hands both to Place, which tries the four strips around the content.
 * LateUpdate blends from m_current to that result and Apply writes it to the stage. The rectangles
 * meet in one space centred on the canvas's middle, so a helper that skips the recentring would
 * shift the result.
 */
#include "hud/AdvisorClearance.h"

#include "hud/HUDAssistant.h"
#include "hud/HUDHelpingHand.h"
#include "hud/OrientationController.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using platform::Rect;
using platform::Vector2;

namespace {

// A backdrop or tap blocker over nearly the whole root is no content.
constexpr float kBackdropShare = 0.98f;
// How fast the advisor glides to a new place, per second, and how near counts as there.
constexpr float kGlideRate = 14.0f;
// The glide covers a share of what is left each frame and would never quite arrive; below this
// distance, and with the scale within 0.001, it takes the target exactly.
constexpr float kSnapDistance = 0.5f;

// A negative amount shrinks: with 12, a span of 0 to 100 becomes -12 to 112; with -12 it becomes
// 12 to 88.
Rect Grow(Rect rect, float by) {
    return Rect::MinMaxRect(rect.XMin() - by, rect.YMin() - by, rect.XMax() + by, rect.YMax() + by);
}

// The first rectangle is taken whole, so the bounds never stretch to include the origin by
// accident.
void Add(std::optional<Rect>& bounds, const Rect& rect) {
    bounds =
        bounds
            ? Rect::MinMaxRect(std::min(bounds->XMin(), rect.XMin()), std::min(bounds->YMin(), rect.YMin()),
                               std::max(bounds->XMax(), rect.XMax()), std::max(bounds->YMax(), rect.YMax()))
            : rect;
}

// The rectangle's corners in the root's space, centred on the root's middle.
Rect InRoot(const platform::RectTransform& rect, const platform::Transform& root, Vector2 rootCentre) {
    // The limits start inside out, so the first corner replaces both.
    Vector2 min(platform::Mathf::Infinity, platform::Mathf::Infinity);
    Vector2 max(platform::Mathf::NegativeInfinity, platform::Mathf::NegativeInfinity);
    // Going through world corners takes in the scale and turn of every object in between; a turned
    // rectangle yields its upright bounds.
    for (const platform::Vector3& corner : rect.WorldCorners()) {
        const Vector2 local = root.InverseTransformPoint(corner).ToVector2() - rootCentre;
        min = Vector2::Min(min, local);
        max = Vector2::Max(max, local);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

struct ContentWalk {
    const platform::Transform& Root;
    Vector2 RootCentre;
    Vector2 RootSize;
    std::optional<Rect> Bounds;

    // Both sides must reach the share: on a root of 1000 by 600, a graphic of 990 by 595 is a
    // backdrop, while one of 1000 by 500 still counts as content. Position plays no part.
    bool IsBackdrop(const Rect& rect) const {
        return rect.width >= RootSize.x * kBackdropShare && rect.height >= RootSize.y * kBackdropShare;
    }

    void Visit(const platform::Transform& node) {
        const platform::GameObject* object = node.GetGameObject();
        // An inactive object hides its children too, so the whole branch ends here.
        if (!object->ActiveInHierarchy()) {
            return;
        }
        auto* rect = object->GetComponent<platform::RectTransform>();
        // What a scroll view or a mask holds is cut to its rectangle, so the rectangle stands for it.
        const auto* scroll = object->GetComponent<platform::ScrollRect>();
        const auto* mask = object->GetComponent<platform::Mask>();
        // A disabled scroll view or mask cuts nothing, so its children are then walked as usual.
        // The rectangle is added without the backdrop test, and nothing below it is visited.
        if (rect != nullptr &&
            ((scroll != nullptr && scroll->IsEnabled()) || (mask != nullptr && mask->IsEnabled()))) {
            Add(Bounds, InRoot(*rect, Root, RootCentre));
            return;
        }
        for (const platform::Graphic* graphic : object->GetComponents<platform::Graphic>()) {
            if (!graphic->IsEnabled()) {
                continue;
            }
            const Rect drawn = InRoot(graphic->Rect(), Root, RootCentre);
            // Only the backdrop itself is left out; the walk still goes on to its children, where
            // a dialog's real content may sit.
            if (!IsBackdrop(drawn)) {
                Add(Bounds, drawn);
            }
        }
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            Visit(*node.GetChild(i));
        }
    }
};

// The largest scale at which the panel fits the strip, at most 1.
float FitScale(Vector2 panel, const Rect& strip) {
    // A strip has no width or height when the content reaches the screen's margin on that side; 0
    // tells Place to pass it over. Otherwise a panel of 300 by 200 in a strip of 150 by 400 gets
    // min(1, 0.5, 2) = 0.5.
    if (strip.width <= 0.0f || strip.height <= 0.0f) {
        return 0.0f;
    }
    return std::min({1.0f, strip.width / panel.x, strip.height / panel.y});
}

// Which way a strip lies from the content: the advisor stands at the strip's far end, away from the dialog
// and from where its controls lead (the city above the shop, where a card is dragged to).
enum class Side { Left, Right, Below, Above };

// The centre at which a box of `size` stands at the strip's far end, as near `wanted` along the strip.
Vector2 FarCentre(Vector2 wanted, Vector2 size, const Rect& strip, Side side) {
    const Vector2 half = size * 0.5f;
    // The upper limit is held at or above the lower one because std::clamp requires that order,
    // and rounding can leave a box scaled to fit a hair larger than its strip.
    Vector2 centre(
        std::clamp(wanted.x, strip.XMin() + half.x, std::max(strip.XMin() + half.x, strip.XMax() - half.x)),
        std::clamp(wanted.y, strip.YMin() + half.y, std::max(strip.YMin() + half.y, strip.YMax() - half.y)));
    // Only the axis leading away from the content is pushed to the far end; the other keeps the
    // clamped value, so the advisor moves along the strip no more than it must.
    switch (side) {
    case Side::Left:
        centre.x = strip.XMin() + half.x;
        break;
    case Side::Right:
        centre.x = strip.XMax() - half.x;
        break;
    case Side::Below:
        centre.y = strip.YMin() + half.y;
        break;
    case Side::Above:
        centre.y = strip.YMax() - half.y;
        break;
    }
    return centre;
}

} // namespace

// Example: a panel of 200 by 100 centred at (300, 0), content from (-100, -200) to (250, 200), a
// screen of 1000 by 600 and a margin of 12. The right strip runs from x 262 to 488 and holds the
// panel at full size with its centre at 388, a move of 88. The left strip also fits it but needs a
// move of 688, and those above and below allow only 0.76, so the offset is (88, 0).
AdvisorClearance::Placement AdvisorClearance::Place(Rect panel, Rect content, Rect screen, float margin) {
    const Rect keepOff = Grow(content, margin);
    const Rect area = Grow(screen, -margin);
    if (!panel.Overlaps(keepOff)) {
        return {};
    }
    // Each strip runs the full length of the screen area, so neighbours share the corners; the
    // panel may stand diagonally off the content.
    const std::array<std::pair<Side, Rect>, 4> strips = {{
        {Side::Left, Rect::MinMaxRect(area.XMin(), area.YMin(), keepOff.XMin(), area.YMax())},
        {Side::Right, Rect::MinMaxRect(keepOff.XMax(), area.YMin(), area.XMax(), area.YMax())},
        {Side::Below, Rect::MinMaxRect(area.XMin(), area.YMin(), area.XMax(), keepOff.YMin())},
        {Side::Above, Rect::MinMaxRect(area.XMin(), keepOff.YMax(), area.XMax(), area.YMax())},
    }};
    const Vector2 size = panel.Size();
    const Vector2 centre = panel.Center();
    float bestScale = 0.0f;
    float bestDistance = platform::Mathf::Infinity;
    Vector2 bestCentre = centre;
    for (const auto& [side, strip] : strips) {
        const float scale = FitScale(size, strip);
        if (scale <= 0.0f) {
            continue;
        }
        const Vector2 placed = FarCentre(centre, size * scale, strip, side);
        const float distance = (placed - centre).Magnitude();
        // A bigger advisor wins; between equal sizes, the shorter move.
        if (scale > bestScale + 1e-4f || (std::fabs(scale - bestScale) <= 1e-4f && distance < bestDistance)) {
            bestScale = scale;
            bestDistance = distance;
            bestCentre = placed;
        }
    }
    // With no room on any side the advisor stays at rest, over the content.
    if (bestScale <= 0.0f) {
        return {};
    }
    // Scaling the stage about its middle carries the panel's centre c to c * scale, so the offset
    // supplies only the rest: for c = 200, scale 0.5 and a wanted centre of 300, it is 300 - 100 =
    // 200.
    return {bestScale, bestCentre - centre * bestScale};
}

std::optional<Rect> AdvisorClearance::ContentRect(const UIMenu& menu) {
    const platform::Transform& root = *menu.GetTransform();
    const auto* rootRect = menu.GetGameObject()->GetComponent<platform::RectTransform>();
    if (rootRect == nullptr) {
        return std::nullopt;
    }
    const Rect own = rootRect->GetRect();
    ContentWalk walk{root, own.Center(), own.Size(), std::nullopt};
    // The walk starts at the children, so graphics on the root itself are not counted.
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        walk.Visit(*root.GetChild(i));
    }
    return walk.Bounds;
}

std::optional<Rect> AdvisorClearance::HandRect(const HUDHelpingHand& hand) {
    const auto* rootRect = hand.GetGameObject()->GetComponent<platform::RectTransform>();
    if (rootRect == nullptr || !hand.GetGameObject()->ActiveInHierarchy()) {
        return std::nullopt;
    }
    std::optional<Rect> bounds;
    for (const auto* image : {&hand.m_imagePointUp, &hand.m_imagePointDown, &hand.m_imagePointLeft,
                              &hand.m_imagePointRight, &hand.m_imageTouchOff, &hand.m_imageTouchOn}) {
        const platform::Image* drawn = image->Get();
        if (drawn != nullptr && drawn->IsEnabled() && drawn->GetGameObject()->ActiveInHierarchy()) {
            Add(bounds, InRoot(drawn->Rect(), *hand.GetTransform(), rootRect->GetRect().Center()));
        }
    }
    return bounds;
}

const UIMenu* AdvisorClearance::OpenDialog() {
    const UIController* ui = UIController::Instance;
    const UIMenu* top = ui != nullptr ? ui->TopDialog() : nullptr;
    // A top dialog that is not on screen counts as none, which frees the advisor to return to
    // rest.
    return top != nullptr && top->IsOnScreen() ? top : nullptr;
}

std::optional<Rect> AdvisorClearance::RestingPanelRect() const {
    const HUDAssistant* advisor = m_advisor.Get();
    const platform::RectTransform* stage = m_stage.Get();
    const platform::RectTransform* panel = advisor != nullptr ? advisor->m_panelRoot.Get() : nullptr;
    if (panel == nullptr || stage == nullptr) {
        return std::nullopt;
    }
    // The layouts differ by their anchors; the layout's own place in this orientation is where the panel
    // rests.
    const bool landscape = OrientationController::IsLandscape();
    // The live position is only the fallback for when no layout has the panel's anchors. Used
    // every time, it would make the target follow the panel's own movement.
    Vector2 position = panel->AnchoredPosition();
    for (const HUDAssistant::HUDPosition& layout : advisor->m_hudPositions) {
        const HUDAssistant::HUDPosition::Place place = layout.PlaceFor(landscape);
        if (place.m_anchor == panel->AnchorMin() && place.m_anchor == panel->AnchorMax()) {
            position = place.m_position;
            break;
        }
    }
    const Rect area = stage->GetRect();
    const Vector2 anchor = area.Min() + area.Size() * panel->AnchorMin();
    const platform::Vector3 scale = panel->GetTransform()->LocalScale();
    const Vector2 size = panel->GetRect().Size() * Vector2(scale.x, scale.y);
    // Example along x: a stage from -500 to 500, anchor 1, position -20, a scaled width of 200 and
    // pivot 1 give 500 - 20 + 200 * (0.5 - 1) = 380.
    const Vector2 centre = anchor + position + size * (Vector2(0.5f, 0.5f) - panel->Pivot()) - area.Center();
    return Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}

AdvisorClearance::Placement AdvisorClearance::Target() const {
    const platform::RectTransform* stage = m_stage.Get();
    if (stage == nullptr) {
        return {};
    }
    std::optional<Rect> content;
    // An open dialog takes precedence even when it draws nothing; the hand is looked at only when
    // there is no dialog.
    if (const UIMenu* dialog = OpenDialog()) {
        content = ContentRect(*dialog);
    } else if (const HUDHelpingHand* hand = m_hand.Get()) {
        content = HandRect(*hand);
    }
    const std::optional<Rect> panel = RestingPanelRect();
    if (!content || !panel) {
        return {};
    }
    const Rect area = stage->GetRect();
    const Rect screen(-area.width * 0.5f, -area.height * 0.5f, area.width, area.height);
    return Place(*panel, *content, screen, m_margin);
}

void AdvisorClearance::LateUpdate() {
    const Placement target = Target();
    // The layer switches at once, before the glide, so taps reach a new dialog while the advisor
    // is still moving.
    if (platform::Canvas* overlay = m_overlayCanvas.Get()) {
        overlay->SetSortOrder(OpenDialog() != nullptr ? m_overlayLayerUnderDialogs : m_overlayLayer);
    }
    const HUDAssistant* advisor = m_advisor.Get();
    // Off screen it moves at once, so it slides in where it will stand.
    if (advisor == nullptr || !advisor->IsOnScreen()) {
        Apply(target);
        return;
    }
    // The exponential makes the glide independent of the frame rate: at 60 frames a second t is
    // about 0.21, and two such steps cover as much as one at 30. Unscaled time keeps it moving
    // while the game's time stands still.
    const float t = 1.0f - std::exp(-kGlideRate * platform::Time::UnscaledDeltaTime());
    Placement next{platform::Mathf::Lerp(m_current.Scale, target.Scale, t),
                   Vector2::Lerp(m_current.Offset, target.Offset, t)};
    if ((next.Offset - target.Offset).Magnitude() < kSnapDistance &&
        std::fabs(next.Scale - target.Scale) < 1e-3f) {
        next = target;
    }
    Apply(next);
}

void AdvisorClearance::Apply(const Placement& placement) {
    // Kept as the starting point of the next frame's glide.
    m_current = placement;
    if (platform::RectTransform* stage = m_stage.Get()) {
        stage->SetAnchoredPosition(placement.Offset);
        stage->GetTransform()->SetLocalScale(platform::Vector3(placement.Scale, placement.Scale, 1.0f));
    }
}
