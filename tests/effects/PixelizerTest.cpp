/*
 * Draws a known picture through the Pixelizer and compares the result with it pixel by pixel. The
 * picture is held twice: as a float texture that is drawn, and as an array in memory that supplies
 * the expected colours. Tests that change texels change only the texture. One fixture draws and
 * reads the window back; the one built on it adds the code in the centre texel that says where the
 * picture counts. The last two tests swap in a probe shader that writes the uniforms out as
 * colours, so they can be read back exactly.
 */
#include "show/FullscreenQuad.h"
#include "effects/Pixelizer.h"
#include "gl/RenderTarget.h"
#include "support/GlTestContext.h"
#include "FrameCode.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int width = 1280;
constexpr int height = 720;
// The window divides into 1280 / 40 = 32 columns and 720 / 40 = 18 rows of cells with nothing left
// over.
constexpr int cell = 40;

// A 1280 x 720 RGBA32F picture like the metaballs frame: every texel a different colour that
// survives the window's 8-bit channels (x, y and a checker folded into red, green and blue).
struct TestPicture {
    TestPicture()
    {
        std::vector<float> texels(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float* texel = &texels[(static_cast<size_t>(y) * width + x) * 4];
                // Red and green are whole multiples of 1 / 255, and so is blue, as k / 15 = 17k /
                // 255, so an 8-bit channel can hold each value.
                texel[0] = static_cast<float>(x % 256) / 255.0f;
                texel[1] = static_cast<float>(y % 256) / 255.0f;
                // The tile number runs from 0 to 4 + 2 * 5 = 14, so the remainder by 16 never
                // wraps and no two 256 x 256 tiles share a blue. Texel (640, 360) gets red 128 /
                // 255, green 104 / 255 and blue 7 / 15.
                texel[2] = static_cast<float>((x / 256 + y / 256 * 5) % 16) / 15.0f;
                texel[3] = 1.0f;
            }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Only level 0 exists. GL's default minifying filter expects mipmaps and would leave the
        // texture incomplete, which samples as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The local vector hides the member of the same name, hence the explicit this.
        this->texels = std::move(texels);
    }
    ~TestPicture() { glDeleteTextures(1, &texture); }
    const float* at(int x, int y) const { return &texels[(static_cast<size_t>(y) * width + x) * 4]; }

    GLuint texture = 0;
    std::vector<float> texels;
};

class PixelizerTest : public GlTest {
protected:
    // Window pixels after one pixelizer draw, rows bottom-up.
    std::vector<float> drawAndRead(float imageBurn, float pixelBurn)
    {
        // A new Pixelizer for each call keeps uniform values from carrying over between draws. The
        // paths are relative, so the tests must run from the directory that holds src.
        Pixelizer pixelizer("src/VS_Pixelizer.glsl", "src/FS_Pixelizer.glsl");
        pixelizer.draw(quad.quadBuffer, picture.texture, imageBurn, pixelBurn);
        return readPixels(0, 0, width, height);
    }
    static const float* pixel(const std::vector<float>& pixels, int x, int y)
    {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }

    FullscreenQuad quad;
    TestPicture picture;
};

TEST_F(PixelizerTest, WithoutBurnThePicturePassesThroughUnchanged)
{
    const auto pixels = drawAndRead(0.0f, 0.0f);
    // Rounding to 8 bits moves a channel by at most 0.5 / 255, so a limit of 0.6 / 255 accepts
    // rounding but counts a whole step as a difference.
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                differing += std::fabs(pixel(pixels, x, y)[channel] - picture.at(x, y)[channel]) > 0.6f / 255.0f;
    EXPECT_EQ(differing, 0);
}

// The metaballs pass codes the block of cells it drew, and its clock, in its centre texel's
// alpha; the pixelizer shows the picture there and its own sky elsewhere. Inside the block, a
// texel of -1 - glow is a ray that missed the balls: the window shows the sky there, with the
// glow over it.
class PixelizerBlockTest : public PixelizerTest {
protected:
    // Counted in cells, with x1 and y1 exclusive: pixels 160 to 799 across and 120 to 479 up. The
    // centre texel (640, 360) lies inside, so it is part of the picture that is compared.
    static constexpr CellBlock block{4, 3, 20, 12};

    // Replaces only the alpha of the centre texel; its colour comes from the copy in memory, so
    // comparisons with the picture still hold there. Each call overwrites the code of the one
    // before.
    void codeCentre(float clock, const CellBlock& coded = block)
    {
        const float* centre = picture.at(640, 360);
        const float codedTexel[4] = {centre[0], centre[1], centre[2], codeOf(coded, clock)};
        setTexels(640, 360, 1, 1, codedTexel);
    }
    // Writes the same RGBA value to each texel of the rectangle, on the GPU only: picture.at()
    // keeps returning the original colours.
    void setTexels(int x, int y, int w, int h, const float* rgba)
    {
        glBindTexture(GL_TEXTURE_2D, picture.texture);
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                glTexSubImage2D(GL_TEXTURE_2D, 0, column, row, 1, 1, GL_RGBA, GL_FLOAT, rgba);
    }
    static bool inside(int x, int y)
    {
        return x >= block.x0 * cell && x < block.x1 * cell && y >= block.y0 * cell && y < block.y1 * cell;
    }
};

