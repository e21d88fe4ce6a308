/*
 * Gives the rest of the game a thin static layer over the platform's files, paths, logging, canvas
 * and formatting, plus the text cipher. State lives in function-local statics reached through
 * small accessor functions: the start-up record, the cached canvas, the configured cipher and the
 * shared text buffer. StartUpRoutine has to run before IsMainThread can give a real answer, and a
 * chosen seed has to be set before that routine. Canvas conversions all go through UICanvas, which
 * searches the scene only when its cached reference is empty. File and cipher calls pass the
 * platform's status or result back to the caller.
 */
#include "core/Utils.h"

#include "core/Cipher.h"
#include "platform/math/Random.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiConversions.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/utsname.h>

namespace {

constexpr int kTargetFrameRate = 60;
constexpr std::size_t kSharedBufferCapacity = 500;
constexpr int kMaxStackFrames = 64;

// Started and MainThread are atomic because IsMainThread may read them from any thread. Seed is a
// plain value, so it must be set before start-up and not while another thread uses it.
struct StartUpState {
    std::atomic<bool> Started{false};
    std::atomic<std::thread::id> MainThread{};
    std::optional<uint32_t> Seed;
};

// Being a function-local static, the state is built on first use and so is ready even for a caller
// that runs during static initialisation.
StartUpState& StartUp() {
    static StartUpState state;
    return state;
}

std::filesystem::path PathOf(std::string_view text) {
    return std::filesystem::path(std::string(text));
}

std::string OperatingSystemText() {
    utsname names{};
    if (uname(&names) != 0) {
        return "unknown operating system";
    }
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string PlatformName() {
    utsname names{};
    if (uname(&names) != 0) {
        return "Unknown";
    }
    return names.sysname;
}

bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::string VersionLine() {
    return platform::Format("citybuilder engine {0}, g++ {1} (C++ {2}), {3}", CITYBUILDER_VERSION,
                            __VERSION__, static_cast<long>(__cplusplus), OperatingSystemText());
}

// The demangler allocates its result with malloc, hence the free deleter. A name it can't decode
// comes back unchanged. On success "St13runtime_error" becomes "std::runtime_error".
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string CurrentStackText() {
    void* frames[kMaxStackFrames];
    const int count = backtrace(frames, kMaxStackFrames);
    // backtrace_symbols returns one malloc block that holds both the pointer array and the
    // strings, so only the array is freed, never the single entries. It is null when the
    // allocation fails, which gives an empty stack text.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols) {
        return {};
    }
    std::string text;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i) {
        text += symbols.get()[i];
        text += '\n';
    }
    return text;
}

uint8_t ChannelByte(float channel) {
    // Truncate first, then clamp: 0.5 gives 127 and NaN gives 0.
    const float scaled = channel * 255.0f;
    // The test is negated so that NaN, for which every ordered comparison is false, lands here
    // together with zero and negative values.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // Must come before the cast: converting a float beyond the range of uint8_t is undefined
    // behaviour. Infinity is caught here too.
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<uint8_t>(scaled);
}

platform::Ref<platform::Canvas>& CachedCanvas() {
    static platform::Ref<platform::Canvas> canvas;
    return canvas;
}

// A root canvas named "UICanvas" ends the search at once; any other root is only remembered as the
// fallback. A nested canvas is skipped even if it has that name.
platform::Canvas* FindMasterCanvas() {
    if (platform::Engine::Current() == nullptr) {
        return nullptr;
    }
    platform::Canvas* firstRoot = nullptr;
    for (platform::Canvas* canvas : platform::FindObjectsOfType<platform::Canvas>(true)) {
        if (!canvas->IsRootCanvas()) {
            continue;
        }
        if (canvas->GetName() == "UICanvas") {
            return canvas;
        }
        if (firstRoot == nullptr) {
            firstRoot = canvas;
        }
    }
    return firstRoot;
}

// The fallback of 1 turns both conversions into the identity when there is no canvas. With a scale
// factor of 2, screen point (200, 100) becomes canvas point (100, 50), and back again.
float CanvasScale() {
    platform::Canvas* canvas = Utils::UICanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

std::optional<Cipher>& ConfiguredCipher() {
    static std::optional<Cipher> cipher;
    return cipher;
}

// A key set explicitly wins over the environment. The cipher built from the environment is not
// stored, so that setting is consulted again on each call.
platform::Result<Cipher> CurrentCipher() {
    if (ConfiguredCipher()) {
        return *ConfiguredCipher();
    }
    return Cipher::FromEnvironment();
}

} // namespace

