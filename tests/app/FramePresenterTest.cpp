// Frames in windows of other sizes than 1280 x 720: drawn as in a 1280 x 720 window, then shown
// scaled to fit, centred, with black bars and without blending pixels.
#include "app/FramePresenter.h"

#include "show/Show.h"
#include "gl/ScreenFramebuffer.h"
#include "support/GlTestContext.h"

#include <SFML/Window.hpp>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Area = FramePresenter::Area;
using Pixels = std::vector<std::uint8_t>;

TEST(FramePresenterFit, TheFrameFillsTheWindowAsFarAsItsAspectAllowsAndIsCentred)
{
    const struct {
        int width;
        int height;
        Area area;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 1024, {0, 152, 1280, 720}},  // 5:4: bars above and below
        {1024, 768, {0, 96, 1024, 576}},    // smaller than the frame
        {800, 600, {0, 75, 800, 450}},
        {2560, 1080, {320, 0, 1920, 1080}}, // wider than 16:9: bars left and right
        {1366, 768, {0, 0, 1365, 768}},     // rounded to the nearest pixel
        {3840, 2160, {0, 0, 3840, 2160}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FramePresenter::fittedArea(c.width, c.height), c.area) << c.width << " x " << c.height;
}

Pixels readRgb8(GLuint framebuffer, int x, int y, int width, int height)
{
    Pixels rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Pixels rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

size_t differingPixels(const Pixels& a, const Pixels& b)
{
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

bool isBlack(const Pixels& rgb)
{
    for (std::uint8_t value : rgb)
        if (value != 0)
            return false;
    return true;
}

// One frame of each scene, in the order the show plays them (the Life scenes build on the
// frames before them).
const double sceneClocks[] = {0.0, 14.0, 19.5, 19.99999999999993, 20.0, 20.025, 30.0, 40.0, 52.5};

// A window larger than the test screen, as a full-screen window on a larger screen would be:
// the X server lets a window outgrow its screen, and its framebuffer is all there.
class LargeWindow {
public:
    LargeWindow(unsigned width, unsigned height)
    {
        sf::ContextSettings settings;
        settings.depthBits = 24;
        settings.majorVersion = 3;
        settings.minorVersion = 3;
        settings.attributeFlags = sf::ContextSettings::Core;
        window.create(sf::VideoMode(width, height), "large window", sf::Style::None, settings);
        window.setActive(true);
    }

    sf::Window window;
};

// Windows at least 1280 x 720 each way hold the frame in their lower-left corner, drawn as
// always; presenting shows that frame.
class FramePresenterInLargeWindow : public GlTest {};

TEST_F(FramePresenterInLargeWindow, A1280x1024WindowShowsTheDrawnFrameUnchangedBetweenBlackBars)
{
    LargeWindow large(1280, 1024);
    Show show;
    FramePresenter presenter(1280, 1024);
    ASSERT_TRUE(presenter.scales());
    ASSERT_FALSE(presenter.drawsOffscreen());
    EXPECT_EQ(screenFramebuffer(), 0u);
    for (double clock : sceneClocks) {
        show.drawFrame(clock);
        const Pixels frame = readRgb8(0, 0, 0, 1280, 720);
        presenter.present();
        EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), 0) << "clock " << clock;
        EXPECT_EQ(differingPixels(readRgb8(0, 0, 152, 1280, 720), frame), 0u) << "clock " << clock;
        EXPECT_TRUE(isBlack(readRgb8(0, 0, 0, 1280, 152))) << "bottom bar, clock " << clock;
        EXPECT_TRUE(isBlack(readRgb8(0, 0, 872, 1280, 152))) << "top bar, clock " << clock;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramePresenterInLargeWindow, A1920x1080WindowShowsEachPixelOfTheFrameWithoutBlending)
{
    LargeWindow large(1920, 1080);
    Show show;
    FramePresenter presenter(1920, 1080);
    ASSERT_FALSE(presenter.drawsOffscreen());
    for (double clock : {19.5, 52.5}) {
        show.drawFrame(clock);
        const Pixels frame = readRgb8(0, 0, 0, 1280, 720);
        presenter.present();
        const Pixels shown = readRgb8(0, 0, 0, 1920, 1080);
        // Each window pixel shows one of the frame's pixels next to where it falls, unmixed.
        size_t unmatched = 0;
        for (int y = 0; y < 1080; ++y) {
            for (int x = 0; x < 1920; ++x) {
                const std::uint8_t* p = &shown[(static_cast<size_t>(y) * 1920 + x) * 3];
                const int fx = x * 2 / 3;
                const int fy = y * 2 / 3;
                bool matched = false;
                for (int dy = 0; dy <= 1 && !matched; ++dy) {
                    for (int dx = 0; dx <= 1 && !matched; ++dx) {
                        const int sx = std::min(fx + dx, 1279);
                        const int sy = std::min(fy + dy, 719);
                        const std::uint8_t* f = &frame[(static_cast<size_t>(sy) * 1280 + sx) * 3];
                        matched = p[0] == f[0] && p[1] == f[1] && p[2] == f[2];
                    }
                }
                unmatched += !matched;
            }
        }
        EXPECT_EQ(unmatched, 0u) << "clock " << clock;
    }
}

// The test window is 1280 x 720; a presenter told of a smaller window draws the frames
// off-screen and shows them in that window's part of it, where they can be read back.
class FramePresenterTest : public GlTest {};

TEST_F(FramePresenterTest, InA1280x720WindowTheFramesStayInTheWindowsFramebuffer)
{
    FramePresenter presenter(1280, 720);
    EXPECT_FALSE(presenter.scales());
    EXPECT_EQ(screenFramebuffer(), 0u);
    glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    presenter.present();
    EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(readRgb8(0, 640, 360, 1, 1), (Pixels{128, 64, 191}));
}

// Only edge pixels may round differently off-screen; a missing depth buffer would show the
// torus's far side, a wrong viewport or framebuffer whole regions.
TEST_F(FramePresenterTest, InASmallerWindowTheFramesAreDrawnOffScreenAsInTheWindow)
{
    Show inWindow;
    Show offScreen;
    FramePresenter presenter(1024, 768);
    ASSERT_TRUE(presenter.drawsOffscreen());
    const GLuint stand = screenFramebuffer();
    ASSERT_NE(stand, 0u);
    for (double clock : sceneClocks) {
        setScreenFramebuffer(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        inWindow.drawFrame(clock);
        const Pixels expected = readRgb8(0, 0, 0, 1280, 720);

        setScreenFramebuffer(stand);
        glBindFramebuffer(GL_FRAMEBUFFER, stand);
        offScreen.drawFrame(clock);
        EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(stand)) << "clock " << clock;
        EXPECT_LT(differingPixels(readRgb8(stand, 0, 0, 1280, 720), expected), 1280u * 720 / 1000)
            << "clock " << clock;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramePresenterTest, InASmallerWindowPresentScalesDownWithBlackBarsAndNoBlendedPixels)
{
    // A 4:3 window of 960 x 720: the frame shrinks to 960 x 540 between bars of 90 rows.
    FramePresenter presenter(960, 720);
    const Area area = presenter.area;
    ASSERT_EQ(area, (Area{0, 90, 960, 540}));

    // Whatever the window held before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // The frame: one-pixel columns, red and blue by turns.
    const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    glClearBufferfv(GL_COLOR, 0, red);
    glEnable(GL_SCISSOR_TEST);
    for (int x = 1; x < frameWidth; x += 2) {
        glScissor(x, 0, 1, frameHeight);
        glClearBufferfv(GL_COLOR, 0, blue);
    }
    glDisable(GL_SCISSOR_TEST);

    presenter.present();
    EXPECT_EQ(integerState(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(screenFramebuffer()));

    const Pixels window = readRgb8(0, 0, 0, 960, 720);
    size_t black = 0, pure = 0, other = 0, bluePixels = 0;
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 960; ++x) {
            const std::uint8_t* p = &window[(static_cast<size_t>(y) * 960 + x) * 3];
            const bool inArea = y >= area.y && y < area.y + area.height;
            const bool black_ = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool red_ = p[0] == 255 && p[1] == 0 && p[2] == 0;
            const bool blue_ = p[0] == 0 && p[1] == 0 && p[2] == 255;
            if (!inArea)
                (black_ ? black : other) += 1;
            else
                (red_ || blue_ ? pure : other) += 1;
            bluePixels += inArea && blue_;
        }
    }
    EXPECT_EQ(black, 2u * 90 * 960) << "the bars are black";
    EXPECT_EQ(pure, 540u * 960) << "every pixel of the picture is one of the frame's";
    EXPECT_EQ(other, 0u);
    // Four frame columns go to three window columns: some of each colour survive.
    EXPECT_GT(bluePixels, 540u * 200);
    EXPECT_LT(bluePixels, 540u * 760);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramePresenterTest, TheWindowsFramebufferIsTheScreenAgainOnceThePresenterIsGone)
{
    {
        FramePresenter presenter(1024, 768);
        EXPECT_NE(screenFramebuffer(), 0u);
    }
    EXPECT_EQ(screenFramebuffer(), 0u);
    EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING), 0);
}

}  // namespace
