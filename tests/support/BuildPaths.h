#pragma once

// Where the sources and the build lie, as CMake configured them. They are compiled into one
// object of their own, not into every test's compile line, so that the tests' objects are the
// same wherever the tree is cloned and a compiler cache serves every clone of it.
const char* demoSourceDir();
const char* demoBinaryDir();
