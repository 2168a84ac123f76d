#pragma once

#include "show/Show.h"

#include <string>
#include <vector>

// Rebuilds the show's shader programs from their files while it runs. Each program is built from
// a vertex and a fragment file exactly as at start-up (a failure writes the compiler's or
// linker's log to standard error, as the demo does); a program that builds replaces the one in
// use, one that does not leaves the last good one in place.
class ShaderReloader {
public:
    // The show's pairs (showShaderPairs), in its order.
    struct Pair {
        const char* effect;  // for messages: "metaballs", ...
        std::string vertexPath;
        std::string fragmentPath;
        // Whether the automaton's generations depend on this program.
        bool makesLifeHistory;
    };

    struct Outcome {
        bool replaced = false;
        // What happened, in one line without the time.
        std::string summary;
        // On failure, the compiler's or linker's log as FILE:LINE lines.
        std::vector<std::string> diagnostics;
    };

    // `files` are the files to rebuild from: those the show was built from, or, where the show had
    // to start with stand-ins, the files that did not build.
    ShaderReloader(Show& show, const ShaderPaths& files);

    const std::vector<Pair>& pairs() const { return shaderPairs; }
    // Index of the pair `path` belongs to, or -1.
    int pairOf(const std::string& path) const;

    // Builds pair `index` from its files again.
    Outcome reload(int index);

    // The files of the pairs whose last rebuild failed: the one that did not compile, or both
    // files of a pair that did not link.
    std::vector<std::string> failingFiles() const;
    // The FILE:LINE lines of the pair's last rebuild when it failed, else none.
    const std::vector<std::string>& failureDiagnostics(int pair) const;

    // Rebuilds from `newPath` from now on where `oldPath` was used; returns the pair, or -1 when
    // no pair used `oldPath`.
    int useFile(const std::string& oldPath, const std::string& newPath);

    // Whether the pair's two files compile and link, in the current context, with nothing
    // printed; a failure leaves its log in gl/ShaderError's last failure.
    static bool builds(const std::string& vertexPath, const std::string& fragmentPath);

    // Puts `program` in the show's place for pair `index`.
    static void install(Show& show, int index, ShaderProgram&& program);

private:

    Show& show;
    std::vector<Pair> shaderPairs;
    std::vector<std::vector<std::string>> failing;  // per pair
    std::vector<std::vector<std::string>> diagnostics;  // per pair
};
