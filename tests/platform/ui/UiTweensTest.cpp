/*
 * Checks that UI tween shortcuts, material tweens and the tween animation component change the
 * right property at the right pace while the time scale is 0. The tests start linear one-second
 * tweens, run 30 frames and expect values midway between start and end. The UI shortcuts need no
 * further setup for this, while the material tweens are told to ignore the time scale. The tween
 * manager's kill and active counts show which tweens are still alive.
 */
#include "platform/ui/UiTweens.h"

#include "UiTestScene.h"
#include "platform/render/Material.h"
#include "platform/scene/Time.h"
#include "platform/tween/MaterialTweens.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {
namespace {

// UI tweens keep running at time scale 0; checked half way through a one-second linear tween.
class UiTweensTest : public testing::UiTestScene {
protected:
    UiTweensTest() { Time::SetTimeScale(0.0f); }

    void HalfWay() { m_engine.RunFrames(30); }
};

TEST_F(UiTweensTest, ShortcutsAnimateTheirPropertyOnUnscaledTime) {
    Image* image = ImageNode("bar", RootTransform(), {100, 20});
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.0f);
    RectTransform& rect = image->Rect();
    auto* group = image->GetGameObject()->AddComponent<CanvasGroup>();
    Image* tinted = ImageNode("tint", RootTransform(), {10, 10});
    tinted->SetColor(Color::Black());

    Tweens::FillAmount(*image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rect, {100, 50}, 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rect, {200, 40}, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(*group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(*tinted, Color(1, 1, 1, 0), 1.0f).SetEase(Ease::Linear);
    // Half a second into one second, AnchorPos has gone from (0, 0) to (50, 25) on its way to
    // (100, 50), and SizeDelta from (100, 20) to (150, 30).
    HalfWay();

    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-3f);
    EXPECT_TRUE(Near(rect.AnchoredPosition(), {50, 25}));
    EXPECT_TRUE(Near(rect.SizeDelta(), {150, 30}));
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->GetColor().r, 1.0f, 1e-6f) << "fading leaves the colour alone";
    EXPECT_NEAR(tinted->GetColor().g, 0.5f, 1e-3f);
    EXPECT_NEAR(tinted->GetColor().a, 0.5f, 1e-3f);
    // Two tweens are counted, AnchorPos and SizeDelta; the fill and the fades were started on the
    // image and the group, not on the rectangle.
    EXPECT_EQ(TweenManager::Of(m_engine).Kill(rect), 2) << "the rectangle is the target of its tweens";
}

TEST_F(UiTweensTest, MaterialColourTweensDieWithTheMaterial) {
    auto material = Material::Create(std::make_shared<Shader>("Unlit"));
    material->SetMainColor(Color::White());
    material->SetColor("_TintColor", Color::White());
    Tweens::MaterialFade(material, 0.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    Tweens::MaterialColor(material, Color(0, 0, 0, 1), 1.0f, "_TintColor")
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale(true);
    HalfWay();
    EXPECT_NEAR(material->MainColor().a, 0.5f, 1e-3f);
    EXPECT_NEAR(material->MainColor().r, 1.0f, 1e-6f);
    EXPECT_NEAR(material->GetColor("_TintColor").r, 0.5f, 1e-3f);
    // Both tweens still have half their time to run, so a count of 0 after two frames means that
    // they ended because the material is gone. A tween that kept the material alive would still be
    // active.
    material.reset();
    m_engine.RunFrames(2);
    EXPECT_EQ(TweenManager::Of(m_engine).ActiveCount(), 0);
}

TEST_F(UiTweensTest, TweenAnimationFadesTheCanvasGroupBeforeTheGraphic) {
    Image* image = ImageNode("badge", RootTransform(), {10, 10});
    auto* group = image->GetGameObject()->AddComponent<CanvasGroup>();
    auto* animation = image->GetGameObject()->AddComponent<TweenAnimation>();
    TweenAnimationEntry fade;
    fade.Id = "Out";
    fade.Kind = TweenAnimationKind::Fade;
    fade.EndValue = {0, 0, 0, 0};
    fade.EaseType = Ease::Linear;
    animation->Add(fade);
    // The entry sets no Duration, so being half way after 30 frames also pins its default of one
    // second.
    HalfWay();
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f) << "auto-played on unscaled time";
    EXPECT_EQ(image->Alpha(), 1.0f);
}

} // namespace
} // namespace platform
