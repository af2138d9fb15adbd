// Camera matrices and screen mappings: known projections, handedness, and ray round trips.
#include "engine/render/CameraView.h"
#include "engine/math/Euler.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks how the camera maps between world space, pixels and clip space. A table pairs a pose and
// a lens with a world point and the pixel it must land on, and each row runs twice: forwards
// through worldToScreen and back through screenToWorld. The later tests set up their own cameras
// for pixel rays, an offset viewport, the GL matrices and the eye value in the view description.
// Screen z is the distance along the view axis in world units, not a clip-space depth: the point
// (4, 0, 3) seen from the origin has depth 3, not 5.
struct ProjectionCase {
    const char* name;
    bool orthographic;
    float lens; // half height (ortho) or vertical field of view in degrees (perspective)
    Vec3 position;
    // Angles in degrees. A positive X angle tilts the view down, so 90 looks straight down; a
    // positive Y angle of 90 turns the view from +Z to +X.
    Vec3 euler;
    Vec3 world;
    Vec3 screen; // expected pixels (origin lower left) and depth
};

// Viewport 800 × 600 for all cases: centre (400, 300), aspect 4/3.
const ProjectionCase projectionCases[] = {
    {"ortho origin at centre", true, 5, {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {400, 300, 10}},
    {"ortho top edge", true, 5, {0, 0, -10}, {0, 0, 0}, {0, 5, 0}, {400, 600, 10}},
    {"ortho bottom edge", true, 5, {0, 0, -10}, {0, 0, 0}, {0, -5, 2}, {400, 0, 12}},
    {"ortho right edge (+X is right)", true, 5, {0, 0, -10}, {0, 0, 0}, {20.0f / 3, 0, 0}, {800, 300, 10}},
    {"ortho ignores depth for x, y", true, 5, {0, 0, -10}, {0, 0, 0}, {2.5f, 2.5f, 40}, {550, 450, 50}},
    {"ortho camera above, looking down", true, 5, {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {400, 600, 10}},
    {"ortho turned 90 degrees about Y looks along +X",
     true,
     5,
     {-10, 0, 0},
     {0, 90, 0},
     {0, 0, -5},
     {400 + 300, 300, 10}},
    {"ortho tilted 45 degrees sees origin at centre",
     true,
     5,
     {0, 10, -10},
     {45, 0, 0},
     {0, 0, 0},
     {400, 300, 14.142136f}},
    {"perspective origin at centre", false, 90, {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {400, 300, 10}},
    {"perspective top edge at 45 degrees", false, 90, {0, 0, 0}, {0, 0, 0}, {0, 4, 4}, {400, 600, 4}},
    {"perspective right edge", false, 90, {0, 0, 0}, {0, 0, 0}, {4, 0, 3}, {800, 300, 3}},
    {"perspective half way up", false, 90, {0, 0, 0}, {0, 0, 0}, {0, 1, 4}, {400, 375, 4}},
    {"perspective 60 degree lens", false, 60, {0, 0, 0}, {0, 0, 0}, {0, 0.57735027f, 1}, {400, 600, 1}},
};

// Holds no state; it exists so that both parameterised tests below draw their rows from the same
// table.
class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

// Turns a row into a ready camera. The near and far planes are fixed at 0.3 and 1000, so a new row
// should keep its depth between them, as the present ones do with 1 to 50.
CameraView makeCamera(const ProjectionCase& c) {
    CameraView camera;
    camera.setViewport({0, 0, 800, 600});
    camera.setPose(c.position, quatFromEuler(c.euler));
    // The lens value changes meaning here. As a half height of 5 it spreads 10 world units over
    // 600 pixels, 60 per unit, so x = 2.5 lands on 400 + 150 = 550. As a 60 degree field of view
    // it puts the top edge at tan(30°) = 0.577 for depth 1.
    if (c.orthographic)
        camera.setOrthographic(c.lens, 0.3f, 1000);
    else
        camera.setPerspective(c.lens, 0.3f, 1000);
    return camera;
}

TEST_P(CameraProjection, WorldToScreen) {
    const ProjectionCase& c = GetParam();
    const Vec3 got = makeCamera(c).worldToScreen(c.world);
    EXPECT_NEAR(got.x, c.screen.x, 1e-2f) << c.name;
    EXPECT_NEAR(got.y, c.screen.y, 1e-2f) << c.name;
    EXPECT_NEAR(got.z, c.screen.z, 1e-3f) << c.name;
}

TEST_P(CameraProjection, ScreenToWorldInvertsWorldToScreen) {
    const ProjectionCase& c = GetParam();
    const CameraView camera = makeCamera(c);
    // The round trip needs all three screen components: a pixel alone names a whole line of world
    // points, and the depth in z picks one of them.
    const Vec3 back = camera.screenToWorld(camera.worldToScreen(c.world));
    EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-3f) << c.name;
}

// The last argument makes the test name for each row. gtest requires those names to be unique
// within the suite, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(KnownPoints, CameraProjection, ::testing::ValuesIn(projectionCases),
                         test::CaseName());

TEST(CameraView, RaysThroughPixelsProjectBackOntoThosePixels) {
    // Covers a corner, the centre, a fractional position and x = 800, which is the viewport's
    // right edge and one past the last pixel column.
    const Vec2 pixels[] = {{0, 0}, {400, 300}, {799, 599}, {123.5f, 456.25f}, {800, 0}};
    for (bool orthographic : {true, false}) {
        CameraView camera;
        camera.setViewport({0, 0, 800, 600});
        // Tilted, turned and off the origin, so a swapped axis or a missing translation cannot
        // cancel out.
        camera.setPose({3, 8, -6}, quatFromEuler({35, -20, 0}));
        if (orthographic)
            camera.setOrthographic(4, 0.3f, 100);
        else
            camera.setPerspective(50, 0.3f, 100);
        for (const Vec2& pixel : pixels) {
            const Ray ray = camera.screenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_NEAR(camera.worldToScreen(ray.origin).z, 0.3f, 1e-3f)
                << "the ray starts on the near plane";
            // The direction has unit length, so t is a distance in world units from the near
            // plane. Only x and y are compared, since every point of the ray must cover the same
            // pixel while its depth changes.
            for (float t : {0.0f, 1.0f, 25.0f}) {
                const Vec3 screen = camera.worldToScreen(ray.origin + ray.direction * t);
                EXPECT_NEAR(screen.x, pixel.x, 2e-2f)
                    << (orthographic ? "ortho" : "perspective") << " t=" << t;
                EXPECT_NEAR(screen.y, pixel.y, 2e-2f)
                    << (orthographic ? "ortho" : "perspective") << " t=" << t;
            }
        }
        // Perspective rays fan out from the eye, so this holds for the orthographic camera only.
        if (orthographic) {
            EXPECT_NEAR(glm::distance(camera.screenPointToRay({10, 10}).direction, camera.forward()), 0,
                        1e-5f)
                << "orthographic rays are parallel to the view axis";
        }
    }
}

TEST(CameraView, ViewportOffsetShiftsScreenPositions) {
    CameraView camera;
    camera.setViewport({100, 50, 400, 300});
    camera.setPose({0, 0, -10}, Quat(1, 0, 0, 0));
    camera.setOrthographic(5, 0.3f, 100);
    // The world origin lies on the view axis and so maps to the viewport's centre, offset
    // included: 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200.
    const Vec3 centre = camera.worldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, 300, 1e-3f);
    EXPECT_NEAR(centre.y, 200, 1e-3f);
    // The way back must subtract the same offset, or the ray would start beside the axis.
    const Ray ray = camera.screenPointToRay({300, 200});
    EXPECT_NEAR(ray.origin.x, 0, 1e-4f);
    EXPECT_NEAR(ray.origin.y, 0, 1e-4f);
}

