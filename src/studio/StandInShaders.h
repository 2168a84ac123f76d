#pragma once

#include "show/Show.h"

#include <memory>
#include <vector>

// Lets the studio start when some of the show's shader files do not build, so that they can be
// fixed while it runs: each pair that does not build is replaced by a plain pair built from text
// held here (a dark red picture). The files themselves are left alone and the studio rebuilds
// from them as usual.
class StandInShaders {
public:
    // Builds the show from `files`; when that fails on a shader, builds it again with stand-ins
    // for the pairs that do not build (numbered as ShowProgram).
    // Other failures are thrown on.
    std::unique_ptr<Show> buildShow(const ShaderPaths& files);

    // The pairs that started with a stand-in.
    const std::vector<int>& replacedPairs() const { return replaced; }

private:
    std::vector<int> replaced;
};
