#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "audio/TestClips.h"
#include "platform/core/FramePacer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlRendererChoice.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/PictureFiles.h"

// POSIX leaves this declaration to the program. RunProgram passes it on, so the child sees the
// same DISPLAY as the test.
extern char** environ;

namespace velmora {
namespace {

using testing::SilentWav;
using testing::TempFolder;

constexpr Color kBlack{0, 0, 0, 1};

std::string FontPath(const char* name) {
    return std::string(VELMORA_E2E_FONT_DIR) + "/" + name;
}

// Holds one 450 x 800 window for a test, with the helpers to look at its pixels and wait for its
// events.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_ = std::make_unique<SdlPlatform>(SdlWindowOptions{
            450, 800, false, FontPath("DejaVuSans.ttf"), FontPath("DejaVuSans-Bold.ttf")});
    }
    // Destroys the platform while the temporary folder its files came from still exists.
    void TearDown() override { platform_.reset(); }

    std::string File(const std::string& name) const { return folder_.File(name); }

    // Saves what was drawn since BeginFrame and reads it back.
    SurfacePtr Shot() {
        std::string path = File("shot.png");
        // The picture must be taken before EndFrame, since SDL does not keep the back buffer's
        // contents once it is presented. EXPECT is used because ASSERT cannot return from a
        // function that has a result.
        EXPECT_TRUE(platform_->Renderer().SaveScreenshot(path));
        platform_->Renderer().EndFrame();
        SurfacePtr loaded(IMG_Load(path.c_str()));
        // Whatever format the PNG loads in, Pixel needs four bytes in the order red, green, blue,
        // alpha. A failed conversion gives null, so callers assert the surface before they read
        // it.
        return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    static SDL_Color Pixel(SDL_Surface* surface, int x, int y) {
        // A row may be padded, so the step down is the pitch in bytes and not the width times 4.
        // The point (60, 35) starts at 35 * pitch + 240. The surface must be RGBA32 and the point
        // inside it.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Polls frames until done(input) holds or the frames (at 60 a second) have passed.
    template <class Done>
    bool PollUntil(Input& input, Done done, int frames = 120) {
        for (int frame = 0; frame < frames; ++frame) {
            // A new input frame must begin before each poll, or presses of the last one would
            // still count as new. The test of done comes before the wait, so on true the input
            // still holds the frame that met it. A done that stays false turns this into a plain
            // wait: 10 frames are a sixth of a second.
            input.BeginFrame();
            platform_->PollInput(input);
            if (done(input)) {
                return true;
            }
            platform_->NextFrameDelta(60);
        }
        return false;
    }

    TempFolder folder_;
    std::unique_ptr<SdlPlatform> platform_;
};

// Allows 3 steps a channel for rounding in blending and drawing. Alpha is not compared.
void ExpectColour(SDL_Color actual, int r, int g, int b, const char* where) {
    EXPECT_NEAR(actual.r, r, 3) << where;
    EXPECT_NEAR(actual.g, g, 3) << where;
    EXPECT_NEAR(actual.b, b, 3) << where;
}

TEST_F(SdlBackendTest, ScreenIsTheWindowInRendererPixels) {
    Vec2 screen = platform_->ScreenSize();
    EXPECT_FLOAT_EQ(screen.x, 450);
    EXPECT_FLOAT_EQ(screen.y, 800);
}

TEST_F(SdlBackendTest, APictureLargerThanATextureIsRefusedBeforeItIsDecoded) {
    const int limit = dynamic_cast<SdlRenderer&>(platform_->Renderer()).TextureSideLimit();
    // With a limit of 0 the second size below would be 1 x 1, a picture nobody has to refuse.
    ASSERT_GT(limit, 0);
    testing::LogCapture log;
    // One size far beyond the limit and the smallest one beyond it. Decoded at four bytes a pixel,
    // 60000 x 60000 would take 14.4 GB, so the refusal has to come from the size the file
    // declares.
    for (const std::uint32_t side : {60000u, static_cast<std::uint32_t>(limit) + 1}) {
        folder_.Write("huge.png", testing::PngDeclaring(side, side, 200 * 1024));
        int width = 0;
        int height = 0;
        EXPECT_EQ(platform_->Renderer().LoadTexture(File("huge.png"), width, height), -1) << side;
    }
    ASSERT_EQ(log.Lines(LogType::Warning).size(), 2u);
    EXPECT_NE(log.Lines(LogType::Warning)[0].find("declares 60000 x 60000 pixels"),
              std::string::npos);
}

// Stands outside the fixture because it needs its own window size, and a log capture that is
// running before the platform is built.
TEST(SdlWindowTest, AWindowLargerThanTheDisplayIsFittedToItWithItsShape) {
    testing::LogCapture log;
    SdlPlatform platform(SdlWindowOptions{16384, 32768, false, FontPath("DejaVuSans.ttf"),
                                          FontPath("DejaVuSans-Bold.ttf")});
    SDL_Rect display{};
    // SDL can answer this only once its video part is running, so the platform has to exist first.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &display), 0);

    const Vec2 screen = platform.ScreenSize();
    EXPECT_LE(screen.x, display.w);
    EXPECT_LE(screen.y, display.h);
    // The window asked for is twice as high as wide and must stay so. On a usable area of 1920 x
    // 1080 the height decides, which gives 540 x 1080. The tolerance covers rounding to whole
    // pixels.
    EXPECT_NEAR(screen.y / screen.x, 2.0f, 0.01f);
    const auto lines = log.Lines(LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is larger than the display"), std::string::npos) << lines[0];
}

TEST_F(SdlBackendTest, QuadsAreTintedAndTexturedWithStraightAlpha) {
    SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    // Opaque white multiplied by a tint is the tint itself, so the pixels drawn later show the
    // tint alone.
    SDL_FillRect(white.get(), nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(white.get(), File("white.png").c_str()), 0);
    int width = 0;
    int height = 0;
    RenderBackend& renderer = platform_->Renderer();
    int texture = renderer.LoadTexture(File("white.png"), width, height);
    ASSERT_GE(texture, 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(renderer.LoadTexture(File("missing.png"), width, height), -1);

    renderer.BeginFrame(kBlack);
    const Vec2 plain[4] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
    // Texture -1 draws a plain quad in the given colour. The corners run clockwise from the top
    // left.
    renderer.DrawQuad(-1, {}, plain, Color(1, 0, 0, 1));
    const Vec2 textured[4] = {{200, 10}, {300, 10}, {300, 60}, {200, 60}};
    // Blue at half alpha over black gives 127.5, read as about 128. If alpha were applied twice,
    // it would be about 64 and fail.
    renderer.DrawQuad(texture, {0, 0, 4, 4}, textured, Color(0, 0, 1, 0.5f));
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot);
    ExpectColour(Pixel(shot.get(), 60, 35), 255, 0, 0, "plain quad");
    ExpectColour(Pixel(shot.get(), 250, 35), 0, 0, 128, "half-transparent textured quad");
    ExpectColour(Pixel(shot.get(), 150, 35), 0, 0, 0, "between the quads");
}

TEST_F(SdlBackendTest, PolylinesHaveTheirWidthAndRoundBends) {
    RenderBackend& renderer = platform_->Renderer();
    renderer.BeginFrame(kBlack);
    // A width of 20 reaches 10 to either side of the line: the level part covers y 190 to 210, so
    // 207 is inside and 214 outside.
    renderer.DrawPolyline({{20, 200}, {200, 200}, {200, 350}}, 20, Color(0, 1, 0, 1));
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot);
    ExpectColour(Pixel(shot.get(), 100, 200), 0, 255, 0, "first segment");
    ExpectColour(Pixel(shot.get(), 100, 207), 0, 255, 0, "inside the width");
    ExpectColour(Pixel(shot.get(), 100, 214), 0, 0, 0, "outside the width");
    ExpectColour(Pixel(shot.get(), 200, 300), 0, 255, 0, "second segment");
    // Covered by neither segment, only by the join.
    ExpectColour(Pixel(shot.get(), 205, 195), 0, 255, 0, "outer corner of the bend");
}

TEST_F(SdlBackendTest, TextIsDrawnCentredInItsBoxAndMeasured) {
    RenderBackend& renderer = platform_->Renderer();
    renderer.BeginFrame(kBlack);
    TextDraw text;
    text.text = "Velmora";
    text.style = FontStyle::Bold;
    text.pixelSize = 40;
    text.color = Color(1, 1, 1, 1);
    text.box = {0, 400, 450, 100};
    renderer.DrawText(text);
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot);
    // The bounds start inside out, so the first bright pixel sets all four. If none is found,
    // right stays -1 and the assertion below stops the test.
    int left = 450, right = -1, top = 800, bottom = -1;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 450; ++x) {
            if (Pixel(shot.get(), x, y).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no text was drawn";
    EXPECT_NEAR((left + right) / 2.0, 225, 4);
    // Looser than the width, because no letter of the word goes below the baseline and its ink
    // need not sit in the middle of its line.
    EXPECT_NEAR((top + bottom) / 2.0, 450, 8);
    EXPECT_GE(top, 400);
    EXPECT_LT(bottom, 500);

    Vec2 word = renderer.MeasureText("Velmora", FontStyle::Bold, 40);
    // Both end columns hold ink, hence the + 1. The measured width may also count the space beside
    // the outer letters, which the screenshot cannot show.
    EXPECT_NEAR(word.x, right - left + 1, 6);
    EXPECT_GT(renderer.MeasureText("Velmora Velmora", FontStyle::Bold, 40).x, word.x * 1.8f);
    EXPECT_LT(renderer.MeasureText("Velmora", FontStyle::Regular, 20).x, word.x * 0.6f);
    Vec2 twoLines = renderer.MeasureText("Velmora\nVel", FontStyle::Bold, 40);
    // Several lines are as wide as the widest and as high as all together; "Vel" is the shorter,
    // so the width stays that of the one word.
    EXPECT_FLOAT_EQ(twoLines.x, word.x);
    EXPECT_NEAR(twoLines.y, word.y * 2, 1);
}

// A windowed frame that draws the texts of the last one finds each in the cache without copying
// it, and measures each line without copying it: nothing in it allocates.
TEST_F(SdlBackendTest, AFrameDrawingTheTextsOfTheLastOneAllocatesNothing) {
    RenderBackend& renderer = platform_->Renderer();
    // Longer than a string holds in itself, so that any copy of one would allocate.
    TextDraw title;
    title.text = "The third world, cleared before the gold time";
    title.color = Color(1, 1, 1, 1);
    title.box = {0, 100, 450, 60};
    TextDraw wrapped = title;
    wrapped.text = "A longer label that the renderer breaks into lines of its own";
    wrapped.wrap = true;
    wrapped.box = {50, 300, 200, 200};
    const std::string twoLines = "The first line of a label\nand its second line, longer still";
    // Every other frame clears to another colour, so that each frame is drawn, texts and all,
    // rather than left as the last one.
    int drawn = 0;
    auto frame = [&] {
        renderer.BeginFrame(++drawn % 2 ? kBlack : Color(0.1f, 0.1f, 0.1f, 1));
        renderer.DrawText(title);
        renderer.DrawText(wrapped);
        renderer.MeasureText(title.text, title.style, title.pixelSize);
        renderer.MeasureText(twoLines, FontStyle::Bold, 28);
        renderer.MeasureWrappedText(wrapped.text, wrapped.style, wrapped.pixelSize, wrapped.box.w);
        renderer.EndFrame();
    };
    // The first frames render the textures, and the GL driver under the window compiles its own
    // pipelines in its first presents.
    for (int i = 0; i < 5; ++i) {
        frame();
    }

    const long long before = testing::AllocationCount();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(testing::AllocationCount() - before, 0);
}

// A frame that asks for what the last one showed is not presented, the window keeps that picture,
// and a screenshot of it still holds it; a window that lost its pixels is drawn again. Quads of one
// texture, drawn in one batch, keep their order: the later one is on top.
TEST_F(SdlBackendTest, AStillFrameIsNotPresentedAndItsScreenshotHoldsThePicture) {
    auto& renderer = dynamic_cast<SdlRenderer&>(platform_->Renderer());
    const Vec2 below[4] = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
    const Vec2 above[4] = {{60, 10}, {160, 10}, {160, 60}, {60, 60}};
    auto draw = [&] {
        renderer.BeginFrame(kBlack);
        renderer.DrawQuad(-1, {}, below, Color(1, 0, 0, 1));
        renderer.DrawQuad(-1, {}, above, Color(0, 1, 0, 1));
    };
    draw();
    renderer.EndFrame();
    EXPECT_TRUE(renderer.PresentedLastFrame());
    draw();
    renderer.EndFrame();
    EXPECT_FALSE(renderer.PresentedLastFrame());

    draw();
    SurfacePtr shot = Shot();
    ASSERT_TRUE(shot);
    ExpectColour(Pixel(shot.get(), 30, 35), 255, 0, 0, "the quad below");
    ExpectColour(Pixel(shot.get(), 85, 35), 0, 255, 0, "where the quad above covers it");

    draw();
    renderer.EndFrame();
    EXPECT_FALSE(renderer.PresentedLastFrame());
    renderer.Invalidate();
    draw();
    renderer.EndFrame();
    EXPECT_TRUE(renderer.PresentedLastFrame());
}

TEST_F(SdlBackendTest, InjectedEventsTakeTheRealEventPath) {
    Input input;
    // Let the window's own start-up events (the pointer entering it) pass first.
    PollUntil(
        input, [](Input&) { return false; }, 10);
    // SDL carries finger positions as fractions of the window, so 100 travels as 100 / 450 and
    // comes back with a rounding error. That is why touches are compared within half a pixel.
    platform_->InjectEvent({InputEvent::Type::Press, {100, 200}, 3});
    platform_->InjectEvent({InputEvent::Type::MousePress, {50, 60}, 0});
    platform_->InjectEvent({InputEvent::Type::Back, {}, 0});
    input.BeginFrame();
    platform_->PollInput(input);
    // The mouse press of the same poll must not count as a second finger.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, 3);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_NEAR(input.touches()[0].position.x, 100, 0.5);
    EXPECT_NEAR(input.touches()[0].position.y, 200, 0.5);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 50);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 60);
    EXPECT_TRUE(input.backKeyDown());

    platform_->InjectEvent({InputEvent::Type::Release, {110, 210}, 3});
    input.BeginFrame();
    platform_->PollInput(input);
    // A lifted finger is still listed in the frame it ends in, while the back key counts as down
    // for one frame only.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.backKeyDown());
}

