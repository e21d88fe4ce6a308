#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/storage/Status.h"
#include "platform/text/Format.h"
#include "platform/text/TextBuffer.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Camera;
class Canvas;
class RectTransform;
class TextMesh;
} // namespace platform

// Helpers shared by every subsystem: the once-only start-up routine and the folders it logs, the
// main-thread test, UTF-8 file helpers, the exception logger, rich-text and formatting helpers, UI canvas
// conversions, the optional text cipher, and the small numeric helpers (modulo, angle differences, rotation
// deltas, intersections with the ground plane y = 0, 2D segments, rays against spheres and circles, unit
// vectors, angle limits, ease curves and a double-precision smoothing step). Angles are degrees unless a
// name says radians. Main thread only, except IsMainThread.
struct Utils {
    // Runs once per process (later calls return at once): records the main thread, sets the frame-rate
    // target to 60, seeds the global random generator, sets the time scale to 1 and logs the versions, the
    // platform and the four folders.
    static void StartUpRoutine();
    static bool HasStartedUp();
    // The seed StartUpRoutine uses instead of the device uptime (the program's --seed). Must be set before
    // the routine runs; nullopt restores the uptime seed.
    static void SetStartUpSeed(std::optional<uint32_t> seed);
    // Forgets that the routine ran, so a test can run it again.
    static void ResetStartUpForTests();

    // The folders of platform::Paths. They are read live, so --data-dir and test folders set after start-up
    // are honoured.
    static std::string RootPath();
    static std::string DataPath();
    static std::string StreamingAssetsPath();
    // The persistent data folder, where the save files live.
    static std::string SavePath();
    static std::string GetSaveFullPath(std::string_view filename);

    // True on the thread that ran StartUpRoutine. Before the routine ran it logs the error
    // "MainThreadId not set - call StartUpRoutine() first" and answers false. Safe from any thread.
    static bool IsMainThread();

    // All paths are full paths; all text is UTF-8. Failures (missing file, access denied, disk full) come
    // back as values, never thrown.
    static bool FileExists(std::string_view fullPath);
    // Replaces the whole file atomically with the text and a byte-order mark; a read-only file is replaced
    // too. Readers and a process killed mid-write see the old or the new content, never a mix.
    static platform::Status WriteStringToFile(std::string_view str, std::string_view fullPath);
    // The whole file; a byte-order mark is skipped. A missing file is an error.
    static platform::Result<std::string> ReadStringFromFile(std::string_view fullPath);
    // A missing file is not an error: nothing happens.
    static platform::Status DeleteFile(std::string_view fullPath);
    // Replaces a file at the new name. A missing old file is not an error: nothing happens.
    static platform::Status RenameFile(std::string_view oldFullPath, std::string_view newFullPath);
    // Replaces the destination with a copy of the source.
    static platform::Status CopyFile(std::string_view sourceFullPath, std::string_view destFullPath);
    // Every folder and file below the source, to the same relative place below the destination.
    static platform::Status CopyDirectory(std::string_view sourcePath, std::string_view destinationPath);

    // Logs as an error: "{userText}: " (nothing when empty), the exception's type, its message, and the
    // current stack.
    static void LogException(const std::exception& e, std::string_view userText);

    // "RRGGBBAA": each channel x 255 truncated and clamped to 0..255, upper-case hex.
    static std::string ColorHexString(platform::Color col);
    // "<color=#RRGGBBAA>text</color>".
    static std::string RichTextColor(std::string_view text, platform::Color col);
    // For coloured log lines. Log sinks are a terminal and a file, where markup is noise, so the text comes
    // back unchanged.
    static std::string ConsoleRichTextColor(std::string_view text, platform::Color col);

