/*
 * Hands out two folder paths that the build supplies as macros.
 */
#include "support/BuildPaths.h"

const char* demoSourceDir()
{
    return DEMO_SOURCE_DIR;
}

const char* demoBinaryDir()
{
    return DEMO_BINARY_DIR;
}