// Runs a program without a shell, so that no argument is ever interpreted.
int RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    // Goes by reference: argv points into these strings, and pointers into copies would dangle
    // after each turn. The list must hold at least the program's name.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // Waits for the program to end, so its input has been sent when the caller starts to poll. An
    // end by signal has no exit code and gives -1, like a failed start.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SdlBackendTest, RealXInputArrivesInScreenPixels) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    Input input;
    PollUntil(
        input, [](Input&) { return false; }, 20);
    // xdotool counts from the corner of the display, so the positions below agree only when the
    // window's contents start at that corner.
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "120", "340", "click", "1"}), 0);
    ASSERT_TRUE(PollUntil(input, [](Input& in) { return in.GetMouseButtonDown(0); }));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 120);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 340);
    ASSERT_EQ(RunProgram({"xdotool", "key", "Escape"}), 0);
    EXPECT_TRUE(PollUntil(input, [](Input& in) { return in.backKeyDown(); }));
}

// What a window's renderer came out as in a process of its own: OpenGL, once loaded, stays in the
// process, and hints are the process's.
struct RendererOutcome {
    std::string name;
    bool openGlLoaded = false;
    std::string framebufferHint;
};

// Whether any OpenGL library is mapped into this process.
bool OpenGlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        for (const char* library : {"libGLX", "libEGL", "_dri.so"}) {
            if (line.find(library) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Makes a window and its renderer in a child process with these variables set (a null value
// unsets one) and tells what came of it.
RendererOutcome RendererInFreshProcess(
    const std::vector<std::pair<const char*, const char*>>& environment) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {"no pipe", false, ""};
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {"no child process", false, ""};
    }
    if (child == 0) {
        close(fds[0]);
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        std::string report = "cannot start";
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            WindowPtr window(SDL_CreateWindow("choice", 0, 0, 200, 200, 0));
            RendererPtr renderer;
            try {
                renderer = CreateWindowRenderer(window.get());
            } catch (const std::exception& error) {
                report = error.what();
            }
            SDL_RendererInfo info{};
            if (renderer && SDL_GetRendererInfo(renderer.get(), &info) == 0) {
                const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
                report = std::string(info.name) + "\n" + (OpenGlLoaded() ? "1" : "0") + "\n" +
                         (hint ? hint : "");
            }
        }
        const bool written =
            write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream lines(report);
    RendererOutcome outcome;
    std::string loaded;
    std::getline(lines, outcome.name);
    std::getline(lines, loaded);
    std::getline(lines, outcome.framebufferHint);
    outcome.openGlLoaded = loaded == "1";
    return outcome;
}

// The end-to-end display is Xvfb, an X server with no graphics card behind it: left to itself the
// window takes the software renderer on its framebuffer without ever loading OpenGL, and what the
// user set for the render driver or the framebuffer is kept as it is.
TEST(SdlRendererChoiceTest, ADisplayWithoutAGraphicsCardNeverLoadsOpenGlUnlessTheUserAsks) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display";
    struct Case {
        const char* renderDriver;
        const char* framebuffer;
        const char* expectedName;
        std::optional<bool> expectedOpenGl;
        const char* expectedFramebuffer;
    };
    const Case cases[] = {
        {nullptr, nullptr, "software", false, "0"},
        {"software", nullptr, "software", false, "0"},
        {"opengl", nullptr, "opengl", true, ""},
        // The user's framebuffer setting is theirs: with "1" SDL presents through OpenGL.
        {nullptr, "1", "software", std::nullopt, "1"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string("render driver ") +
                                  (c.renderDriver ? c.renderDriver : "unset") + ", framebuffer " +
                                  (c.framebuffer ? c.framebuffer : "unset");
        const RendererOutcome outcome =
            RendererInFreshProcess({{"SDL_RENDER_DRIVER", c.renderDriver},
                                    {"SDL_FRAMEBUFFER_ACCELERATION", c.framebuffer}});
        EXPECT_EQ(outcome.name, c.expectedName) << where;
        if (c.expectedOpenGl) {
            EXPECT_EQ(outcome.openGlLoaded, *c.expectedOpenGl) << where;
        }
        EXPECT_EQ(outcome.framebufferHint, c.expectedFramebuffer) << where;
    }
}

// The shipped sounds are MP3 encodes: SDL_mixer must decode each to its original's length, and the
// headless backend, which reads only the frame headers, must agree, or tests and the game differ.
TEST_F(SdlBackendTest, ShippedSoundsDecodeToTheirOriginalLength) {
    HeadlessAudio headless;
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELMORA_TEST_DATA_DIR) + "/Sound")) {
        SCOPED_TRACE(entry.path().string());
        // The original is found by the shipped file's name with .wav for its ending, so a shipped
        // sound without one fails here.
        const std::string original =
            std::string(VELMORA_SOUND_SOURCE_DIR) + "/" + entry.path().stem().string() + ".wav";
        double originalLength = 0;
        double decoded = 0;
        double read = 0;
        ASSERT_GE(headless.LoadClip(original, originalLength), 0);
        ASSERT_GE(platform_->Audio().LoadClip(entry.path().string(), decoded), 0);
        ASSERT_GE(headless.LoadClip(entry.path().string(), read), 0);
        // An encode adds up to a few frames of padding.
        EXPECT_NEAR(decoded, originalLength, 0.12);
        EXPECT_NEAR(read, originalLength, 0.12);
        ++count;
    }
    // An empty sound folder would otherwise pass without a single comparison.
    EXPECT_GT(count, 0);
}

