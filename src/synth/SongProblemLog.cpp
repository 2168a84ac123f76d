/*
 * Makes a new log write to standard error until out is changed.
 */
#include "synth/SongProblemLog.h"

#include <iostream>

SongProblemLog::SongProblemLog()
    : out(&std::cerr)
{
}
