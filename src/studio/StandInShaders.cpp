#include "studio/StandInShaders.h"

#include "gl/ShaderError.h"
#include "studio/ShaderReloader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* standInVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position.xy, 0.0, 1.0); }
)";

const char* standInFragment = R"(#version 330 core
out vec4 color;
void main() { color = vec4(0.18, 0.0, 0.0, 1.0); }
)";

}  // namespace

StandInShaders::~StandInShaders()
{
    if (folder.empty())
        return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::unique_ptr<Show> StandInShaders::buildShow(const ShowShaderFiles& files)
{
    // The logs of the files that fail are reported with their rebuild, as FILE:LINE lines.
    printShaderLogs(false);
    try {
        std::unique_ptr<Show> show = std::make_unique<Show>(files);
        printShaderLogs(true);
        return show;
    } catch (const char*) {
        printShaderLogs(true);
        ShowShaderFiles standing = files;
        for (std::size_t pair = 0; pair < standing.vertex.size(); ++pair) {
            if (ShaderReloader::builds(standing.vertex[pair], standing.fragment[pair]))
                continue;
            if (folder.empty())
                writeFiles();
            standing.vertex[pair] = vertexPath;
            standing.fragment[pair] = fragmentPath;
            replaced.push_back(static_cast<int>(pair));
        }
        if (replaced.empty())
            throw;
        return std::make_unique<Show>(standing);
    }
}

void StandInShaders::writeFiles()
{
    std::string pattern = (fs::temp_directory_path() / "demo-studio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for stand-in shaders in " + fs::temp_directory_path().string());
    folder = pattern;
    vertexPath = (fs::path(folder) / "VS_StandIn.glsl").string();
    fragmentPath = (fs::path(folder) / "FS_StandIn.glsl").string();
    std::ofstream(vertexPath) << standInVertex;
    std::ofstream(fragmentPath) << standInFragment;
}
