#pragma once

#include <string>

// Shaders built from files or text report failures by throwing a `const char*` to zero-terminated text.
// The text lives here, one per thread, rather than in a buffer that nobody would free: the
// thrown pointer stays valid until the next shader failure on the same thread.
enum class ShaderFailure { CannotOpenFile, Compile, Link };

// Records the failure (with the file it concerns, when there is one) and throws the pointer to
// `text`.
[[noreturn]] void throwShaderError(ShaderFailure failure, std::string text, std::string path = {});

// One line for a user about a `const char*` thrown by a file shader: what failed and, where a
// file is concerned, which one. Any other text is returned as it stands.
std::string describeShaderError(const char* thrown);

// The compiler's or linker's log of the last failure on this thread (empty for a file that could
// not be opened), and the file it concerns (empty for a link failure).
const std::string& lastShaderLog();
const std::string& lastShaderFailurePath();

// Whether failing shaders write their log to standard error as they fail (they do unless told
// otherwise; the studio reports the log its own way). Main thread only, like every GL call.
void printShaderLogs(bool print);
void printShaderLog(const char* log);

// Keeps failing shaders from writing their logs while it lives; the printing is then as before.
class QuietShaderLogs {
public:
    QuietShaderLogs();
    ~QuietShaderLogs();
    QuietShaderLogs(const QuietShaderLogs&) = delete;
    QuietShaderLogs& operator=(const QuietShaderLogs&) = delete;

private:
    bool printedBefore;
};
