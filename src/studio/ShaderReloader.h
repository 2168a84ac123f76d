#pragma once

#include "app/Show.h"

#include <string>
#include <vector>

// Rebuilds the show's shader programs from their files while it runs. Each program is built from
// a vertex and a fragment file exactly as at start-up (a failure writes the compiler's or
// linker's log to standard error, as the demo does); a program that builds replaces the one in
// use, one that does not leaves the last good one in place.
class ShaderReloader {
public:
    // The show's pairs (showShaderFiles), in its order, at the paths the show found them (the
    // working folder, else beside the program).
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
    };

    explicit ShaderReloader(Show& show);

    const std::vector<Pair>& pairs() const { return shaderPairs; }
    // Index of the pair `path` belongs to, or -1.
    int pairOf(const std::string& path) const;

    // Builds pair `index` from its files again.
    Outcome reload(int index);

    // The files of the pairs whose last rebuild failed: the one that did not compile, or both
    // files of a pair that did not link.
    std::vector<std::string> failingFiles() const;

private:
    void install(int index, ShaderProgram&& program);

    Show& show;
    std::vector<Pair> shaderPairs;
    std::vector<std::vector<std::string>> failing;  // per pair
};
