// Every shader file of the demo goes through the Khronos reference front end (glslangValidator
// from glslang-tools): once as written, and once with its version line raised to "#version 450
// core", which catches names that later versions reserve ("sample", "buffer", "patch", ...).
// Drivers differ in what they let pass; a name that some vendor's compiler rejects stops the
// demo at start-up on that vendor's machines.
#include "support/BuildPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string raisedVersion = "#version 450 core";

bool referenceCompilerInstalled()
{
    return runInDirectory("/", "command -v glslangValidator").exitStatus == 0;
}

// "vert" for VS_*.glsl, "frag" for FS_*.glsl, empty for a name that tells no stage.
std::string stageOf(const fs::path& file)
{
    const std::string name = file.filename().string();
    if (name.rfind("VS_", 0) == 0)
        return "vert";
    if (name.rfind("FS_", 0) == 0)
        return "frag";
    return "";
}

// The source with its "#version" line replaced; the line count stays, so the compiler's line
// numbers still point into the file as written.
std::string withVersionLine(const std::string& source, const std::string& versionLine)
{
    std::istringstream lines(source);
    std::string result;
    bool replaced = false;
    for (std::string line; std::getline(lines, line);) {
        if (!replaced && line.rfind("#version", 0) == 0) {
            line = versionLine;
            replaced = true;
        }
        result += line + "\n";
    }
    return replaced ? result : versionLine + "\n" + result;
}

// The reference compiler's errors for `source`, each as "NAME:LINE: message" (its own lines
// read "ERROR: 0:LINE: message"). Any other failure is returned as the compiler's whole output.
std::vector<std::string> referenceCompilerErrors(const std::string& source, const std::string& stage,
                                                 const std::string& shownName)
{
    TempDirectory scratch;
    const fs::path copy = scratch.path / "shader.glsl";
    std::ofstream(copy, std::ios::binary) << source;
    const ProgramRun run = runInDirectory(scratch.path, "glslangValidator -S " + stage + " shader.glsl");
    std::vector<std::string> errors;
    std::istringstream output(run.out + run.err);
    for (std::string line; std::getline(output, line);) {
        const std::string located = "ERROR: 0:";
        if (line.rfind(located, 0) == 0)
            errors.push_back(shownName + ":" + line.substr(located.size()));
    }
    if (run.exitStatus != 0 && errors.empty())
        errors.push_back(shownName + ": glslangValidator failed (exit status " + std::to_string(run.exitStatus) +
                         "):\n" + run.out + run.err);
    return errors;
}

std::string listed(const std::vector<std::string>& errors)
{
    std::string text;
    for (const std::string& error : errors)
        text += "  " + error + "\n";
    return text;
}

class ShaderReferenceCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(referenceCompilerInstalled())
            << "glslangValidator is missing: install glslang-tools (scripts/install-deps.sh does)";
    }
};

TEST_F(ShaderReferenceCheck, EveryShaderFileCompilesAsWrittenAndUnderVersion450)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "src"))
        if (entry.path().extension() == ".glsl")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);

    for (const fs::path& file : files) {
        const std::string shownName = "src/" + file.filename().string();
        const std::string stage = stageOf(file);
        ASSERT_NE(stage, "") << shownName << ": the name must start with VS_ or FS_ to tell its stage";
        const std::string source = readFile(file);
        const std::vector<std::string> asWritten = referenceCompilerErrors(source, stage, shownName);
        if (!asWritten.empty())
            ADD_FAILURE() << "the reference compiler rejects " << shownName << " as written:\n" << listed(asWritten);
        const std::vector<std::string> raised =
            referenceCompilerErrors(withVersionLine(source, raisedVersion), stage, shownName);
        if (!raised.empty())
            ADD_FAILURE() << "the reference compiler rejects " << shownName << " with its version line raised to \""
                          << raisedVersion << "\":\n" << listed(raised);
    }
}

// The check itself: names that only later versions reserve pass as written and are caught,
// with their file and line, once the version is raised.
TEST_F(ShaderReferenceCheck, NamesReservedByLaterVersionsAreCaughtAtTheirLine)
{
    for (const char* name : {"sample", "buffer", "patch", "subroutine"}) {
        const std::string source = std::string("#version 330 core\nout vec4 colour;\nvoid main()\n{\n    float ") + name +
                                   " = 1.0;\n    colour = vec4(" + name + ");\n}\n";
        EXPECT_TRUE(referenceCompilerErrors(source, "frag", "FS_Probe.glsl").empty()) << name;
        const std::vector<std::string> raised =
            referenceCompilerErrors(withVersionLine(source, raisedVersion), "frag", "FS_Probe.glsl");
        ASSERT_FALSE(raised.empty()) << name;
        EXPECT_EQ(raised.front().rfind("FS_Probe.glsl:5:", 0), 0u) << name << ": " << raised.front();
    }
}

}  // namespace
