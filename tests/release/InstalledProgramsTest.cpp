// Every program that the scripts, the tests, the build and the programs themselves call, and every
// library the build finds, must come from a package that scripts/install-deps.sh installs (or its
// dependencies, or the base system a minimal Debian has), or the README's commands fail on a fresh
// machine while passing on a developer's. The calls are found by their names: the words in a command's place (commandWords)
// in the scripts and CMake files, and in the string literals of the C++ and Python sources, that
// name a program on this machine. The package database says which package owns it.
#include "release/ReleasePackage.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Programs called by the programs named in the sources rather than by the sources themselves.
const std::map<std::string, std::vector<std::string>> calledInTurn = {
    // the build: its Makefiles, and CMake's own tools, called through CMake's variables
    {"cmake", {"make", "c++", "cc", "ar", "ld", "cpack", "ctest"}},
    {"cpack", {"file", "dpkg-shlibdeps", "dpkg", "strip"}},  // the Debian generator
    {"xvfb-run", {"Xvfb", "xauth", "mcookie"}},
};

// What each find_package of the build found, as a file beside the path the CMake cache holds: the
// package that owns the file is the one the build needs. Threads come with the C library, and the
// web page's build finds Python 3, a program the test of the programs covers.
struct FoundLibrary {
    const char* package;     // the name given to find_package
    const char* cacheEntry;  // the path CMake found
    const char* file;        // a file of the package at that path, or "" for the path itself
};
const std::vector<FoundLibrary> foundLibraries = {
    {"SFML", "SFML_DIR", "SFMLConfig.cmake"},
    {"GLEW", "GLEW_INCLUDE_DIR", "GL/glew.h"},
    {"OpenGL", "OPENGL_opengl_LIBRARY", ""},
    {"Eigen3", "Eigen3_DIR", "Eigen3Config.cmake"},
    {"OpenAL", "OPENAL_INCLUDE_DIR", "al.h"},
    {"X11", "X11_X11_INCLUDE_PATH", "X11/Xlib.h"},
    {"X11", "X11_Xfixes_INCLUDE_PATH", "X11/extensions/Xfixes.h"},  // the app tests link Xfixes
    {"benchmark", "benchmark_DIR", "benchmarkConfig.cmake"},
    {"GTest", "GTest_DIR", "GTestConfig.cmake"},
};
const std::set<std::string> notLibraries = {"Threads", "Python3"};

const std::vector<fs::path> programFolders = {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/games"};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Shell and CMake: everything but the comments.
std::string withoutHashComments(const std::string& text)
{
    static const std::regex comment(R"((^|\s)#.*)");
    std::string code;
    for (const std::string& line : lines(text))
        code += std::regex_replace(line, comment, "") + "\n";
    return code;
}

// C++ and Python: only the string literals, one to a line, where commands are written.
std::string stringLiterals(const std::string& text)
{
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)')re");
    std::string strings;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        strings += (*it)[1].str() + (*it)[2].str() + "\n";
    return strings;
}

bool isCode(const fs::path& file)
{
    const std::string extension = file.extension().string();
    return extension == ".cpp" || extension == ".h" || extension == ".py";
}

bool isScript(const fs::path& file)
{
    const std::string extension = file.extension().string();
    return extension == ".sh" || extension == ".cmake" || file.filename() == "CMakeLists.txt" || file.filename() == "run";
}

void addMatches(const std::regex& pattern, const std::string& text, std::vector<std::string>& words)
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        words.push_back((*it)[1].str());
}

// The words in the places of a command. In a script: at the start of a line, after a shell
// operator or a keyword that runs a command, after environment settings; and the compiler named
// by CXX= or CC=. A program only looked for (`command -v NAME`, as for ccache) is used where it
// is installed and is not required. In the string literals of C++ and
// Python, where messages are written too, a word at the start counts only with arguments after it
// ("ffmpeg -i", "tar '...'"); and a word alone counts as the first of a list of arguments
// ("Xvfb", "-displayfd").
std::vector<std::string> commandWords(const fs::path& file)
{
    const std::string name = R"(([A-Za-z][A-Za-z0-9_.+-]*[A-Za-z0-9+]))";
    const std::string settings = R"(\s*(?:[A-Z_]+=\S*\s+)*)";
    static const std::regex afterOperator(
        R"((?:[|;&`(]|\$\(|\b(?:then|do|else|exec|sudo|if|while|COMMAND)\s|\bC(?:XX)?=))" + settings +
        name + R"((?=\s|$|'|"|\)))");
    static const std::regex lineStart("^" + settings + name + R"((?=\s|$))", std::regex::multiline);
    static const std::regex literalStart("^" + settings + name + R"((?=\s+[-'"$]))", std::regex::multiline);
    static const std::regex firstOfList(R"re(["']([A-Za-z][A-Za-z0-9_.+-]*[A-Za-z0-9+])["']\s*,\s*["']-)re");
    std::vector<std::string> words;
    if (isScript(file)) {
        const std::string code = withoutHashComments(readFile(file));
        addMatches(afterOperator, code, words);
        addMatches(lineStart, code, words);
    } else if (isCode(file)) {
        const std::string text = readFile(file);
        const std::string literals = stringLiterals(text);
        addMatches(afterOperator, literals, words);
        addMatches(literalStart, literals, words);
        addMatches(firstOfList, text, words);
    }
    return words;
}

