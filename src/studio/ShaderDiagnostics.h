#pragma once

#include <string>
#include <vector>

// A compiler's or linker's log as lines an editor can jump to: "FILE:LINE:COLUMN: message".
// Mesa writes "0:51(2): error: ..." (source string 0, line 51, column 2), other drivers
// "0(51) : error ..."; those become "FILE:51:2: error: ..." and "FILE:51: error ...". Lines
// without a position (a linker's) become "FILE: message". Empty lines are dropped.
std::vector<std::string> fileLineDiagnostics(const std::string& path, const std::string& log);