    // The shared text buffer (capacity 500) that Format writes through; valid until its next use.
    static platform::TextBuffer& SB();
    // Composite formatting ("{0}", "{1:00}", "{0:f3}") through the shared buffer. Text longer than the
    // buffer, and a Format called while another one runs (from an argument's ToString), are formatted
    // without it, so nothing is cut or overwritten.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        SharedBufferLease lease;
        if (!lease.Acquired()) {
            return platform::Format(format, args...);
        }
        platform::TextBuffer& buffer = SB();
        buffer.Clear();
        platform::FormatTo(buffer, format, args...);
        if (buffer.Truncated()) {
            return platform::Format(format, args...);
        }
        return buffer.ToString();
    }

    // Sum of the glyph advances of the text at the mesh's font size and style (0 for characters without a
    // glyph), times the character size times 0.1: the width in the mesh's local units.
    static float GetWidth(const platform::TextMesh& mesh);

    // The master canvas of the UI: the one set with SetUICanvas, else the root canvas of an object named
    // "UICanvas", else the first root canvas. Cached while it lives; null when the scene has none.
    static platform::Canvas* UICanvas();
    static platform::RectTransform* UICanvasRect();
    // nullptr forgets the canvas; the next UICanvas() looks it up again.
    static void SetUICanvas(platform::Canvas* canvas);
    // Screen pixels and canvas units differ by the canvas scale factor (1 without a canvas).
    static platform::Vector2 ScreenSpaceToUICanvasSpace(platform::Vector2 v);
    static platform::Vector2 UICanvasSpaceToScreenSpace(platform::Vector2 v);
    // The point of the rectangle at normalisedRectPos ((0, 0) its minimum corner), in canvas units: the
    // viewport position of the rectangle's world position times the canvas size, plus the normalised point
    // of its rectangle times its local scale.
    static platform::Vector2 GetPointInUICanvas(const platform::RectTransform& rectTransform,
                                                platform::Vector2 normalisedRectPos);
    static platform::Vector2 GetPointInScreen(const platform::RectTransform& rectTransform,
                                              platform::Vector2 normalisedRectPos);

    // Authenticated encryption (AES-256-GCM, random nonce) of UTF-8 text, as standard Base64. The key is
    // read at run time from the setting named by Cipher::kKeyVariable unless SetCipherKeyHex gave one; no
    // game system uses it. Decrypt rejects text that is not Base64, was tampered with or was made with
    // another key.
    static platform::Result<std::string> Encrypt(std::string_view toEncrypt);
    static platform::Result<std::string> Decrypt(std::string_view toDecrypt);
    // 64 hex digits. An empty text goes back to the setting.
    static platform::Status SetCipherKeyHex(std::string_view hexKey);

    // x modulo d, lifted by d when negative: in [0, d) for d > 0. d must not be 0 (asserted; 0 in release
    // builds).
    static int32_t Mod(int32_t x, int32_t d);
    static int64_t Mod(int64_t x, int64_t d);

    // Signed shortest turn from angle0 to angle1, in [-180, 180).
    static float AngleDiff(float angle0, float angle1);
    // The same in radians, in [-pi, pi).
    static float AngleDiff_Rad(float angle0, float angle1);
    static float Cos(float degrees);
    static float Sin(float degrees);

    static platform::Quaternion RotationDelta(platform::Vector3 from, platform::Vector3 to);
    static platform::Quaternion RotationDelta(platform::Quaternion from, platform::Quaternion to);
    // The rotation of an angular velocity (degrees per second) over deltaTime; identity below 0.0001 degrees.
    static platform::Quaternion RotationDelta(platform::Vector3 angularVelocity, float deltaTime);
    static platform::Vector3 AngularVelocity(platform::Quaternion deltaRot, float deltaTime);

    // False, with hitPoint untouched, when the line runs (nearly) parallel to the plane.
    static bool LinePlaneIntersection(platform::Vector3 pointOnLine, platform::Vector3 lineDirection,
                                      platform::Vector3 pointOnPlane, platform::Vector3 planeNormal,
                                      platform::Vector3& hitPoint);
    // The point where the line meets y = 0. A (nearly) horizontal line logs an error and yields its point
    // dropped to the ground.
    static platform::Vector3 LineGroundIntersection(platform::Vector3 pointOnLine,
                                                    platform::Vector3 lineDirection);
    static platform::Vector3 LineGroundIntersection(const platform::Ray& ray);
    // The ground point at the centre of the camera's view.
    static platform::Vector3 CameraGroundIntersection(const platform::Camera& camera);
    // planeNormal must be of unit length.
    static platform::Vector3 ProjectVectorToPlane(platform::Vector3 vec, platform::Vector3 planeNormal);

    // Crossing of two 2D segments, end points included. Parallel (and collinear) segments never intersect.
    static bool LineIntersection(platform::Vector2 start1, platform::Vector2 end1, platform::Vector2 start2,
                                 platform::Vector2 end2, platform::Vector2& intersection);
    // Crossing of the two infinite lines; close1 and close2 are the nearest points of each segment to it
    // (both the crossing when the segments intersect). False only for parallel lines.
    static bool LineIntersection(platform::Vector2 start1, platform::Vector2 end1, platform::Vector2 start2,
                                 platform::Vector2 end2, platform::Vector2& intersection,
                                 bool& segmentsIntersect, platform::Vector2& close1,
                                 platform::Vector2& close2);

    // Ray directions must be of unit length; the Ray forms normalise theirs. A ray starting inside the
    // sphere or pointing away from it misses.
    static bool DoesRayHitSphere(platform::Vector3 rayOrigin, platform::Vector3 rayDirection,
                                 platform::Vector3 sphereCentre, float sphereRadius);
    static bool DoesRayHitSphere(const platform::Ray& ray, platform::Vector3 sphereCentre,
                                 float sphereRadius);
    // The entry point on the sphere, or nothing under the conditions that make DoesRayHitSphere false.
    static std::optional<platform::Vector3> RaycastToSphere(platform::Vector3 rayOrigin,
                                                            platform::Vector3 rayDirection,
                                                            platform::Vector3 sphereCentre,
                                                            float sphereRadius);
    static std::optional<platform::Vector3>
    RaycastToSphere(const platform::Ray& ray, platform::Vector3 sphereCentre, float sphereRadius);
    static bool RaycastToCircle(platform::Vector2 rayOrigin, platform::Vector2 rayDirection,
                                platform::Vector2 circleCentre, float circleRadius,
                                platform::Vector2& hitPoint);

    static bool IsUnitVector(platform::Vector3 v);
    // v itself when already of unit length; the zero vector when too short to have a direction.
    static platform::Vector3 GetUnitVector(platform::Vector3 v);
    static std::string UnitVectorString(platform::Vector3 v);
    // dirVec turned back towards refDirection so that they are at most limitDegrees apart.
    static platform::Vector3 LimitAngleFromVector(platform::Vector3 dirVec, platform::Vector3 refDirection,
                                                  float limitDegrees);
    // dirVec with its elevation above the plane limited to limitDegrees.
    static platform::Vector3 LimitAngleFromPlane(platform::Vector3 dirVec, platform::Vector3 planeNormal,
                                                 float limitDegrees);

    // 3t^2 - 2t^3.
    static float EaseInOut(float t);
    // Symmetric ease with exponent 2^(order - 1): order 2 is quadratic, order 3 the fourth power.
    static float EaseInOut(float t, int order);
    static float EaseInOut(float t, float power);

    // Critically damped step towards target, in double precision.
    static double SmoothDamp(double current, double target, double& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime);

private:
    // Marks the shared buffer busy for the duration of one Format.
    class SharedBufferLease {
    public:
        SharedBufferLease() : m_acquired(!s_sharedBufferBusy) { s_sharedBufferBusy = true; }
        ~SharedBufferLease() {
            if (m_acquired) {
                s_sharedBufferBusy = false;
            }
        }
        SharedBufferLease(const SharedBufferLease&) = delete;
        SharedBufferLease& operator=(const SharedBufferLease&) = delete;
        bool Acquired() const { return m_acquired; }

    private:
        bool m_acquired;
    };

    static inline bool s_sharedBufferBusy = false;
};