TEST_F(PixelizerBlockTest, ShowsThePictureOnlyInsideTheBlockItsCentreTexelCodes)
{
    codeCentre(0.0f);
    const auto pixels = drawAndRead(0.0f, 0.0f);
    int differingInside = 0;
    int sameOutside = 0;
    int outside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool same = true;
            for (int channel = 0; channel < 3; ++channel)
                same = same && std::fabs(pixel(pixels, x, y)[channel] - picture.at(x, y)[channel]) <= 0.6f / 255.0f;
            if (inside(x, y)) {
                differingInside += !same;
            } else {
                sameOutside += same;
                ++outside;
            }
        }
    EXPECT_EQ(differingInside, 0);
    // A few sky pixels may match the picture by chance. With 921600 - 230400 = 691200 pixels
    // outside, fewer than 13824 may do so.
    EXPECT_LT(sameOutside, outside / 50);
}

// A row of misses along the block's lower edge shows what the window shows there when the
// block leaves that row out (the sky), and a glow over it where the misses carry one.
TEST_F(PixelizerBlockTest, RaysThatMissShowTheSkyWithTheirGlowOverIt)
{
    const int y = block.y0 * cell;
    const int x0 = block.x0 * cell;
    // The block now starts one cell higher, at y = 160, so row y = 120 falls outside it and this
    // draw gives the plain sky to compare with.
    codeCentre(5.0f, {block.x0, block.y0 + 1, block.x1, block.y1});
    const auto sky = drawAndRead(0.0f, 0.0f);

    // The clock must be the same 5 as in the first draw, because the sky changes with it.
    codeCentre(5.0f);
    const float miss[4] = {-1.0f, -1.0f, -1.0f, 1.0f};
    const float glowing[4] = {-1.25f, -1.125f, -1.0f, 1.0f};
    setTexels(x0, y, 40, 1, miss);
    // A texel of -1 - glow gives glow = -1 - texel: -1.25 carries 0.25 in red, -1.125 carries
    // 0.125 in green, and -1 carries none in blue.
    setTexels(x0 + 40, y, 40, 1, glowing);
    const auto pixels = drawAndRead(0.0f, 0.0f);
    for (int x = x0; x < x0 + 80; ++x) {
        const float glow[3] = {x < x0 + 40 ? 0.0f : 0.25f, x < x0 + 40 ? 0.0f : 0.125f, 0.0f};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel(pixels, x, y)[channel], pixel(sky, x, y)[channel] + glow[channel], 0.6f / 255.0f)
                << "x " << x << " channel " << channel;
    }
}

// The sky follows the clock the picture codes: when the lead comes in (clock 10, 8 s into the
// music) the horizon's glow and the floor's grid brighten and warm.
TEST_F(PixelizerBlockTest, TheSkyBrightensAndWarmsWhenTheLeadComesIn)
{
    // Sums the red and all three colour channels over the pixels outside the block, where only the
    // sky shows. The picture inside would be the same at both clocks and dilute the change.
    const auto skyAt = [&](float clock) {
        codeCentre(clock);
        const auto pixels = drawAndRead(0.0f, 0.0f);
        double red = 0.0;
        double all = 0.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!inside(x, y)) {
                    red += pixel(pixels, x, y)[0];
                    for (int channel = 0; channel < 3; ++channel)
                        all += pixel(pixels, x, y)[channel];
                }
        return std::pair{red, all};
    };
    const auto [redBefore, allBefore] = skyAt(9.9f);
    const auto [redAfter, allAfter] = skyAt(10.6f);
    EXPECT_GT(allAfter, 1.1 * allBefore);
    // Compares red's share of the total, not its amount, since a sky that merely got brighter
    // would raise red as well. The share has to grow by two hundredths.
    EXPECT_GT(redAfter / allAfter, redBefore / allBefore + 0.02);
}

// At full pixelBurn every 40 x 40 cell is one flat colour (the picture at the cell's centre)
// apart from its darker one-pixel border.
TEST_F(PixelizerTest, FullPixelBurnMakesFlatFortyPixelCells)
{
    const auto pixels = drawAndRead(0.0f, 1.0f);
    for (int cellY = 0; cellY < height / cell; ++cellY)
        for (int cellX = 0; cellX < width / cell; ++cellX) {
            const int x0 = cellX * cell;
            const int y0 = cellY * cell;
            const float* centre = picture.at(x0 + cell / 2, y0 + cell / 2);
            // The first pixel inside the one-pixel border stands for the whole cell. It is checked
            // against the picture at the cell's centre, which for cell (0, 0) is texel (20, 20).
            const float* inner = pixel(pixels, x0 + 1, y0 + 1);
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(inner[channel], centre[channel], 0.6f / 255.0f) << "cell " << cellX << ", " << cellY;
            // Compared exactly, without a tolerance: pixels of one flat colour round to the same
            // 8-bit value. ASSERT ends the test at the first mismatch instead of reporting it for
            // every pixel of the cell.
            for (int y = y0 + 1; y < y0 + cell - 1; ++y)
                for (int x = x0 + 1; x < x0 + cell - 1; ++x)
                    for (int channel = 0; channel < 3; ++channel)
                        ASSERT_EQ(pixel(pixels, x, y)[channel], inner[channel]) << "pixel " << x << ", " << y;
            // Sampled halfway up the cell's left edge, where the channels together may reach at
            // most half the brightness of the inside.
            const float* border = pixel(pixels, x0, y0 + cell / 2);
            EXPECT_LE(border[0] + border[1] + border[2], (inner[0] + inner[1] + inner[2]) * 0.5f + 1e-3f);
        }
}

