#pragma once

#include <string>
#include <vector>

// Where song files rely on the ways the song reader reads lines that a maker may not expect,
// as "FILE:LINE: warning: ..." lines, file by file. The reader itself keeps reading them so:
// - it takes a line in pieces of at most 49 characters, each read as a line of its own;
// - a row whose numbers do not all parse plays pattern 0 where they are missing (a line
//   without numbers, an empty one among them, is a row of zeros);
// - an event, envelope or volume line whose numbers do not all parse keeps the previous
//   line's values for them, and a pattern-start line without a number keeps the channel.
// A file that cannot be opened gives no warnings (the reader says so itself).
std::vector<std::string> songSurprises(const std::string& songPath, const std::string& patternPath);