// Source file (relative) for each word in a command's place.
std::map<std::string, std::string> wordsInSources()
{
    const fs::path source = demoSourceDir();
    std::vector<fs::path> files = {source / "CMakeLists.txt"};
    for (const char* folder : {"scripts", ".ci", "tests", "src", "tools", "bench", "fuzz", "packaging"})
        if (fs::is_directory(source / folder))
            for (const auto& entry : fs::recursive_directory_iterator(source / folder))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
    std::map<std::string, std::string> words;
    for (const fs::path& file : files)
        for (const std::string& word : commandWords(file))
            words.emplace(word, fs::relative(file, source).string());
    return words;
}

fs::path programPath(const std::string& name)
{
    for (const fs::path& folder : programFolders) {
        std::error_code error;
        const fs::path path = folder / name;
        if (fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// The paths under which the package database may know a program: through links (alternatives)
// and either side of the merged /usr.
std::vector<fs::path> knownPaths(const fs::path& program)
{
    std::error_code error;
    std::vector<fs::path> paths = {program, fs::canonical(program, error)};
    for (const fs::path& path : std::vector<fs::path>(paths)) {
        const std::string text = path.string();
        paths.push_back(text.rfind("/usr/", 0) == 0 ? fs::path(text.substr(4)) : fs::path("/usr" + text));
    }
    return paths;
}

// The owning package of each path the package database knows, asked in one go.
std::map<std::string, std::string> owningPackages(const std::set<std::string>& paths)
{
    std::string arguments;
    for (const std::string& path : paths)
        arguments += " '" + path + "'";
    const ProgramRun query = runInDirectory("/", "dpkg-query -S" + arguments);
    std::map<std::string, std::string> owners;
    for (const std::string& line : lines(query.out)) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos || line.rfind("diversion by", 0) == 0)
            continue;
        owners[line.substr(colon + 2)] = line.substr(0, line.find_first_of(",:"));
    }
    return owners;
}

// The package that owns each file, asked by all the paths the database may know it under, in one
// go; empty for a file that no package owns.
std::map<std::string, std::string> packagesOwning(const std::set<std::string>& files)
{
    std::set<std::string> paths;
    for (const std::string& file : files)
        for (const fs::path& path : knownPaths(file))
            paths.insert(path.string());
    const std::map<std::string, std::string> owners = owningPackages(paths);
    std::map<std::string, std::string> packages;
    for (const std::string& file : files) {
        std::string& package = packages[file];
        for (const fs::path& path : knownPaths(file))
            if (package.empty() && owners.count(path.string()))
                package = owners.at(path.string());
    }
    return packages;
}

std::set<std::string> listedPackages()
{
    static const std::regex array(R"((\w+)_packages=\(([^)]*)\))");
    static const std::regex name(R"([a-z0-9][a-z0-9+.-]+)");
    const std::string script = withoutHashComments(readFile(fs::path(demoSourceDir()) / "scripts/install-deps.sh"));
    std::set<std::string> packages;
    for (std::sregex_iterator it(script.begin(), script.end(), array), end; it != end; ++it) {
        const std::string list = (*it)[2].str();
        for (std::sregex_iterator p(list.begin(), list.end(), name); p != end; ++p)
            packages.insert(p->str());
    }
    return packages;
}

std::set<std::string> outputWords(const std::string& text)
{
    std::set<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.insert(word);
    return words;
}

// What a minimal Debian has before anything is installed, and what installing the lists brings:
// the listed packages and everything they depend on.
std::set<std::string> availablePackages(const std::set<std::string>& listed)
{
    const ProgramRun base = runInDirectory(
        "/", "dpkg-query -W -f '${Package} ${Essential} ${Priority}\\n' | awk '$2 == \"yes\" || $3 == \"required\" "
             "{ print $1 }'");
    std::set<std::string> packages = outputWords(base.out);
    std::string names;
    for (const std::string& package : listed)
        names += " " + package;
    const ProgramRun closure = runInDirectory(
        "/", "apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces "
             "--no-enhances" + names + " | grep -v '^ '");
    const std::set<std::string> dependencies = outputWords(closure.out);
    packages.insert(dependencies.begin(), dependencies.end());
    return packages;
}

TEST(InstalledProgramsTest, EveryProgramCalledComesFromAPackageThatInstallDepsInstalls)
{
    const std::set<std::string> listed = listedPackages();
    ASSERT_TRUE(listed.count("cmake") && listed.count("xvfb")) << "no package lists read from install-deps.sh";
    const std::set<std::string> available = availablePackages(listed);

    std::map<std::string, std::string> programs;  // program -> where it is called
    for (const auto& [word, file] : wordsInSources())
        if (!programPath(word).empty())
            programs.emplace(word, file);
    for (bool added = true; added;) {
        added = false;
        for (const auto& [caller, called] : calledInTurn)
            if (programs.count(caller))
                for (const std::string& program : called)
                    added |= programs.emplace(program, "by " + caller).second;
    }
    for (const char* program : {"cpack", "xvfb-run", "ffmpeg", "file", "dpkg-shlibdeps", "glslangValidator", "lintian"})
        EXPECT_TRUE(programs.count(program)) << program << " was not found among the programs called";

    std::set<std::string> files;
    for (const auto& [program, calledIn] : programs)
        files.insert(programPath(program).string());
    const std::map<std::string, std::string> packages = packagesOwning(files);

    for (const auto& [program, calledIn] : programs) {
        const std::string& package = packages.at(programPath(program).string());
        EXPECT_FALSE(package.empty()) << program << " (called in " << calledIn << ") belongs to no package";
        EXPECT_TRUE(package.empty() || available.count(package))
            << program << " (called in " << calledIn << ") comes from the package " << package
            << ", which scripts/install-deps.sh does not install";
    }
}

// The value of a path entry in the build's CMake cache, empty when it has none.
std::string cachedPath(const std::string& cache, const std::string& entry)
{
    for (const std::string& line : lines(cache))
        if (line.rfind(entry + ":", 0) == 0 && line.find('=') != std::string::npos)
            return line.substr(line.find('=') + 1);
    return "";
}

// The project's own CMake files: not those of build folders, hidden folders or the web tests' Node
// modules.
std::vector<fs::path> projectCMakeFiles(const fs::path& source)
{
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == "node_modules" || name[0] == '.'))
            it.disable_recursion_pending();
        else if (name == "CMakeLists.txt")
            files.push_back(it->path());
    }
    return files;
}

