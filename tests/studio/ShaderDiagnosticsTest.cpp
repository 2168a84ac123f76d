#include "studio/ShaderDiagnostics.h"

#include <gtest/gtest.h>

namespace {

TEST(ShaderDiagnosticsTest, LogLinesBecomeFileLineMessages)
{
    const struct {
        const char* log;
        std::vector<std::string> lines;
    } cases[] = {
        {"0:51(2): error: syntax error, unexpected IDENTIFIER\n",
         {"src/FS_Life.glsl:51:2: error: syntax error, unexpected IDENTIFIER"}},
        {"0:7(12): warning: `x' used uninitialized\n0:9(1): error: missing ';'\n\n",
         {"src/FS_Life.glsl:7:12: warning: `x' used uninitialized", "src/FS_Life.glsl:9:1: error: missing ';'"}},
        {"0(14) : error C0000: syntax error, unexpected '}'\r\n",
         {"src/FS_Life.glsl:14: error C0000: syntax error, unexpected '}'"}},
        {"error: fragment shader output `c' has no location\n",
         {"src/FS_Life.glsl: error: fragment shader output `c' has no location"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileLineDiagnostics("src/FS_Life.glsl", c.log), c.lines) << c.log;
}

}  // namespace
