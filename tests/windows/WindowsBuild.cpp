#include "WindowsBuild.h"

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

}  // namespace

fs::path windowsBuildFolder() { return fs::path(demoBinaryDir()) / "windows"; }

fs::path windowsZip() { return windowsBuildFolder() / ("morvanta-2015-" DEMO_VERSION "-win64.zip"); }

fs::path unpackWindowsZip(const fs::path& folder)
{
    runInDirectory(folder, "cmake -E tar xf " + quoted(windowsZip().string()));
    return folder / ("morvanta-2015-" DEMO_VERSION "-win64");
}

std::string windowsPath(const fs::path& path)
{
    std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

std::string wineCommand(const fs::path& program, const std::string& arguments, const std::string& environment,
                        bool messageBox)
{
    // Wine's messages (and ALSA's, without a sound card) are not the program's.
    return "WINEPREFIX=" + quoted((fs::path(demoBinaryDir()) / "wine-prefix").string()) +
           " env -u ALSOFT_DRIVERS WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml=;winealsa.drv=d' " +
           (messageBox ? "" : "MORVANTA_NO_MESSAGE_BOX=1 ") + environment + " wine " + quoted(program.string()) +
           " " + arguments;
}

std::string stopWine()
{
    // -k only asks the server to end: a program started while it still ends was seen to wait
    // forever on it, so -w waits until it has.
    const std::string prefix = "WINEPREFIX=" + quoted((fs::path(demoBinaryDir()) / "wine-prefix").string());
    return prefix + " wineserver -k 2>/dev/null; " + prefix + " wineserver -w 2>/dev/null";
}

// Now and then a program started right after the Wine server of the one before it ended never
// gets going: all its threads wait on the server, which waits for nothing (seen once in some
// tens of runs, with tulk-render.exe). Such a start is given up after `giveUpSeconds`, far beyond
// the run's own length (tulk-render.exe and demo-capture.exe take 5-15 s, the whole show 50-85 s),
// and made once more in a fresh server; a program that hangs of its own accord hangs the second
// time too. The limit is kept short where the run is, since every Windows test waits for it.
ProgramRun runUnderWine(const fs::path& directory, const fs::path& program, const std::string& arguments,
                        const std::string& environment, int giveUpSeconds)
{
    const std::string attempt = "timeout -k 5 " + std::to_string(giveUpSeconds) + " env " +
                                wineCommand(program, arguments, environment, false) +
                                "; status=$?; " + stopWine() + "; ";
    return runInDirectory(directory, "{ " + attempt + "if [ $status -eq 124 ]; then " + attempt + "fi; exit $status; }");
}

std::vector<std::string> importedDlls(const fs::path& binary)
{
    const ProgramRun run = runInDirectory(binary.parent_path(), "x86_64-w64-mingw32-objdump -p " + quoted(binary.string()));
    std::vector<std::string> dlls;
    std::istringstream lines(run.out);
    const std::string tag = "DLL Name: ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(tag);
        if (at != std::string::npos)
            dlls.push_back(line.substr(at + tag.size()));
    }
    return dlls;
}
