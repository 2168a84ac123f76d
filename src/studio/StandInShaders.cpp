#include "studio/StandInShaders.h"

#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "studio/ShaderReloader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

const ShaderSource standInVertex{R"(#version 330 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position.xy, 0.0, 1.0); }
)",
                                 "the stand-in vertex shader"};

const ShaderSource standInFragment{R"(#version 330 core
out vec4 color;
void main() { color = vec4(0.18, 0.0, 0.0, 1.0); }
)",
                                   "the stand-in fragment shader"};

// A file in memory only, holding `text`, for the show's constructor, which reads files: used
// when no pair of the show's own files builds to take the stand-ins' place until they replace it.
class MemoryFile {
public:
    MemoryFile(const char* name, const char* text) : descriptor(memfd_create(name, MFD_CLOEXEC))
    {
        const std::string bytes = text;
        if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot hold the stand-in shaders in memory");
    }
    ~MemoryFile()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor); }

private:
    int descriptor;
};

}  // namespace

std::unique_ptr<Show> StandInShaders::buildShow(const ShaderPaths& files)
{
    // The logs of the files that fail are reported with their rebuild, as FILE:LINE lines.
    const QuietShaderLogs quiet;
    try {
        return std::make_unique<Show>(files);
    } catch (const char*) {
        std::optional<std::size_t> building;
        for (std::size_t pair = 0; pair < files.vertex.size(); ++pair) {
            if (!ShaderReloader::builds(files.vertex[pair], files.fragment[pair]))
                replaced.push_back(static_cast<int>(pair));
            else if (!building)
                building = pair;
        }
        if (replaced.empty())
            throw;
        // The show's constructor builds every pair from files: a pair that builds stands in
        // until the stand-ins are put in its place.
        std::optional<MemoryFile> vertexFile;
        std::optional<MemoryFile> fragmentFile;
        if (!building) {
            vertexFile.emplace("VS_StandIn.glsl", standInVertex.text);
            fragmentFile.emplace("FS_StandIn.glsl", standInFragment.text);
        }
        ShaderPaths standing = files;
        for (int pair : replaced) {
            const auto slot = static_cast<std::size_t>(pair);
            standing.vertex[slot] = building ? files.vertex[*building] : vertexFile->path();
            standing.fragment[slot] = building ? files.fragment[*building] : fragmentFile->path();
        }
        std::unique_ptr<Show> show = std::make_unique<Show>(standing);
        for (int pair : replaced)
            ShaderReloader::install(*show, pair, ShaderProgram(standInVertex, standInFragment));
        return show;
    }
}
