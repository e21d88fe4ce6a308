/*
 * Steps the engine by whole frames and checks how far bodies have moved or turned. Sixty frames
 * make one second, so a speed per second can be compared directly with the distance covered. Each
 * body starts at the origin with angular drag switched off, which keeps a spin constant.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr float kTolerance = 1e-3f;

class RigidbodyTest : public ::testing::Test {
protected:
    Rigidbody* Body(Vector3 velocity, bool gravity) {
        GameObject* object = GameObject::Create("body");
        auto* body = object->AddComponent<Rigidbody>();
        body->UseGravity = gravity;
        body->AngularDrag = 0.0f;
        body->SetVelocity(velocity);
        return body;
    }

    Engine m_engine;
};

TEST_F(RigidbodyTest, MovesByItsVelocityEveryFrame) {
    Rigidbody* floating = Body({0, 2, 0}, false);
    Rigidbody* falling = Body({0, 0, 0}, true);
    Physics::SetGravity({0, -6, 0});
    m_engine.RunFrames(60);
    EXPECT_NEAR(floating->GetTransform()->Position().y, 2.0f, kTolerance);
    // Semi-implicit steps: after n steps of dt the body fell g * dt^2 * n (n + 1) / 2.
    EXPECT_NEAR(falling->Velocity().y, -6.0f, kTolerance);
    // This gives -3.05, not the -3 of continuous motion, because velocity is updated before
    // position in each step. The tolerance is fine enough to tell the two apart.
    EXPECT_NEAR(falling->GetTransform()->Position().y, -6.0f * (1.0f / 3600.0f) * 60.0f * 61.0f / 2.0f,
                kTolerance);
}

TEST_F(RigidbodyTest, SpinsAboutItsAngularVelocityInDegrees) {
    Rigidbody* body = Body({0, 0, 0}, false);
    body->SetAngularVelocity({0, 90, 0});
    m_engine.RunFrames(60);
    EXPECT_NEAR(Quaternion::Angle(body->GetTransform()->Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f,
                0.05f);
}

TEST_F(RigidbodyTest, StandsStillWhenKinematicSleepingOrInactive) {
    Rigidbody* kinematic = Body({1, 0, 0}, true);
    kinematic->IsKinematic = true;
    Rigidbody* sleeping = Body({1, 0, 0}, true);
    // Sleep has to follow the velocity set in Body, since setting a velocity wakes the body again.
    sleeping->Sleep();
    Rigidbody* inactive = Body({1, 0, 0}, true);
    inactive->GetGameObject()->SetActive(false);
    m_engine.RunFrames(10);
    for (Rigidbody* body : {kinematic, sleeping, inactive}) {
        EXPECT_TRUE(body->GetTransform()->Position() == Vector3::Zero());
    }
    // No new velocity is given here: the body must have kept its own while inactive.
    inactive->GetGameObject()->SetActive(true);
    sleeping->SetVelocity({1, 0, 0});
    m_engine.RunFrames(1);
    EXPECT_GT(inactive->GetTransform()->Position().x, 0.0f) << "moves again once active";
    EXPECT_GT(sleeping->GetTransform()->Position().x, 0.0f) << "a new velocity wakes it";
}

} // namespace
} // namespace platform