void Utils::StartUpRoutine() {
    StartUpState& state = StartUp();
    // exchange sets the flag and returns its old value in one atomic step, so of two simultaneous
    // callers just one goes on.
    if (state.Started.exchange(true)) {
        return;
    }
    state.MainThread.store(std::this_thread::get_id());
    platform::Time::SetTargetFrameRate(kTargetFrameRate);
    // The cast keeps the low 32 bits of the uptime, which repeat after about 49.7 days; a seed
    // needs no more than that.
    const auto uptimeSeed = static_cast<uint32_t>(platform::DeviceClock::Current().UptimeMilliseconds());
    platform::Random::InitState(state.Seed.value_or(uptimeSeed));
    platform::Time::SetTimeScale(1.0f);
    platform::Log::Info(VersionLine());
    platform::Log::Info(
        Format("RuntimePlatform=[{0}] Quality=[{1}] Debug=[{2}]", PlatformName(), "Default", IsDebugBuild()));
    platform::Log::Info(Format("RootPath=[{0}]\nDataPath=[{1}]\nStreamingAssetsPath=[{2}]\nSavePath=[{3}]",
                               RootPath(), DataPath(), StreamingAssetsPath(), SavePath()));
}

bool Utils::HasStartedUp() {
    return StartUp().Started.load();
}

void Utils::SetStartUpSeed(std::optional<uint32_t> seed) {
    StartUp().Seed = seed;
}

// The seed is kept, so a second run of the routine seeds the generator with the same chosen value
// unless SetStartUpSeed is called again.
void Utils::ResetStartUpForTests() {
    // A default-constructed id equals that of no running thread.
    StartUp().MainThread.store(std::thread::id());
    StartUp().Started.store(false);
}

std::string Utils::RootPath() {
    return platform::Paths::RootPath();
}

std::string Utils::DataPath() {
    return platform::Paths::DataPath();
}

std::string Utils::StreamingAssetsPath() {
    return platform::Paths::StreamingAssetsPath();
}

std::string Utils::SavePath() {
    return platform::Paths::PersistentDataPath();
}

std::string Utils::GetSaveFullPath(std::string_view filename) {
    return platform::Paths::Combine(SavePath(), filename);
}

bool Utils::IsMainThread() {
    const StartUpState& state = StartUp();
    if (!state.Started.load()) {
        platform::Log::Error("MainThreadId not set - call StartUpRoutine() first");
        return false;
    }
    return state.MainThread.load() == std::this_thread::get_id();
}

bool Utils::FileExists(std::string_view fullPath) {
    return platform::Files::Exists(PathOf(fullPath));
}

platform::Status Utils::WriteStringToFile(std::string_view str, std::string_view fullPath) {
    return platform::Files::WriteText(PathOf(fullPath), str);
}

platform::Result<std::string> Utils::ReadStringFromFile(std::string_view fullPath) {
    return platform::Files::ReadText(PathOf(fullPath));
}

platform::Status Utils::DeleteFile(std::string_view fullPath) {
    return platform::Files::Delete(PathOf(fullPath));
}

platform::Status Utils::RenameFile(std::string_view oldFullPath, std::string_view newFullPath) {
    return platform::Files::Rename(PathOf(oldFullPath), PathOf(newFullPath));
}

platform::Status Utils::CopyFile(std::string_view sourceFullPath, std::string_view destFullPath) {
    return platform::Files::CopyFile(PathOf(sourceFullPath), PathOf(destFullPath));
}

platform::Status Utils::CopyDirectory(std::string_view sourcePath, std::string_view destinationPath) {
    return platform::Files::CopyDirectory(PathOf(sourcePath), PathOf(destinationPath));
}

