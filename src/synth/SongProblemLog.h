#pragma once

#include <iosfwd>
#include <set>
#include <string>

// Reports problems in song data, each distinct problem once, as one line on the given stream
// (standard error by default).
class SongProblemLog {
public:
    SongProblemLog();

    // key identifies the problem; a key already reported is not reported again.
    void report(const std::string& key, const std::string& message);

    std::ostream* out;
    std::set<std::string> reportedKeys;
};
