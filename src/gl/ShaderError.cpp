/*
 * Records the latest shader failure per thread and throws a pointer into that record, which
 * describeShaderError later recognises to add details. The switch for printing logs is shared by
 * all threads.
 */
#include "gl/ShaderError.h"

#include <cstdio>
#include <utility>

namespace {

struct LastShaderFailure {
    ShaderFailure failure = ShaderFailure::Compile;
    std::string text;
    std::string path;
};

thread_local LastShaderFailure lastFailure;
bool logsPrinted = true;

}  // namespace

void throwShaderError(ShaderFailure failure, std::string text, std::string path)
{
    lastFailure.failure = failure;
    // The text must move into the thread's record before the throw, since the parameter is
    // destroyed as the stack unwinds.
    lastFailure.text = std::move(text);
    lastFailure.path = std::move(path);
    throw lastFailure.text.c_str();
}

std::string describeShaderError(const char* thrown)
{
    if (thrown == nullptr)
        return "Unknown shader error";
    // Compares addresses, not characters: the record applies only to the pointer it threw.
    if (thrown != lastFailure.text.c_str())
        return thrown;
    switch (lastFailure.failure) {
    case ShaderFailure::CannotOpenFile:
        return lastFailure.text + ": " + lastFailure.path;
    case ShaderFailure::Compile:
        return "Shader compilation failed: " + lastFailure.path + " (compiler log above)";
    case ShaderFailure::Link:
        return "Shader program linking failed (linker log above)";
    }
    return thrown;
}

const std::string& lastShaderLog()
{
    static const std::string none;
    return lastFailure.failure == ShaderFailure::CannotOpenFile ? none : lastFailure.text;
}

const std::string& lastShaderFailurePath()
{
    return lastFailure.path;
}

void printShaderLogs(bool print)
{
    logsPrinted = print;
}

void printShaderLog(const char* log)
{
    if (logsPrinted)
        std::fprintf(stderr, "%s", log);
}

// Remembering the earlier setting lets these objects nest: an inner one ending leaves the logs
// quiet for the outer.
QuietShaderLogs::QuietShaderLogs() : printedBefore(logsPrinted)
{
    logsPrinted = false;
}

QuietShaderLogs::~QuietShaderLogs()
{
    logsPrinted = printedBefore;
}