TEST(CameraView, GlMatricesPutVisiblePointsInsideTheClipVolume) {
    // A point in front of the camera must land inside GL's clip volume with depth increasing with
    // distance; a point behind must not (the Z mirror into right-handed eye space is the risk).
    CameraView camera;
    camera.setViewport({0, 0, 800, 600});
    camera.setPose({0, 0, 0}, Quat(1, 0, 0, 0));
    for (bool orthographic : {true, false}) {
        if (orthographic)
            camera.setOrthographic(5, 0.3f, 100);
        else
            camera.setPerspective(60, 0.3f, 100);
        // Despite their names, these two points do not lie on the clip planes; depths 1 and 50 are
        // both inside the range 0.3 to 100.
        const Vec4 nearClip = camera.viewProjection() * Vec4(0, 0, 1, 1);
        const Vec4 farClip = camera.viewProjection() * Vec4(0, 0, 50, 1);
        const Vec4 behind = camera.viewProjection() * Vec4(0, 0, -5, 1);
        EXPECT_GT(nearClip.w, 0);
        EXPECT_LT(nearClip.z / nearClip.w, farClip.z / farClip.w);
        EXPECT_LE(std::fabs(farClip.z / farClip.w), 1.0f);
        // The two projections reject the point in different ways. Orthographic keeps w at 1 and
        // pushes z below -1, here to about -1.11; perspective makes w negative, where the divided
        // z alone would mislead.
        EXPECT_TRUE(behind.z / behind.w < -1.0f || behind.w < 0) << "a point behind the camera is clipped";
    }
}

TEST(CameraView, ViewDescCarriesEyeForTheRimTerm) {
    CameraView camera;
    camera.setPose({1, 2, 3}, quatFromEuler({90, 0, 0}));
    camera.setPerspective(60, 0.3f, 100);
    // With a perspective lens, eye is the camera's position with w = 1.
    EXPECT_EQ(camera.viewDesc(Lighting{}).eye, Vec4(1, 2, 3, 1));
    camera.setOrthographic(5, 0.3f, 100);
    // With an orthographic lens, eye becomes the view direction with w = 0, pointing away from the
    // camera. Switching the lens keeps the pose set above.
    const Vec4 eye = camera.viewDesc(Lighting{}).eye;
    EXPECT_NEAR(eye.y, -1, 1e-5f) << "looking straight down";
    EXPECT_EQ(eye.w, 0);
}

} // namespace
} // namespace engine
