/*
 * Keeps, for each shader pair of the show, its two file paths, the files that failed last and
 * their log lines. A reload compiles both files, links them and only then moves the program into
 * the show, so an error on the way leaves the running one untouched. Shader errors arrive as
 * thrown C strings, with the log read from lastShaderLog(). One index serves the pairs, both
 * failure lists and showShaderPairs, so their order must stay the same.
 */
#include "studio/ShaderReloader.h"

#include "show/ShowFiles.h"
#include "gl/ShaderError.h"
#include "studio/ShaderDiagnostics.h"
#include "gl/ShaderObject.h"
#include "gl/ShaderProgram.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// The result follows the order of showShaderPairs, which install() indexes with the same number;
// the paths themselves are looked up by the program's enum value.
std::vector<ShaderReloader::Pair> showPairs(const ShaderPaths& paths)
{
    std::vector<ShaderReloader::Pair> pairs;
    for (const ShaderPair& files : showShaderPairs) {
        const auto index = static_cast<std::size_t>(files.program);
        pairs.push_back({files.effect, paths.vertex[index], paths.fragment[index], files.makesLifeHistory});
    }
    return pairs;
}

// A file that cannot be opened gives an empty text, so its messages simply come without excerpts.
std::string fileText(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// Compiles one file of a pair; on failure `failure` says why, `lines` holds the log as FILE:LINE
// lines and the result is empty.
void compile(std::optional<ShaderObject>& shader, const std::string& path, GLenum stage, std::string& failure,
             std::vector<std::string>& lines)
{
    // When the constructor throws, emplace() leaves the optional empty, and that is how the
    // callers see the failure. `lines` is written only then, so on success it still holds what it
    // held before.
    try {
        shader.emplace(path, stage);
    } catch (const char* thrown) {
        failure = describeShaderError(thrown);
        lines = lastShaderLog().empty() ? std::vector<std::string>{path + ": " + failure}
                                        : fileLineDiagnostics(path, lastShaderLog(), fileText(path));
    }
}

}  // namespace

// The two failure lists take their size from shaderPairs, so that member must stay declared before
// them in the class.
ShaderReloader::ShaderReloader(Show& show, const ShaderPaths& files)
    : show(show),
      shaderPairs(showPairs(files)),
      failing(shaderPairs.size()),
      diagnostics(shaderPairs.size())
{
}

// Makes the shaders and the program as locals and drops them again; the show is not touched. Only
// thrown C strings count as a failed build, other exceptions pass through.
bool ShaderReloader::builds(const std::string& vertexPath, const std::string& fragmentPath)
{
    const QuietShaderLogs quiet;
    try {
        ShaderObject vertex(vertexPath, GL_VERTEX_SHADER);
        ShaderObject fragment(fragmentPath, GL_FRAGMENT_SHADER);
        std::vector<ShaderObject*> shaders{&vertex, &fragment};
        ShaderProgram program(shaders);
    } catch (const char*) {
        return false;
    }
    return true;
}

// A file used by several pairs gives the first of them.
int ShaderReloader::pairOf(const std::string& path) const
{
    for (std::size_t index = 0; index < shaderPairs.size(); ++index)
        if (shaderPairs[index].vertexPath == path || shaderPairs[index].fragmentPath == path)
            return static_cast<int>(index);
    return -1;
}