TEST(InstalledProgramsTest, EveryLibraryTheBuildFindsComesFromAPackageThatInstallDepsInstalls)
{
    // Every find_package of the CMake files has its line in foundLibraries.
    static const std::regex findPackage(R"(find_package\((\w+))");
    const fs::path source = demoSourceDir();
    for (const fs::path& file : projectCMakeFiles(source)) {
        const std::string text = withoutHashComments(readFile(file));
        for (std::sregex_iterator found(text.begin(), text.end(), findPackage), end; found != end; ++found) {
            const std::string package = (*found)[1].str();
            const bool known = notLibraries.count(package) ||
                std::any_of(foundLibraries.begin(), foundLibraries.end(),
                            [&](const FoundLibrary& library) { return library.package == package; });
            EXPECT_TRUE(known) << "find_package(" << package << ") in " << fs::relative(file, source).string()
                               << " has no line in foundLibraries";
        }
    }

    const std::string cache = readFile(fs::path(demoBinaryDir()) / "CMakeCache.txt");
    ASSERT_FALSE(cache.empty()) << "the build has no CMakeCache.txt";
    std::map<std::string, const FoundLibrary*> files;
    for (const FoundLibrary& library : foundLibraries) {
        const std::string path = cachedPath(cache, library.cacheEntry);
        if (path.empty() && std::string(library.package) == "benchmark")
            continue;  // configured without the benchmarks
        ASSERT_FALSE(path.empty()) << library.cacheEntry << " is not in the CMake cache";
        const fs::path file = *library.file ? fs::path(path) / library.file : fs::path(path);
        ASSERT_TRUE(fs::exists(file)) << file << " (of " << library.package << ") does not exist";
        files[fs::canonical(file).string()] = &library;
    }
    std::set<std::string> found;
    for (const auto& [file, library] : files)
        found.insert(file);
    const std::map<std::string, std::string> packages = packagesOwning(found);
    const std::set<std::string> available = availablePackages(listedPackages());
    for (const auto& [file, library] : files) {
        const std::string& package = packages.at(file);
        EXPECT_FALSE(package.empty()) << file << " (" << library->package << ") belongs to no package";
        EXPECT_TRUE(package.empty() || available.count(package))
            << library->package << " was found in " << file << " of the package " << package
            << ", which scripts/install-deps.sh does not install";
    }
}

}  // namespace
