#include "gl/ShaderObject.h"

#include "gl/InfoLog.h"
#include "gl/ShaderError.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace {

// The file's bytes exactly as stored, plus a terminating zero. Returns false when the file
// cannot be opened as a regular file: a directory opens too, but has no size to read.
bool readShaderFile(const std::string& path, std::vector<char>& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    struct stat status {};
    long size = -1;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    text.assign(static_cast<size_t>(size) + 1, '\0');
    const size_t read = std::fread(text.data(), 1, static_cast<size_t>(size), file);
    std::fclose(file);
    text[read] = '\0';
    return true;
}

}  // namespace

ShaderObject::ShaderObject(const std::string& path, GLenum stage)
{
    std::vector<char> source;
    if (!readShaderFile(path, source))
        throwShaderError(ShaderFailure::CannotOpenFile, "Cannot open shader object file", path);
    compile(source.data(), stage, path);
}

ShaderObject::ShaderObject(const ShaderSource& source, GLenum stage)
{
    compile(source.text, stage, source.name);
}

void ShaderObject::compile(const char* text, GLenum stage, const std::string& origin)
{
    name = glCreateShader(stage);
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint compiled = GL_FALSE;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return;

    const std::vector<char> log = shaderInfoLog(name);
    printShaderLog(log.data());
    // The constructor does not complete, so the destructor will not release the shader.
    glDeleteShader(name);
    name = 0;
    throwShaderError(ShaderFailure::Compile, log.data(), origin);
}

ShaderObject::~ShaderObject()
{
    if (name != 0)
        glDeleteShader(name);
}
