/*
 * Tests how shaders and programs are built from files and from text in memory, and how failures
 * reach the caller. The fixture writes GLSL into a scratch folder, ShaderObject compiles it, and
 * ShaderProgram links a list of pointers to shader objects. A failure arrives as a thrown const
 * char*, which describeShaderError turns into a message naming the source. Tests that check the
 * log capture standard error around the failing call; googletest allows one such capture at a
 * time, so each must be collected before the next starts.
 */
#include "support/GlTestContext.h"
#include "support/TempDirectory.h"

#include "gl/ShaderError.h"
#include "gl/ShaderObject.h"
#include "gl/ShaderProgram.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const passThroughVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";

// The uniform feeds the output, which keeps it active; a linker may drop an unused one, and its
// location would then be -1.
const char* const solidFragment =
    "#version 330 core\n"
    "uniform vec4 colour;\n"
    "out vec4 fragment;\n"
    "void main() { fragment = colour; }\n";

// googletest builds a new fixture object for each test, and with it a new TempDirectory, so tests
// can reuse file names such as VS_Ok.glsl.
class ShaderFileTest : public GlTest {
protected:

    // Binary mode keeps line endings as given, which the CRLF test depends on. The temporary
    // stream is destroyed at the end of its statement, so the bytes are written out before the
    // path is handed to a ShaderObject.
    std::string writeFile(const std::string& fileName, const std::string& bytes)
    {
        const std::string path = (directory / fileName).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs `build`, expecting it to throw the `const char*` of a file shader; returns that text.
    template <typename Build>
    static std::string thrownText(Build build)
    {
        try {
            build();
        } catch (const char* text) {
            // Converted to a std::string here, so callers hold a copy and not the thrown pointer.
            return text;
        }
        // FAIL() cannot be used here: it returns without a value, and this function returns a
        // string.
        ADD_FAILURE() << "no const char* was thrown";
        return {};
    }

    TempDirectory scratch;
    // Refers into scratch, so it is declared after it: members are constructed in order of
    // declaration.
    const std::filesystem::path& directory = scratch.path;
};

TEST_F(ShaderFileTest, CompilesAValidFile)
{
    ShaderObject shader(writeFile("VS_Valid.glsl", passThroughVertex), GL_VERTEX_SHADER);
    ASSERT_NE(shader.name, 0u);
    GLint type = 0;
    glGetShaderiv(shader.name, GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_VERTEX_SHADER);
}

TEST_F(ShaderFileTest, CompileErrorThrowsTheInfoLogAndWritesItToStandardError)
{
    const std::string path = writeFile("FS_Broken.glsl", "#version 330 core\nvoid main() { undeclared = 1.0; }\n");
    testing::internal::CaptureStderr();
    const std::string thrown = thrownText([&] { ShaderObject shader(path, GL_FRAGMENT_SHADER); });
    const std::string printed = testing::internal::GetCapturedStderr();

    // The wording of a compile log is the driver's own, so only the offending identifier is looked
    // for.
    EXPECT_NE(thrown.find("undeclared"), std::string::npos) << thrown;
    EXPECT_EQ(printed, thrown) << "the log goes to standard error as it stands, nothing added";
}

TEST_F(ShaderFileTest, MissingFileThrowsCannotOpenAndPrintsNothing)
{
    const std::string path = (directory / "VS_Missing.glsl").string();
    testing::internal::CaptureStderr();
    const std::string thrown = thrownText([&] { ShaderObject shader(path, GL_VERTEX_SHADER); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(thrown, "Cannot open shader object file");
}

TEST_F(ShaderFileTest, DirectoryInsteadOfFileIsReportedAsUnopenable)
{
    // On Linux a directory can be opened for reading and fails only at the first read, so checking
    // the open alone would not catch this case.
    const std::string thrown = thrownText([&] { ShaderObject shader(directory.string(), GL_VERTEX_SHADER); });
    EXPECT_EQ(thrown, "Cannot open shader object file");
}

TEST_F(ShaderFileTest, UserMessageNamesTheFileThatFailed)
{
    const std::string missing = (directory / "FS_Missing.glsl").string();
    try {
        ShaderObject shader(missing, GL_FRAGMENT_SHADER);
        FAIL() << "no error";
    } catch (const char* thrown) {
        // describeShaderError gets the thrown pointer itself here, not the copy that thrownText
        // returns.
        EXPECT_EQ(describeShaderError(thrown), "Cannot open shader object file: " + missing);
    }

    const std::string broken = writeFile("VS_Broken.glsl", "#version 330 core\nvoid main() { oops }\n");
    testing::internal::CaptureStderr();
    try {
        ShaderObject shader(broken, GL_VERTEX_SHADER);
        FAIL() << "no error";
    } catch (const char* thrown) {
        EXPECT_NE(describeShaderError(thrown).find(broken), std::string::npos) << describeShaderError(thrown);
    }
    // Ends the capture and drops the log, which is of no interest here.
    testing::internal::GetCapturedStderr();

    // Text that is no shader failure comes back unchanged, even though failures have just been
    // recorded.
    EXPECT_EQ(describeShaderError("some other text"), "some other text");
}

TEST_F(ShaderFileTest, FileBytesReachTheCompilerUnchanged)
{
    std::string crlf = passThroughVertex;
    // The search resumes at + 2 to step over the pair just written. The first newline is at 17;
    // after the replacement it sits at 18, and searching from 18 would find it again without end.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.replace(at, 1, "\r\n");
    ShaderObject shader(writeFile("VS_Crlf.glsl", crlf), GL_VERTEX_SHADER);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.name, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    GLint length = 0;
    // This length counts the terminating zero, so the buffer has room for it and is then cut by
    // one.
    glGetShaderiv(shader.name, GL_SHADER_SOURCE_LENGTH, &length);
    std::string source(static_cast<size_t>(length), '\0');
    glGetShaderSource(shader.name, length, nullptr, source.data());
    source.resize(source.size() - 1);  // the terminating zero
    EXPECT_EQ(source, crlf);
}

TEST_F(ShaderFileTest, LinkErrorThrowsTheProgramLogAndWritesItToStandardError)
{
    ShaderObject vertex(writeFile("VS_Ok.glsl", passThroughVertex), GL_VERTEX_SHADER);
    // Compiles by itself, because a missing main is an error only at link time. The failure
    // therefore comes from ShaderProgram and not from this line.
    ShaderObject noMain(writeFile("FS_NoMain.glsl", "#version 330 core\nout vec4 f;\nvoid helper() { f = vec4(1.0); }\n"),
                        GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertex, &noMain};
    testing::internal::CaptureStderr();
    const std::string thrown = thrownText([&] { ShaderProgram program(shaders); });
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(thrown.empty());
    EXPECT_EQ(printed, thrown);
}

TEST_F(ShaderFileTest, LinkedProgramDrawsAndKeepsItsShadersAttached)
{
    ShaderObject vertex(writeFile("VS_Ok.glsl", passThroughVertex), GL_VERTEX_SHADER);
    ShaderObject fragment(writeFile("FS_Ok.glsl", solidFragment), GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertex, &fragment};
    ShaderProgram program(shaders);

    // Room for more than the two expected, so that an extra attachment would show in the count.
    GLuint attached[4] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program.name, 4, &count, attached);
    ASSERT_EQ(count, 2);
    // GL promises no order for the attached shaders, so the sum of the names is compared.
    EXPECT_EQ(attached[0] + attached[1], vertex.name + fragment.name);

    EXPECT_EQ(glGetUniformLocation(program.name, "noSuchUniform"), -1);
    const GLint colour = glGetUniformLocation(program.name, "colour");
    ASSERT_NE(colour, -1);

    // One oversized triangle covers the whole clip square: its slanted edge, x + y = 2, just
    // touches the corner (1, 1).
    const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program.name);
    // glUniform4f acts on the program in use, so it has to follow glUseProgram.
    glUniform4f(colour, 0.0f, 1.0f, 0.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);

    auto pixel = readPixel(100, 600);
    EXPECT_EQ(pixel[0], 0.0f);
    EXPECT_EQ(pixel[1], 1.0f);
    EXPECT_EQ(pixel[2], 0.0f);
}

TEST_F(ShaderFileTest, MovingAProgramHandsOverItsName)
{
    ShaderObject vertex(writeFile("VS_Ok.glsl", passThroughVertex), GL_VERTEX_SHADER);
    ShaderObject fragment(writeFile("FS_Ok.glsl", solidFragment), GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertex, &fragment};
    ShaderProgram built(shaders);
    const GLuint name = built.name;

    ShaderProgram member;
    EXPECT_EQ(member.name, 0u);
    member = std::move(built);
    EXPECT_EQ(member.name, name);
    // The moved-from program must give up its name, or its destructor would delete the program
    // that member now owns.
    EXPECT_EQ(built.name, 0u);

    ShaderProgram constructed(std::move(member));
    EXPECT_EQ(constructed.name, name);
    EXPECT_EQ(member.name, 0u);
    EXPECT_TRUE(glIsProgram(name));
}

TEST_F(ShaderFileTest, DestroyingReleasesTheGlObjects)
{
    GLuint shaderName = 0, programName = 0;
    {
        ShaderObject vertex(writeFile("VS_Ok.glsl", passThroughVertex), GL_VERTEX_SHADER);
        ShaderObject fragment(writeFile("FS_Ok.glsl", solidFragment), GL_FRAGMENT_SHADER);
        shaderName = vertex.name;
        std::vector<ShaderObject*> shaders{&vertex, &fragment};
        // Declared last and so destroyed first. GL keeps a deleted shader alive while a program
        // still has it attached, so glIsShader below turns false only once the program has gone
        // too.
        ShaderProgram program(shaders);
        programName = program.name;
    }
    glFinish();
    EXPECT_FALSE(glIsProgram(programName));
    EXPECT_FALSE(glIsShader(shaderName));
}

using ShaderTextTest = ShaderFileTest;

// Text held by the program builds and fails as a file does, its name standing for the file.
TEST_F(ShaderTextTest, TextBuildsAndFailsAsAFileDoes)
{
    ShaderProgram program(ShaderSource{passThroughVertex, "pass-through"}, ShaderSource{solidFragment, "solid"});
    EXPECT_NE(glGetUniformLocation(program.name, "colour"), -1);

    const ShaderSource broken{"#version 330 core\nvoid main() { undeclared = 1.0; }\n", "the broken text"};
    testing::internal::CaptureStderr();
    const char* thrown = nullptr;
    try {
        ShaderProgram failing(ShaderSource{passThroughVertex, "pass-through"}, broken);
        ADD_FAILURE() << "no error";
    } catch (const char* text) {
        // The pointer is read after the handler has ended, so the thrown text has to outlive the
        // exception.
        thrown = text;
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_NE(thrown, nullptr);
    EXPECT_NE(std::string(thrown).find("undeclared"), std::string::npos) << thrown;
    EXPECT_EQ(printed, thrown);
    EXPECT_EQ(describeShaderError(thrown), "Shader compilation failed: the broken text (compiler log above)");
    EXPECT_EQ(lastShaderFailurePath(), "the broken text");
}

TEST_F(ShaderTextTest, QuietLogsKeepFailuresOffStandardErrorUntilTheyGo)
{
    const ShaderSource broken{"#version 330 core\nvoid main() { oops }\n", "oops"};
    const auto fails = [&] {
        try {
            ShaderObject shader(broken, GL_FRAGMENT_SHADER);
        } catch (const char*) {
            return true;
        }
        return false;
    };
    testing::internal::CaptureStderr();
    {
        // Quiet guards must nest. If the inner one simply switched printing back on when
        // destroyed, the second fails() would write to standard error.
        const QuietShaderLogs outer;
        {
            const QuietShaderLogs inner;
            EXPECT_TRUE(fails());
        }
        EXPECT_TRUE(fails()) << "still quiet: the outer one lives";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // A second capture, since collecting the first one ended it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(fails());
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "printed again";
}

}  // namespace
