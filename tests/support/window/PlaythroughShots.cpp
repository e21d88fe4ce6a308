/*
 * Takes numbered screenshots of a running scenario in a window on a virtual display, then judges
 * whether each picture shows the game. `Take` installs the window into the engine, runs some
 * frames, and reads from the live UI where texts should be and in what colour; then it writes the
 * PNG. `LooksLikeTheGame` needs just the recorded shot and its file: it rejects blank pictures
 * first, then counts pixels of each landmark's ink. Problems travel as strings, where empty means
 * none. A failed setup is kept in the taker and copied into every shot it takes, so it surfaces
 * when the shot is judged.
 */
#include "support/window/PlaythroughShots.h"

#include "game/GameIntro.h"
#include "game/UITitleScreen.h"
#include "hud/HUDManager.h"
#include "hud/UIBackground.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Scenario.h"
#include "support/window/ScreenChecks.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbDisplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

namespace scenario {

namespace {

using platform::testing::PngImage;

// How far a drawn pixel may stray from its text's colour (blending at glyph edges, the outline).
constexpr float kInkTolerance = 0.12f;
// A rendered scene has thousands of colours; a cleared or faded frame a handful.
constexpr int kMinDistinctColors = 64;
// Standard deviation of brightness on a scale of 0 to 1, so 0.03 is a little under 8 of 255
// levels.
constexpr float kMinLumaSpread = 0.03f;
// No one colour over more than this share of the picture, nor over almost all of any quarter of it.
constexpr double kMaxOneColorShare = 0.6;
// Far looser than the limit for the whole picture: a quarter passes when as little as 3% of it
// differs from its commonest colour.
constexpr double kMaxOneColorShareOfQuarter = 0.97;
// Texts a dialog is checked for: its first ones, a heading and a line of body.
constexpr size_t kDialogTexts = 2;

// The graphic's alpha as drawn: its colour's, times that of every canvas group above it; none on a
// switched-off canvas (how a menu leaves the screen).
float DrawnAlpha(const platform::Graphic& graphic) {
    // Colour alpha 0.8 below two groups of 0.5 each comes to 0.2, which `IsShown` takes as hidden.
    float alpha = graphic.GetColor().a;
    // The walk starts at the graphic's own transform, so a group or canvas on the same object
    // counts too.
    for (const platform::Transform* at = graphic.GetTransform(); at != nullptr; at = at->Parent()) {
        if (const auto* group = at->GetComponent<platform::CanvasGroup>()) {
            alpha *= group->Alpha();
        }
        if (const auto* canvas = at->GetComponent<platform::Canvas>();
            canvas != nullptr && !canvas->IsEnabled()) {
            return 0.0f;
        }
    }
    return alpha;
}

// Accepts null, so lookup results can be passed in unchecked. A text of nothing but spaces and
// line breaks counts as hidden, since it would leave no ink to find.
bool IsShown(const platform::Text* text) {
    return text != nullptr && text->IsActiveAndEnabled() && DrawnAlpha(*text) > 0.5f &&
           text->GetText().find_first_not_of(" \n") != std::string::npos;
}

// The ink as it shows through the dialogs' dimming background, which lies over the HUD while it is up.
platform::Color UnderDialogBackground(platform::Color ink) {
    const platform::Image* overlay =
        UIBackground::Instance != nullptr ? UIBackground::Instance->m_overlayImage.Get() : nullptr;
    // Without a background that is up, the HUD keeps its own colours.
    if (overlay == nullptr || !overlay->IsActiveAndEnabled()) {
        return ink;
    }
    const float alpha = DrawnAlpha(*overlay);
    const platform::Color shade = overlay->GetColor();
    // Ordinary blending of the shade over the ink: a channel at 1.0 under a black shade of alpha
    // 0.6 shows as 0.4.
    return {ink.r * (1.0f - alpha) + shade.r * alpha, ink.g * (1.0f - alpha) + shade.g * alpha,
            ink.b * (1.0f - alpha) + shade.b * alpha, 1.0f};
}

Landmark LandmarkOf(std::string name, const platform::Text& text) {
    // The text's own alpha is dropped, so a half-faded text is still looked for in its full
    // colour.
    platform::Color ink = text.GetColor();
    ink.a = 1.0f;
    return {std::move(name), platform::testing::ScreenRect(text), ink};
}

// A null root, a path that leads nowhere and an object without a text all give null, which callers
// treat as a missing piece.
const platform::Text* TextAt(const platform::Transform* root, std::string_view path) {
    const platform::Transform* found = root != nullptr ? root->Find(path) : nullptr;
    return found != nullptr ? found->GetComponent<platform::Text>() : nullptr;
}

// The shown texts below the object, in hierarchy order, at most `count`.
void AddShownTexts(const platform::GameObject& root, const std::string& prefix, size_t count,
                   std::vector<Landmark>& landmarks) {
    for (const platform::Text* text : root.GetComponentsInChildren<platform::Text>()) {
        if (count == 0) {
            return;
        }
        // Hidden texts do not use up the count: with a limit of two and the first text hidden, the
        // second and third are taken.
        if (IsShown(text)) {
            landmarks.push_back(LandmarkOf(prefix + "/" + text->GetGameObject()->GetName(), *text));
            --count;
        }
    }
}

std::string TitleLandmarks(std::vector<Landmark>& landmarks) {
    const UITitleScreen* screen = UITitleScreen::Instance;
    if (screen == nullptr || !screen->IsShown()) {
        return "the title screen is not up";
    }
    // Stays null when the mode's root or text is missing; `IsShown` then turns that into the
    // problem returned below.
    const platform::Text* text = nullptr;
    switch (screen->CurrentMode()) {
    case UITitleScreen::Mode::Title:
        text = screen->m_titleRoot ? TextAt(screen->m_titleRoot->GetTransform(), "GameTitle") : nullptr;
        break;
    case UITitleScreen::Mode::Connecting:
        text = screen->m_connectStatus.Get();
        break;
    case UITitleScreen::Mode::GameSelect:
        text = screen->m_menuRoot ? TextAt(screen->m_menuRoot->GetTransform(), "Slot1/SlotTitle") : nullptr;
        break;
    }
    if (!IsShown(text)) {
        return "the title screen shows no title, connect panel or slot menu";
    }
    landmarks.push_back(LandmarkOf("title screen", *text));
    return {};
}

std::string IntroLandmarks(std::vector<Landmark>& landmarks) {
    const GameIntro* intro = GameIntro::Instance;
    const platform::GameObject* skip = intro != nullptr ? intro->m_skipButton.Get() : nullptr;
    if (skip == nullptr || !skip->ActiveInHierarchy()) {
        return "the intro's skip button is not up";
    }
    // The list may already hold landmarks, so growth, not emptiness, tells whether a label was
    // found.
    const size_t before = landmarks.size();
    AddShownTexts(*skip, "intro skip button", 1, landmarks);
    return landmarks.size() > before ? std::string() : "the intro's skip button has no label";
}

// The coin counter, the power bar's figure and the shop button's label; with `onlyShown`, those up now.
std::string HudLandmarks(bool onlyShown, std::vector<Landmark>& landmarks) {
    const HUDManager* hud = HUDManager::Instance;
    // With `onlyShown` a missing HUD or piece is no problem, so that call always returns an empty
    // string. Without it, the first missing piece ends the search.
    if (hud == nullptr) {
        return onlyShown ? std::string() : "there is no HUD";
    }
    // The figure is not below the power target itself but below a sibling, so the path starts from
    // the target's parent.
    const platform::Transform* powerBar =
        hud->m_powerTarget ? hud->m_powerTarget->GetTransform()->Parent() : nullptr;
    const platform::Transform* shop = hud->m_hudButtonShop ? hud->m_hudButtonShop->GetTransform() : nullptr;
    const std::pair<const char*, const platform::Text*> pieces[] = {
        {"HUD coin counter", hud->m_hudCoinsText.Get()},
        {"HUD power bar", TextAt(powerBar, "BarBack/Text")},
        {"HUD shop button", TextAt(shop, "Label")},
    };
    for (const auto& [name, text] : pieces) {
        if (text == nullptr) {
            if (!onlyShown) {
                return std::string("the HUD has no ") + name;
            }
        } else if (!onlyShown || IsShown(text)) {
            // A hidden piece is still laid out where it shows, so a shot without it fails on its pixels.
            Landmark landmark = LandmarkOf(name, *text);
            // Only HUD inks are dimmed this way; the texts of the dialog, added by
            // `DialogLandmarks`, keep their own colour.
            landmark.Ink = UnderDialogBackground(landmark.Ink);
            landmarks.push_back(landmark);
        }
    }
    return {};
}

// Having no dialog up is fine and adds nothing, hence no problem string.
void DialogLandmarks(std::vector<Landmark>& landmarks) {
    const UIMenu* top = UIController::Instance != nullptr ? UIController::Instance->TopDialog() : nullptr;
    if (top != nullptr && top->GetGameObject()->ActiveInHierarchy()) {
        AddShownTexts(*top->GetGameObject(), top->GetGameObject()->GetName(), kDialogTexts, landmarks);
    }
}

std::string CollectLandmarks(Expect expect, std::vector<Landmark>& landmarks) {
    switch (expect) {
    case Expect::TitleScreen:
        return TitleLandmarks(landmarks);
    case Expect::Intro:
        return IntroLandmarks(landmarks);
    case Expect::City:
    case Expect::CityWithHud: {
        // `City` takes whatever part of the HUD is up, while `CityWithHud` demands all three
        // pieces. A `City` shot with neither HUD nor dialog texts has no landmarks and is judged
        // by the blank checks alone.
        std::string problem = HudLandmarks(expect == Expect::City, landmarks);
        DialogLandmarks(landmarks);
        return problem;
    }
    }
    // Reached only by a value outside the enum.
    return "unknown expectation";
}

// Clears numbered pictures of an earlier run, such as 01-title.png, so they cannot be mistaken for
// new ones. Other files in the folder stay.
void DropFormerShots(const std::filesystem::path& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        // The length test comes first because it makes the three index reads valid; more than 7
        // also asks for at least one character between the dash and the extension. The casts are
        // needed since `isdigit` is undefined for negative values.
        const std::string name = entry.path().filename().string();
        const bool numbered = name.size() > 7 && std::isdigit(static_cast<unsigned char>(name[0])) != 0 &&
                              std::isdigit(static_cast<unsigned char>(name[1])) != 0 && name[2] == '-' &&
                              entry.path().extension() == ".png";
        if (numbered) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Number 3 and the name city give 03-city.png; the padding keeps the files in shot order when
// sorted by name, up to 99.
std::string Numbered(size_t number, std::string_view name) {
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "%02zu-", number);
    return prefix + std::string(name) + ".png";
}

// The weights add up to 1, so the result lies between 0 and 1; pure green gives 0.587.
float Luma(const PngImage& png, size_t pixel) {
    const std::uint8_t* rgba = &png.Rgba[pixel * 4];
    return (0.299f * rgba[0] + 0.587f * rgba[1] + 0.114f * rgba[2]) / 255.0f;
}

// Alpha is left out, so pixels that differ only in alpha count as one colour. Red 255, green 128,
// blue 0 packs to 0xFF8000.
std::uint32_t Rgb(const PngImage& png, size_t pixel) {
    const std::uint8_t* rgba = &png.Rgba[pixel * 4];
    return static_cast<std::uint32_t>(rgba[0]) << 16 | static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
}

// The share of the commonest colour among the pixels of the file rows and columns given.
double OneColorShare(const PngImage& png, int left, int top, int width, int height) {
    std::unordered_map<std::uint32_t, int> counts;
    int most = 0;
    for (int row = top; row < top + height; ++row) {
        for (int column = left; column < left + width; ++column) {
            // A colour's first sight starts its count at zero, and the maximum is kept along the
            // way, so no second pass over the map is needed.
            most = std::max(most, ++counts[Rgb(png, static_cast<size_t>(row) * png.Width + column)]);
        }
    }
    const int pixels = width * height;
    // An empty area counts as fully one colour and so fails both limits instead of dividing by
    // zero.
    return pixels > 0 ? static_cast<double>(most) / pixels : 1.0;
}

::testing::AssertionResult NotBlank(const PngImage& png) {
    const size_t pixels = static_cast<size_t>(png.Width) * static_cast<size_t>(png.Height);
    // Must come first: the checks below index four bytes for each pixel and would read past the
    // end of a short buffer.
    if (png.Empty() || pixels == 0 || png.Rgba.size() < pixels * 4) {
        return ::testing::AssertionFailure() << "the picture is empty or cannot be read";
    }
    const int distinct = png.DistinctColors();
    if (distinct < kMinDistinctColors) {
        return ::testing::AssertionFailure() << "the picture is blank: " << distinct << " distinct colours";
    }
    double sum = 0.0;
    double squares = 0.0;
    for (size_t pixel = 0; pixel < pixels; ++pixel) {
        const double luma = Luma(png, pixel);
        sum += luma;
        squares += luma * luma;
    }
    // The spread is the root of the mean square less the squared mean: a picture half black and
    // half white has both means at 0.5 and a spread of 0.5. On a flat picture rounding can push
    // the difference below zero, and the root would be NaN, which passes the comparison; the clamp
    // prevents that.
    const double mean = sum / static_cast<double>(pixels);
    const double spread = std::sqrt(std::max(0.0, squares / static_cast<double>(pixels) - mean * mean));
    if (spread < kMinLumaSpread) {
        return ::testing::AssertionFailure() << "the picture is flat: brightness spread " << spread;
    }
    const double share = OneColorShare(png, 0, 0, png.Width, png.Height);
    if (share > kMaxOneColorShare) {
        return ::testing::AssertionFailure()
               << "one colour covers " << static_cast<int>(share * 100.0) << "% of the picture";
    }
    // Integer halves: with an odd size the last column or row belongs to no quarter, though the
    // whole-picture check still covers it.
    const int halfWidth = png.Width / 2;
    const int halfHeight = png.Height / 2;
    constexpr const char* kQuarters[] = {"top left", "top right", "bottom left", "bottom right"};
    // A single undrawn quarter is just 25% of the picture and passes the limit above, so each is
    // measured alone. The remainder picks the column and the quotient the row: quarter 2 is left
    // and lower, matching the order of the names.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double quarterShare =
            OneColorShare(png, (quarter % 2) * halfWidth, (quarter / 2) * halfHeight, halfWidth, halfHeight);
        if (quarterShare > kMaxOneColorShareOfQuarter) {
            return ::testing::AssertionFailure() << "the " << kQuarters[quarter] << " quarter is one colour";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

const char* ToString(Expect expect) {
    switch (expect) {
    case Expect::TitleScreen:
        return "title screen";
    case Expect::Intro:
        return "intro";
    case Expect::City:
        return "city";
    case Expect::CityWithHud:
        return "city with HUD";
    }
    return "?";
}

std::filesystem::path DefaultShotsDir() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("PLAYTHROUGH_SHOTS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return std::filesystem::current_path() / "playthrough-shots";
}

ShotTaker::ShotTaker(Scenario& scenario) : ShotTaker(scenario, Options{}) {}

// Each step that fails records `m_problem` and returns, which can leave `m_window` null; `Take`
// therefore tests the problem before it touches the window. `m_dir` is computed from `m_options`,
// so the class must declare `m_options` first.
ShotTaker::ShotTaker(Scenario& scenario, Options options)
    : m_scenario(scenario), m_options(std::move(options)),
      m_dir(m_options.Dir.empty() ? DefaultShotsDir() : m_options.Dir) {
    std::error_code error;
    std::filesystem::create_directories(m_dir, error);
    if (error || !std::filesystem::is_directory(m_dir)) {
        m_problem = "cannot make the shots folder " + m_dir.string() + ": " + error.message();
        return;
    }
    // A first number above 1 continues an earlier series in the same folder, whose pictures must
    // survive.
    if (m_options.FirstNumber <= 1) {
        DropFormerShots(m_dir);
    }
    m_display = std::make_unique<platform::testing::XvfbDisplay>();
    if (!m_display->Available()) {
        m_problem = m_display->Problem();
        return;
    }
    // The last argument 0 keeps a driver already chosen in the environment. It is set before the
    // window is created, so SDL finds it when it starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::sdl::DesktopOptions window;
    window.Title = "citybuilder playthrough";
    window.Width = m_options.Width;
    window.Height = m_options.Height;
    // Without vertical sync, drawing does not wait for the display's refresh.
    window.VSync = false;
    window.Resizable = false;
    window.Audio = false;
    window.Input = false;
    m_window = platform::sdl::DesktopBackend::Create(window);
    if (m_window == nullptr) {
        m_problem = "cannot open a " + std::to_string(m_options.Width) + "x" +
                    std::to_string(m_options.Height) + " window (see the log)";
        return;
    }
    platform::testing::PinSystemLibraries();
    // Created into the running engine, it is already in: setting up and playing need no pixels.
    m_window->Uninstall();
}

// Defined where `XvfbDisplay` is a complete type, which destroying its `unique_ptr` requires.
ShotTaker::~ShotTaker() = default;

Shot ShotTaker::Take(std::string_view name, Expect expect) {
    Shot shot;
    shot.Name = std::string(name);
    shot.Expected = expect;
    // Failed shots are recorded too and use up a number, so file numbers follow the calls. With a
    // first number of 5, the third shot is 07; zero or less counts as 1.
    shot.Path =
        m_dir / Numbered(m_shots.size() + static_cast<size_t>(std::max(1, m_options.FirstNumber)), name);
    if (!m_problem.empty()) {
        shot.Problem = m_problem;
        m_shots.push_back(shot);
        return shot;
    }
    platform::Engine& engine = m_scenario.Engine();
    // Installing makes the render system when the scene has none.
    const platform::RenderSystem* before = engine.Services().Get<platform::RenderSystem>();
    // Remembered because the window brings its own screen; the values go back below even when
    // installing fails.
    const int width = before != nullptr ? before->ScreenWidth() : 0;
    const int height = before != nullptr ? before->ScreenHeight() : 0;
    const float dpi = before != nullptr ? before->ScreenDpi() : 0.0f;
    if (!m_window->Install(engine)) {
        shot.Problem = "cannot draw into the window (see the log)";
    } else {
        m_window->PumpEvents();
        // These are frames of the scenario itself, so taking a shot moves the game on by that
        // many.
        m_scenario.RunFrames(m_options.Frames);
        // The layout of the frame just drawn, before the scenario's screen comes back.
        shot.Problem = CollectLandmarks(expect, shot.Landmarks);
        m_window->Uninstall();
        // A failed write replaces any landmark problem, since without a file there is no picture
        // to judge.
        if (!m_window->WriteScreenshot(shot.Path.string())) {
            shot.Problem = "cannot write " + shot.Path.string();
        }
    }
    if (before != nullptr) {
        // Looked up again because `before` points to a const object and the setters need a mutable
        // one.
        auto* render = engine.Services().Get<platform::RenderSystem>();
        render->SetScreenSize(width, height);
        render->SetScreenDpi(dpi);
    }
    m_shots.push_back(shot);
    return shot;
}

::testing::AssertionResult LooksLikeTheGame(const PngImage& png, const Shot& shot) {
    // Runs first, so the landmark counts below work on a buffer known to hold every pixel.
    if (::testing::AssertionResult blank = NotBlank(png); !blank) {
        return ::testing::AssertionFailure()
               << shot.Name << " (" << ToString(shot.Expected) << "): " << blank.message();
    }
    // The first landmark that fails ends the check and names itself in the message.
    for (const Landmark& landmark : shot.Landmarks) {
        if (!platform::testing::Inside(png, landmark.Area)) {
            return ::testing::AssertionFailure()
                   << shot.Name << ": the " << landmark.Name << " lies outside the picture";
        }
        const int drawn = platform::testing::CountNear(png, landmark.Area, landmark.Ink, kInkTolerance);
        if (drawn < landmark.MinPixels) {
            return ::testing::AssertionFailure()
                   << shot.Name << " (" << ToString(shot.Expected) << "): the " << landmark.Name
                   << " is not drawn (" << drawn << " pixels of its ink, " << landmark.MinPixels
                   << " wanted)";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LooksLikeTheGame(const Shot& shot) {
    // Comes before loading, as a shot with a problem may have no file, and one whose landmarks
    // were missing must fail even if its picture was written.
    if (!shot.Problem.empty()) {
        return ::testing::AssertionFailure()
               << shot.Name << " (" << ToString(shot.Expected) << "): " << shot.Problem;
    }
    const PngImage png = PngImage::Load(shot.Path.string());
    if (png.Empty()) {
        return ::testing::AssertionFailure() << shot.Name << ": cannot read " << shot.Path.string();
    }
    return LooksLikeTheGame(png, shot);
}

} // namespace scenario