// typeid on a reference to a polymorphic object yields its dynamic type, so a handler catching
// std::exception still logs the derived class. A std::runtime_error("disk full") with the user
// text "Save" starts the entry with "Save: std::runtime_error: disk full".
void Utils::LogException(const std::exception& e, std::string_view userText) {
    const std::string prefix = userText.empty() ? std::string() : std::string(userText) + ": ";
    // C++ exceptions carry no stack of their own; the current stack shows where the error was caught.
    platform::Log::Error(platform::Format("{0}{1}: {2}\n--------exception stack:\n{3}\n--------environment "
                                          "stack:\n{4}\n",
                                          prefix, Demangle(typeid(e).name()), e.what(), "",
                                          CurrentStackText()));
}

// Color (1, 0.5, 0, 1) gives "FF7F00FF": 0.5 x 255 is 127.5, truncated to 127, which is 7F.
std::string Utils::ColorHexString(platform::Color col) {
    return platform::Format("{0:X2}{1:X2}{2:X2}{3:X2}", ChannelByte(col.r), ChannelByte(col.g),
                            ChannelByte(col.b), ChannelByte(col.a));
}

// The text is inserted as it stands, so markup already inside it stays active.
std::string Utils::RichTextColor(std::string_view text, platform::Color col) {
    return platform::Format("<color=#{0}>{1}</color>", ColorHexString(col), text);
}

std::string Utils::ConsoleRichTextColor(std::string_view text, platform::Color col) {
    (void)col;
    return std::string(text);
}

platform::TextBuffer& Utils::SB() {
    static platform::TextBuffer buffer(kSharedBufferCapacity);
    return buffer;
}

float Utils::GetWidth(const platform::TextMesh& mesh) {
    return mesh.MeasureWidth();
}

platform::Canvas* Utils::UICanvas() {
    platform::Ref<platform::Canvas>& cached = CachedCanvas();
    // Get is null both before the first search and once the canvas is gone, so either case
    // searches again. A search that finds nothing is not remembered: without a canvas, each call
    // walks the scene.
    if (cached.Get() == nullptr) {
        cached = FindMasterCanvas();
    }
    return cached.Get();
}

platform::RectTransform* Utils::UICanvasRect() {
    platform::Canvas* canvas = UICanvas();
    return canvas != nullptr ? &canvas->Rect() : nullptr;
}

// The given canvas is taken without the root or name checks of the search, and stays in use until
// it is replaced or goes away.
void Utils::SetUICanvas(platform::Canvas* canvas) {
    CachedCanvas() = canvas;
}

platform::Vector2 Utils::ScreenSpaceToUICanvasSpace(platform::Vector2 v) {
    return v / CanvasScale();
}

platform::Vector2 Utils::UICanvasSpaceToScreenSpace(platform::Vector2 v) {
    return v * CanvasScale();
}

platform::Vector2 Utils::GetPointInUICanvas(const platform::RectTransform& rectTransform,
                                            platform::Vector2 normalisedRectPos) {
    return platform::UiConversions::PointInCanvas(rectTransform, normalisedRectPos);
}

platform::Vector2 Utils::GetPointInScreen(const platform::RectTransform& rectTransform,
                                          platform::Vector2 normalisedRectPos) {
    return UICanvasSpaceToScreenSpace(GetPointInUICanvas(rectTransform, normalisedRectPos));
}

platform::Result<std::string> Utils::Encrypt(std::string_view toEncrypt) {
    // A missing or unusable key ends here as an error status, before any text is processed.
    // Decrypt does the same.
    platform::Result<Cipher> cipher = CurrentCipher();
    if (!cipher) {
        return cipher.ToStatus();
    }
    return cipher.Value().Encrypt(toEncrypt);
}

platform::Result<std::string> Utils::Decrypt(std::string_view toDecrypt) {
    platform::Result<Cipher> cipher = CurrentCipher();
    if (!cipher) {
        return cipher.ToStatus();
    }
    return cipher.Value().Decrypt(toDecrypt);
}

platform::Status Utils::SetCipherKeyHex(std::string_view hexKey) {
    if (hexKey.empty()) {
        ConfiguredCipher().reset();
        return platform::Status::Ok();
    }
    // The key is parsed before the stored cipher is touched, so a rejected key leaves the earlier
    // one in force.
    platform::Result<Cipher> cipher = Cipher::FromHexKey(hexKey);
    if (!cipher) {
        return cipher.ToStatus();
    }
    ConfiguredCipher() = cipher.Value();
    return platform::Status::Ok();
}
