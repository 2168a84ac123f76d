#pragma once

#include <string>
#include <string_view>
#include <vector>

// A compiler's or linker's log as lines an editor can jump to: "FILE:LINE:COLUMN: message".
// Mesa writes "0:51(2): error: ..." (source string 0, line 51, column 2), other drivers
// "0(51) : error ..."; those become "FILE:51:2: error: ..." and "FILE:51: error ...". Lines
// without a position (a linker's) become "FILE: message". Empty lines are dropped.
std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log);

// The same, with each message that names a line of `source` (the file's text) followed by that
// line and, where the compiler gave a column, a caret under it, as compilers print them:
//     src/FS_Life.glsl:51:2: error: syntax error, unexpected IDENTIFIER
//        51 |  vec3 x = y
//           |  ^
// Tabs in the line are spaces up to the next multiple of four.
std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log, std::string_view source);

// Whether `line` is one of the source or caret lines above (its gutter is this wide).
inline constexpr std::size_t sourceGutterWidth = 8;
bool isSourceExcerpt(std::string_view line);