// Goes through vertex compile, fragment compile and link, and returns at the first stage that
// fails with the pair's failing files and log lines filled in. `index` must be a valid pair, as it
// is not checked; the -1 of pairOf() must not be passed on.
ShaderReloader::Outcome ShaderReloader::reload(int index)
{
    const auto slot = static_cast<std::size_t>(index);
    const Pair& pair = shaderPairs[slot];
    std::vector<std::string>& pairFailing = failing[slot];
    std::vector<std::string>& lines = diagnostics[slot];
    const std::string keeping = "; the " + std::string(pair.effect) + " program in use stays";
    const QuietShaderLogs quiet;

    std::string failure;
    std::optional<ShaderObject> vertex;
    std::optional<ShaderObject> fragment;
    compile(vertex, pair.vertexPath, GL_VERTEX_SHADER, failure, lines);
    if (!vertex) {
        // The fragment file is tried too: when both fail (a folder without the files), both are
        // named.
        pairFailing = {pair.vertexPath};
        // Kept apart from the vertex file's results: the summary goes on naming the vertex
        // failure, while the fragment's lines are appended to the log.
        std::string fragmentFailure;
        std::vector<std::string> fragmentLines;
        compile(fragment, pair.fragmentPath, GL_FRAGMENT_SHADER, fragmentFailure, fragmentLines);
        if (!fragment) {
            pairFailing.push_back(pair.fragmentPath);
            lines.insert(lines.end(), fragmentLines.begin(), fragmentLines.end());
        }
        return {false, failure + keeping, lines};
    }
    compile(fragment, pair.fragmentPath, GL_FRAGMENT_SHADER, failure, lines);
    if (!fragment) {
        pairFailing = {pair.fragmentPath};
        return {false, failure + keeping, lines};
    }
    try {
        std::vector<ShaderObject*> shaders{&*vertex, &*fragment};
        // The program is linked before install() is entered, so a link error throws while the show
        // still has its old program.
        install(show, index, ShaderProgram(shaders));
    } catch (const char* thrown) {
        pairFailing = {pair.vertexPath, pair.fragmentPath};
        // The linker's log names no file; both are shown with it.
        lines = fileLineDiagnostics(pair.fragmentPath, lastShaderLog());
        lines.insert(lines.begin(), pair.vertexPath + ": linked with " + pair.fragmentPath + ":");
        return {false, describeShaderError(thrown) + " for " + pair.vertexPath + " and " + pair.fragmentPath + keeping,
                lines};
    }
    // Clearing both lists takes the pair out of failingFiles() and failureDiagnostics() after an
    // earlier failure.
    pairFailing.clear();
    lines.clear();
    return {true,
            "rebuilt the " + std::string(pair.effect) + " program from " + pair.vertexPath + " and " + pair.fragmentPath,
            {}};
}

void ShaderReloader::install(Show& show, int index, ShaderProgram&& program)
{
    switch (showShaderPairs[static_cast<std::size_t>(index)].program) {
    case ShowProgram::Metaballs:
        show.metaballs.replaceProgram(std::move(program));
        break;
    case ShowProgram::Pixelizer:
        show.pixelizer.replaceProgram(std::move(program));
        break;
    case ShowProgram::Life:
        show.lifeSimulation.replaceLifeProgram(std::move(program));
        break;
    case ShowProgram::LifeShade:
        show.lifeSimulation.replaceShadeProgram(std::move(program));
        break;
    }
}

// The reference points into the pair's slot, which the next reload of that pair overwrites; copy
// the lines to keep them longer.
const std::vector<std::string>& ShaderReloader::failureDiagnostics(int pair) const
{
    static const std::vector<std::string> none;
    const auto slot = static_cast<std::size_t>(pair);
    return failing[slot].empty() ? none : diagnostics[slot];
}

// Changes the path only. Nothing is built, and failingFiles() may still name the old file until
// reload() runs for the returned pair.
int ShaderReloader::useFile(const std::string& oldPath, const std::string& newPath)
{
    const int index = pairOf(oldPath);
    if (index < 0)
        return -1;
    Pair& pair = shaderPairs[static_cast<std::size_t>(index)];
    (pair.vertexPath == oldPath ? pair.vertexPath : pair.fragmentPath) = newPath;
    return index;
}

std::vector<std::string> ShaderReloader::failingFiles() const
{
    std::vector<std::string> files;
    for (const std::vector<std::string>& pairFailing : failing)
        files.insert(files.end(), pairFailing.begin(), pairFailing.end());
    return files;
}
