#pragma once

#include "show/Show.h"

#include <memory>
#include <string>
#include <vector>

// Lets the studio start when some of the show's shader files do not build, so that they can be
// fixed while it runs: each pair that does not build is replaced by a plain pair (a dark red
// picture), written to a private temporary folder that goes with this object. The files
// themselves are left alone and the studio rebuilds from them as usual.
class StandInShaders {
public:
    StandInShaders() = default;
    ~StandInShaders();
    StandInShaders(const StandInShaders&) = delete;
    StandInShaders& operator=(const StandInShaders&) = delete;

    // Builds the show from `files`; when that fails on a shader, builds it again with stand-ins
    // for the pairs that do not build (numbered as ShowProgram).
    // Other failures are thrown on.
    std::unique_ptr<Show> buildShow(const ShowShaderFiles& files);

    // The pairs that started with a stand-in.
    const std::vector<int>& replacedPairs() const { return replaced; }

private:
    void writeFiles();

    std::string folder;
    std::string vertexPath;
    std::string fragmentPath;
    std::vector<int> replaced;
};
