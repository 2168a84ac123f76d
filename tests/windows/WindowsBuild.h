#pragma once

#include "support/ProgramRun.h"

#include <filesystem>
#include <string>
#include <vector>

// The Windows build that the test WindowsZip.Make made with scripts/build-windows.sh (in
// build/windows), and running its programs under Wine in the prefix that test made
// (build/wine-prefix): the Windows tests hold the lock on it one at a time, each on an X server of its
// own.

std::filesystem::path windowsBuildFolder();
std::filesystem::path windowsZip();

// The zip unpacked into `folder`; returns the folder it holds (morvanta-2015-VERSION-win64).
std::filesystem::path unpackWindowsZip(const std::filesystem::path& folder);

// `path` as a Windows program under Wine sees it (Z: is the Unix root).
std::string windowsPath(const std::filesystem::path& path);

// The shell command that runs `program` (a .exe) under Wine with `environment` ("NAME=value"
// words) added; without `messageBox` the demo's message box is turned off.
std::string wineCommand(const std::filesystem::path& program, const std::string& arguments,
                        const std::string& environment, bool messageBox);
// The shell command that stops Wine's server and waits until it has ended, so that the next
// run starts clean.
std::string stopWine();

// Runs `program` (a .exe) with `arguments` under Wine from `directory`, with `environment`
// ("NAME=value" words) added; the demo's message box is turned off. Wine's own server is
// stopped afterwards, so the next run starts clean. A start that has not ended after
// `giveUpSeconds` is taken for one that never got going and made once more (WindowsBuild.cpp):
// the default suits the tools and a start that fails; the whole show needs longer.
ProgramRun runUnderWine(const std::filesystem::path& directory, const std::filesystem::path& program,
                        const std::string& arguments, const std::string& environment = "", int giveUpSeconds = 60);

// The DLLs a Windows program or DLL imports, as x86_64-w64-mingw32-objdump -p names them.
std::vector<std::string> importedDlls(const std::filesystem::path& binary);