TEST_F(SdlBackendTest, ChannelsPlayPauseAndEnd) {
    AudioBackend& audio = platform_->Audio();
    folder_.Write("short.wav", SilentWav(0.3, 22050));
    double length = 0;
    int clip = audio.LoadClip(File("short.wav"), length);
    ASSERT_GE(clip, 0);
    EXPECT_NEAR(length, 0.3, 0.01);
    EXPECT_EQ(audio.LoadClip(File("missing.wav"), length), -1);

    int channel = audio.CreateChannel();
    int other = audio.CreateChannel();
    ASSERT_GE(channel, 0);
    ASSERT_NE(other, channel);
    audio.Play(channel, clip, false, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(channel));
    EXPECT_FALSE(audio.IsPlaying(other));
    audio.PlayOneShot(channel, clip, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(channel));
    audio.Pause(channel);
    // A paused channel counts as not playing, so IsPlaying alone cannot tell a pause from an end.
    EXPECT_FALSE(audio.IsPlaying(channel));
    audio.Resume(channel);
    EXPECT_TRUE(audio.IsPlaying(channel));
    audio.Stop(channel);
    EXPECT_FALSE(audio.IsPlaying(channel));

    // The dummy device plays in real time: a clip that is not looped ends by itself.
    audio.Play(channel, clip, false, 1.0f);
    Input input;
    // The clip lasts 0.3 s and the wait allows 120 frames, about two seconds.
    EXPECT_TRUE(PollUntil(input, [&](Input&) { return !audio.IsPlaying(channel); }));
    audio.Play(other, clip, true, 1.0f);
    // 40 frames are about 0.67 s, more than twice the clip's length, so a clip that did not loop
    // would have ended.
    PollUntil(
        input, [](Input&) { return false; }, 40);
    EXPECT_TRUE(audio.IsPlaying(other)) << "a looped clip keeps playing";
    audio.DestroyChannel(other);
    EXPECT_FALSE(audio.IsPlaying(other));
}

TEST_F(SdlBackendTest, FramesArePacedAndStallsClamped) {
    // Each frame is presented, as the engine does: with vertical sync the wait is in the present.
    auto frame = [this] {
        platform_->Renderer().BeginFrame(Color(0, 0, 0, 1));
        platform_->Renderer().EndFrame();
        return platform_->NextFrameDelta(60);
    };
    // A renderer whose vertical sync does not wait (the dummy driver's) is found out first.
    for (int i = 0; i <= FramePacer::kCheckFrames; ++i) {
        frame();
    }
    double total = 0;
    // 30 frames at 60 a second should take 0.5 s. Without any waiting the sum would be far
    // smaller.
    for (int i = 0; i < 30; ++i) {
        total += frame();
    }
    // Half a second of frames; loose bounds, since a busy machine may drop some.
    EXPECT_GE(total, 0.45);
    SDL_Delay(300);
    // The 0.3 s pause comes back as exactly 0.1, the longest step a frame may report, so a stall
    // cannot make the game leap ahead.
    EXPECT_DOUBLE_EQ(platform_->NextFrameDelta(60), 0.1);
}

}  // namespace
}  // namespace velmora
