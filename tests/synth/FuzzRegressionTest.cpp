// Inputs that once broke the song reader or renderer, and the hand-made songs, run through
// the fuzz target's driver in the ordinary (and the sanitized) test build.
#include "../../fuzz/SongFuzzInput.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST(FuzzRegressions, EveryStoredInputRunsCleanly)
{
    const std::filesystem::path folder = std::filesystem::path(demoSourceDir()) / "fuzz" / "regressions";
    std::size_t inputs = 0;
    std::streambuf* savedOut = std::cout.rdbuf(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        fuzzOneSong(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    std::cout.rdbuf(savedOut);
    std::cout.clear();
    EXPECT_GE(inputs, 2u);
}
