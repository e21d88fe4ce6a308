/*
 * Checks the camera's conversions between world, viewport and screen space, the choice of the main
 * camera and the frustum planes. The projection cases send a point to the screen and back through
 * several poses, carrying the depth in z so that the way back is unique. The other tests each
 * build their own engine first and then the cameras they need.
 */
#include "RenderTestScene.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using platform::Camera;
using platform::Quaternion;
using platform::Vector3;

struct ProjectionCase {
    const char* Name;
    Vector3 CameraPosition;
    Vector3 CameraEuler;
    float FieldOfView;
    Vector3 Point;
};

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {
protected:
    platform::Engine m_engine;
};

TEST_P(CameraProjection, ScreenRoundTripAndDepth) {
    const ProjectionCase& c = GetParam();
    Camera* camera = rendertest::MakeCamera("cam", c.CameraPosition, Quaternion::Euler(c.CameraEuler));
    camera->SetFieldOfView(c.FieldOfView);
    const platform::Transform* transform = camera->GetTransform();
    // Depth is measured along the view direction, not straight to the point: for "OffCentre" it is
    // 7, while the point is about 7.87 away.
    const float depth = Vector3::Dot(c.Point - transform->Position(), transform->Forward());

    const Vector3 viewport = camera->WorldToViewportPoint(c.Point);
    EXPECT_NEAR(viewport.z, depth, 1e-4f);
    const Vector3 screen = camera->WorldToScreenPoint(c.Point);
    EXPECT_NEAR(screen.z, depth, 1e-4f);
    // Holds because these cameras fill the whole screen; a viewport rectangle with an offset would
    // add its own origin.
    EXPECT_NEAR(screen.x, viewport.x * platform::Screen::Width(), 1e-2f);
    // Many points at once land exactly where one at a time does.
    std::array<Vector3, 2> points{c.Point, c.CameraPosition + Vector3{1, 2, 3}};
    camera->WorldToScreenPoints(points);
    EXPECT_EQ(points[0], screen);
    EXPECT_EQ(points[1], camera->WorldToScreenPoint(c.CameraPosition + Vector3{1, 2, 3}));

    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(Vector3::Distance(back, c.Point), 0.0f, 1e-3f);
    const Vector3 backFromViewport = camera->ViewportToWorldPoint(viewport);
    EXPECT_NEAR(Vector3::Distance(backFromViewport, c.Point), 0.0f, 1e-3f);

    const platform::Ray ray = camera->ScreenPointToRay(screen);
    const float originDepth = Vector3::Dot(ray.origin - transform->Position(), transform->Forward());
    EXPECT_NEAR(originDepth, camera->NearClipPlane(), 1e-4f) << "the ray starts on the near plane";
    // Projects the point onto the ray. If the ray passes through the point, the spot at that
    // length is the point itself.
    const float along = Vector3::Dot(c.Point - ray.origin, ray.direction);
    EXPECT_NEAR(Vector3::Distance(ray.GetPoint(along), c.Point), 0.0f, 1e-3f)
        << "the ray passes through the point";
    EXPECT_GT(along, 0.0f);
}

// "OutsideView" sits at x 40 where the view is only about 5 wide to each side, so results must not
// be clamped to the visible area. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    ::testing::Values(ProjectionCase{"Centre", {0, 0, 0}, {0, 0, 0}, 60.0f, {0, 0, 10}},
                      ProjectionCase{"OffCentre", {0, 0, 0}, {0, 0, 0}, 60.0f, {3, -2, 7}},
                      ProjectionCase{"CityRig", {-12, 20, -15}, {40, 45, 0}, 30.0f, {4, 0, 6}},
                      ProjectionCase{"LookingDown", {0, 135, 1.5f}, {90, 0, 0}, 45.0f, {-20, 0, 18}},
                      ProjectionCase{"RolledWide", {-5, 3, 2}, {10, -60, 25}, 90.0f, {-9, 1, 8}},
                      ProjectionCase{"OutsideView", {0, 0, 0}, {0, 0, 0}, 60.0f, {40, 0, 5}}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return std::string(info.param.Name); });

TEST(CameraTest, ViewportCornersAndPixelRect) {
    platform::Engine engine;
    Camera* camera = rendertest::MakeCamera("cam", {0, 0, 0});
    // The right half and lower half of a 1280 by 720 screen, which gives 640 by 360 pixels
    // starting at (640, 0).
    camera->SetViewportRect({0.5f, 0.0f, 0.5f, 0.5f});
    const platform::Rect pixels = camera->PixelRect();
    EXPECT_FLOAT_EQ(pixels.x, 640.0f);
    EXPECT_FLOAT_EQ(pixels.width, 640.0f);
    EXPECT_FLOAT_EQ(pixels.height, 360.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 640.0f / 360.0f);

    // The top-right corner of the viewport at depth 10 lies at the frustum's edge.
    const Vector3 corner = camera->ViewportToWorldPoint({1, 1, 10});
    // Half of the 60 degree vertical field of view: tan(30) * 10 = 5.77 up, and times the aspect
    // of 1.78 about 10.26 across.
    const float halfHeight = std::tan(30.0f * platform::Mathf::Deg2Rad) * 10.0f;
    EXPECT_NEAR(corner.y, halfHeight, 1e-4f);
    EXPECT_NEAR(corner.x, halfHeight * camera->Aspect(), 1e-4f);

    // Screen points are pixels of the whole target: the viewport's origin is at pixel (640, 0).
    const Vector3 screen = camera->WorldToScreenPoint({0, 0, 10});
    // A point straight ahead falls in the middle of the rectangle: 640 + 640 / 2 = 960 and 360 / 2
    // = 180.
    EXPECT_NEAR(screen.x, 960.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 180.0f, 1e-2f);

    camera->SetTargetTexture(platform::RenderTexture::Create(200, 100, 16));
    // The viewport rectangle still applies to the texture: half of 200 is 100.
    EXPECT_FLOAT_EQ(camera->PixelRect().width, 100.0f) << "a target texture replaces the screen";
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    platform::Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* untagged = rendertest::MakeCamera("untagged", {0, 0, 0});
    Camera* first = rendertest::MakeCamera("first", {0, 0, 0});
    Camera* second = rendertest::MakeCamera("second", {0, 0, 0});
    first->GetGameObject()->SetTag("MainCamera");
    second->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), first);
    // The two ways of dropping out are tried in turn: a disabled component here, an inactive
    // object for the second camera.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The untagged camera is still enabled and listed, yet it never stands in as the main one.
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{untagged});
}

TEST(CameraTest, FrustumPlanesPointInwards) {
    platform::Engine engine;
    Camera* camera = rendertest::MakeCamera("cam", {0, 0, 0});
    const platform::FrustumPlanes planes = camera->CalculateFrustumPlanes();
    for (const platform::Plane& plane : planes) {
        // The point lies on the view axis between near and far, so a positive distance to all the
        // planes means each normal faces the inside.
        EXPECT_GT(plane.GetDistanceToPoint({0, 0, 10}), 0.0f);
    }
    // Index 4 is the near plane and index 5 the far one; code that picks planes by index depends
    // on this order.
    EXPECT_LT(planes[4].GetDistanceToPoint({0, 0, 0.1f}), 0.0f) << "before the near plane";
    EXPECT_LT(planes[5].GetDistanceToPoint({0, 0, 2000}), 0.0f) << "beyond the far plane";
}

} // namespace
