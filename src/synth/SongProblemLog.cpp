#include "synth/SongProblemLog.h"

#include <iostream>

SongProblemLog::SongProblemLog()
    : out(&std::cerr)
{
}

void SongProblemLog::report(const std::string& key, const std::string& message)
{
    if (!reportedKeys.insert(key).second) {
        return;
    }
    if (out != nullptr) {
        *out << message << std::endl;
    }
}
