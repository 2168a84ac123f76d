#pragma once

#include <string>

// Call only inside a catch block: one line for the user about the exception being handled,
// whatever its type (the `const char*` of file shaders, std::exception, anything else).
std::string describeCurrentException();