TEST_F(PixelizerTest, ImageBurnBrightensAndWarmsThePicture)
{
    const auto clean = drawAndRead(0.0f, 0.0f);
    const auto burnt = drawAndRead(1.0f, 0.0f);
    double cleanSum = 0.0;
    double burntSum = 0.0;
    double redGain = 0.0;
    double blueGain = 0.0;
    // Steps over whole RGBA pixels and leaves alpha out of the sums.
    for (size_t i = 0; i < clean.size(); i += 4) {
        cleanSum += clean[i] + clean[i + 1] + clean[i + 2];
        burntSum += burnt[i] + burnt[i + 1] + burnt[i + 2];
        redGain += burnt[i] - clean[i];
        blueGain += burnt[i + 2] - clean[i + 2];
    }
    EXPECT_GT(burntSum, cleanSum * 1.2);
    EXPECT_GT(redGain, blueGain);
}

// Turns its inputs into a colour. Every uniform has to be used here, since the compiler may drop
// an unused one and its location would then be -1. The two counts share one channel: yDivs / 4096
// stays below 1 / 64 while yDivs is under 64, so it cannot be mistaken for another column.
const char* probeFragment = R"(#version 330 core
uniform sampler2D frameTexture;
uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;
out vec4 fragColor;
void main()
{
    fragColor = vec4(imageBurn, pixelBurn, float(xDivs) / 64.0 + float(yDivs) / 4096.0,
                     texelFetch(frameTexture, ivec2(gl_FragCoord.xy), 0).b);
}
)";

std::string writeShader(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / ("pixelizer-test-" + name);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to a Pixelizer. The same name gives the same file, which is overwritten.
    std::ofstream(path) << text;
    return path.string();
}

TEST_F(PixelizerTest, SetsBurnsCellCountsAndTextureUnitZeroOnEveryDraw)
{
    Pixelizer probe("src/VS_Pixelizer.glsl", writeShader("probe.fs", probeFragment));
    for (GLint location : {probe.frameTextureLocation, probe.imageBurnLocation, probe.pixelBurnLocation,
                           probe.xDivsLocation, probe.yDivsLocation})
        EXPECT_NE(location, -1);

    RenderTarget target(width, height);
    target.bind();
    glActiveTexture(GL_TEXTURE3);  // draw must pick unit 0 itself
    probe.draw(quad.quadBuffer, picture.texture, 0.25f, 0.75f);
    // Read while the target is still bound. Its float texels allow the exact comparisons below,
    // which the window's 8 bits would not.
    const auto value = readPixel(300, 200);
    EXPECT_EQ(value[0], 0.25f);
    EXPECT_EQ(value[1], 0.75f);
    EXPECT_EQ(value[2], 32.0f / 64.0f + 18.0f / 4096.0f);
    // The probe fetches the texel at its own pixel position, so this shows that the sampler reads
    // the picture: x / 256 = 1 and y / 256 = 0 give 1 / 15.
    EXPECT_EQ(value[3], picture.at(300, 200)[2]);

    GLint program = 0, arrayBuffer = 0, activeUnit = 0, texture = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    // This query answers for the active unit, so it proves the picture is on unit 0 only together
    // with the check of activeUnit.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(static_cast<GLuint>(program), probe.program.name);
    EXPECT_EQ(static_cast<GLuint>(arrayBuffer), quad.quadBuffer);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(texture), picture.texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.unbind();
}

TEST_F(PixelizerTest, ExactBurnExtremesReachTheShader)
{
    Pixelizer probe("src/VS_Pixelizer.glsl", writeShader("probe.fs", probeFragment));
    RenderTarget target(4, 4);
    struct Case {
        float imageBurn;
        float pixelBurn;
    };
    // The last case follows a pixelBurn of 1, so a draw that skipped setting a zero would leave
    // the old value and fail.
    for (const Case c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.0f}}) {
        target.bind();
        probe.draw(quad.quadBuffer, picture.texture, c.imageBurn, c.pixelBurn);
        const auto value = readPixel(1, 1);
        EXPECT_EQ(value[0], c.imageBurn);
        EXPECT_EQ(value[1], c.pixelBurn);
    }
    target.unbind();
}

}  // namespace
