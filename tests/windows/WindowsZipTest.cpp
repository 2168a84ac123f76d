// The Windows zip as a user gets it: what it holds, how big it is, and that its two binaries
// need nothing beyond each other and Windows' own DLLs.
#include "WindowsBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Windows ignores case in DLL names and import tables spell them variously, so names are compared
// in lower case: KERNEL32.dll becomes kernel32.dll. The lambda takes unsigned char because
// std::tolower is undefined for negative values other than EOF.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Part of every Windows since 7 (and of Wine).
const std::set<std::string> windowsOwnDlls = {
    "kernel32.dll", "user32.dll", "gdi32.dll",  "opengl32.dll", "winmm.dll", "msvcrt.dll",
    "advapi32.dll", "ole32.dll",  "shell32.dll", "shlwapi.dll", "version.dll", "setupapi.dll",
    "avrt.dll",     "oleaut32.dll", "uuid.dll",  "ksuser.dll"};

}  // namespace

TEST(WindowsZip, HoldsTheDemoItsDllTheDataFilesTheReadmeAndTheLicences)
{
    const fs::path zip = windowsZip();
    // Stops here when the zip is missing, since fs::file_size below would throw.
    ASSERT_TRUE(fs::exists(zip)) << zip;
    // At most 8 MiB, 8388608 bytes.
    EXPECT_LE(fs::file_size(zip), 8u * 1024 * 1024);

    TempDirectory scratch;
    const fs::path folder = unpackWindowsZip(scratch.path);
    // Paths are taken relative to the scratch folder rather than to the zip's own folder, so a
    // file packed outside that folder shows up as an unexpected one. Only regular files are
    // listed; an empty folder goes unnoticed.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path))
        if (entry.is_regular_file())
            files.insert(entry.path().lexically_relative(scratch.path).generic_string());
    const std::string top = folder.filename().string() + "/";
    std::set<std::string> expected = {"morvanta-2015.exe", "OpenAL32.dll", "README.txt",
                                      "res/korvane.sng", "res/korvane.pat"};
    // The shader files of the tree, as the Linux build copies them.
    for (const auto& entry : fs::directory_iterator(fs::path(demoSourceDir()) / "src"))
        if (entry.path().extension() == ".glsl")
            expected.insert("src/" + entry.path().filename().string());
    for (const char* licence :
         {"SFML/license.md", "GLEW/LICENSE.txt", "OpenAL-Soft/COPYING", "OpenAL-Soft/LICENSE-pffft",
          "OpenAL-Soft/LICENSE-fmt", "FLAC/COPYING.Xiph", "Ogg/COPYING", "Vorbis/COPYING",
          "MinGW-w64/copyright", "Eigen/copyright"})
        expected.insert(std::string("licenses/") + licence);
    std::set<std::string> expectedPaths;
    for (const std::string& file : expected)
        expectedPaths.insert(top + file);
    // Equality works both ways: a missing file fails the test and so does an extra one. A file
    // newly shipped in the zip has to be added to the expected names above, except a .glsl file
    // directly in src, which is picked up from the tree.
    EXPECT_EQ(files, expectedPaths);

    // Windows' own editor shows a README with LF line ends as one line on older versions.
    const std::string readme = readFile(folder / "README.txt");
    EXPECT_NE(readme.find("morvanta-2015.exe"), std::string::npos);
    EXPECT_NE(readme.find("\r\n"), std::string::npos);
    // Fails on an @ anywhere in the text, so the README cannot hold one for another purpose
    // either.
    EXPECT_EQ(readme.find("@"), std::string::npos) << "an unreplaced variable";
}

TEST(WindowsZip, TheDemoAndItsDllNeedOnlyEachOtherAndWindowsOwnDlls)
{
    TempDirectory scratch;
    const fs::path folder = unpackWindowsZip(scratch.path);
    // Each binary with whether it must import OpenAL32.dll: the demo has to, and the DLL must not
    // name itself.
    const struct {
        const char* binary;
        bool importsOpenAl;
    } binaries[] = {{"morvanta-2015.exe", true}, {"OpenAL32.dll", false}};
    for (const auto& [binary, importsOpenAl] : binaries) {
        SCOPED_TRACE(binary);
        const std::vector<std::string> dlls = importedDlls(folder / binary);
        // Without this an empty list would pass for OpenAL32.dll: the loop would check nothing,
        // and openAl would stay false as expected.
        ASSERT_FALSE(dlls.empty()) << "objdump found no imports";
        std::string listed;
        bool openAl = false;
        for (const std::string& dll : dlls) {
            listed += dll + " ";
            // OpenAL32.dll is noted apart from Windows' own DLLs, so that the check after the loop
            // can demand it of the demo and refuse it in the DLL.
            if (lowerCase(dll) == "openal32.dll")
                openAl = true;
            else
                EXPECT_TRUE(windowsOwnDlls.count(lowerCase(dll))) << dll << " is not one of Windows' own DLLs";
        }
        EXPECT_EQ(openAl, importsOpenAl) << listed;
        std::cout << binary << " imports " << listed << std::endl;
    }
}
