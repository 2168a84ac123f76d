#include "studio/ShaderReloader.h"

#include "app/ShowFiles.h"
#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "gl/ShaderProgram.h"

#include <optional>
#include <utility>

namespace {

std::vector<ShaderReloader::Pair> showPairs()
{
    std::vector<ShaderReloader::Pair> pairs;
    for (const ShaderFiles& files : showShaderFiles) {
        std::string vertexPath = vertexShaderPath(files.program);
        pairs.push_back({files.effect, std::move(vertexPath), fragmentShaderPath(files.program), files.makesLifeHistory});
    }
    return pairs;
}

// Compiles one file of a pair; on failure `failure` says why and the result is empty.
void compile(std::optional<ShaderObject>& shader, const std::string& path, GLenum stage, std::string& failure)
{
    try {
        shader.emplace(path, stage);
    } catch (const char* thrown) {
        failure = describeShaderError(thrown);
    }
}

}  // namespace

ShaderReloader::ShaderReloader(Show& show)
    : show(show),
      shaderPairs(showPairs()),
      failing(shaderPairs.size())
{
}

int ShaderReloader::pairOf(const std::string& path) const
{
    for (std::size_t index = 0; index < shaderPairs.size(); ++index)
        if (shaderPairs[index].vertexPath == path || shaderPairs[index].fragmentPath == path)
            return static_cast<int>(index);
    return -1;
}

ShaderReloader::Outcome ShaderReloader::reload(int index)
{
    const Pair& pair = shaderPairs[static_cast<std::size_t>(index)];
    std::vector<std::string>& pairFailing = failing[static_cast<std::size_t>(index)];
    const std::string keeping = "; the " + std::string(pair.effect) + " program in use stays";

    std::string failure;
    std::optional<ShaderObject> vertex;
    std::optional<ShaderObject> fragment;
    compile(vertex, pair.vertexPath, GL_VERTEX_SHADER, failure);
    if (!vertex) {
        pairFailing = {pair.vertexPath};
        return {false, failure + keeping};
    }
    compile(fragment, pair.fragmentPath, GL_FRAGMENT_SHADER, failure);
    if (!fragment) {
        pairFailing = {pair.fragmentPath};
        return {false, failure + keeping};
    }
    try {
        std::vector<ShaderObject*> shaders{&*vertex, &*fragment};
        install(index, ShaderProgram(shaders));
    } catch (const char* thrown) {
        pairFailing = {pair.vertexPath, pair.fragmentPath};
        return {false, describeShaderError(thrown) + " for " + pair.vertexPath + " and " + pair.fragmentPath + keeping};
    }
    pairFailing.clear();
    return {true, "rebuilt the " + std::string(pair.effect) + " program from " + pair.vertexPath + " and " +
                      pair.fragmentPath};
}

void ShaderReloader::install(int index, ShaderProgram&& program)
{
    switch (showShaderFiles[static_cast<std::size_t>(index)].program) {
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

std::vector<std::string> ShaderReloader::failingFiles() const
{
    std::vector<std::string> files;
    for (const std::vector<std::string>& pairFailing : failing)
        files.insert(files.end(), pairFailing.begin(), pairFailing.end());
    return files;
}
