// GLSL that two shader files share lives once, in src/shared-glsl/, and is written into each
// file between marked lines by tools/write_shader_blocks.py. These tests keep the copies from
// drifting apart from their source.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir{demoSourceDir()};

ProgramRun writeBlocks(const fs::path& shaders, const std::string& options)
{
    return runInDirectory(sourceDir, "python3 tools/write_shader_blocks.py " + options + " --shaders '" +
                                         shaders.string() + "'");
}

TEST(ShaderBlocks, EveryShaderFileHoldsItsSharedBlocksAsTheyAreWritten)
{
    const ProgramRun run = writeBlocks(sourceDir / "src", "--check");
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
}

// A block edited by hand in one shader file is found by the check and written back by the script.
TEST(ShaderBlocks, ACopyEditedByHandIsFoundAndWrittenBack)
{
    TempDirectory copy;
    fs::copy(sourceDir / "src", copy.path, fs::copy_options::recursive);
    const fs::path edited = copy.path / "FS_Pixelizer.glsl";
    const std::string original = readFile(edited);
    const std::string line = "abs(up + 0.02) * 4.5";
    const std::size_t at = original.find(line);
    ASSERT_NE(at, std::string::npos) << "the sky's horizon band is no longer in FS_Pixelizer.glsl";
    std::string spoilt = original;
    spoilt.replace(at, line.size(), "abs(up + 0.20) * 4.5");
    std::ofstream(edited, std::ios::binary) << spoilt;

    const ProgramRun check = writeBlocks(copy.path, "--check");
    EXPECT_EQ(check.exitStatus, 1);
    EXPECT_NE(check.out.find("FS_Pixelizer.glsl"), std::string::npos) << check.out;
    EXPECT_EQ(readFile(edited), spoilt) << "--check wrote the file";

    const ProgramRun write = writeBlocks(copy.path, "");
    EXPECT_EQ(write.exitStatus, 0) << write.err;
    EXPECT_EQ(readFile(edited), original);
}

}  // namespace
