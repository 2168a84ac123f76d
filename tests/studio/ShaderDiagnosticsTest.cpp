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

// Under each message its source line, and a caret under the column where the log gives one; tabs
// shown as spaces with the caret still under its character.
TEST(ShaderDiagnosticsTest, MessagesShowTheSourceLineWithACaretUnderTheColumn)
{
    const std::string source = "#version 330 core\nout vec4 c;\n\tvoid main() { c = vec4(1) }\r\n\n";
    const struct {
        const char* log;
        std::vector<std::string> lines;
    } cases[] = {
        {"0:2(5): error: unexpected\n",
         {"src/FS_Life.glsl:2:5: error: unexpected", "    2 | out vec4 c;", "      |     ^"}},
        {"0:3(28): error: syntax error, unexpected '}'\n",  // after a tab, and a line ending in \r\n
         {"src/FS_Life.glsl:3:28: error: syntax error, unexpected '}'",
          "    3 |     void main() { c = vec4(1) }", "      |                               ^"}},
        {"0:2(40): error: past the end\n",
         {"src/FS_Life.glsl:2:40: error: past the end", "    2 | out vec4 c;", "      |            ^"}},
        {"0(2) : error C0000: no column\n", {"src/FS_Life.glsl:2: error C0000: no column", "    2 | out vec4 c;"}},
        // An empty line, a line past the end, a number too large: the message alone.
        {"0:4(1): error: empty\n0:9(1): error: none\n0:99999999999(1): error: huge\n",
         {"src/FS_Life.glsl:4:1: error: empty", "src/FS_Life.glsl:9:1: error: none",
          "src/FS_Life.glsl:99999999999:1: error: huge"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = fileLineDiagnostics("src/FS_Life.glsl", c.log, source);
        EXPECT_EQ(lines, c.lines) << c.log;
        for (const std::string& line : lines)
            EXPECT_EQ(isSourceExcerpt(line), line.rfind("src/", 0) != 0) << line;
    }
}

}  // namespace
