/*
 * Advances a grid of cells by drawing a quad whose fragment shader reads the previous generation
 * from a texture, and shows the result with a second program. step() first copies the target's
 * grid into stateTexture, while stepFrom() reads a texture of the caller's; both then share
 * drawNextGeneration(). draw() binds no vertex array and clears with the current colour, so it
 * counts on what a step left behind. When a program is replaced, the uniform locations are fetched
 * again.
 */
#include "effects/LifeSimulation.h"

#include "show/ShowNumbers.h"
#include "gl/ScreenFramebuffer.h"
#include "gl/ShaderObject.h"

#include <utility>
#include <vector>

namespace {


// Takes six vertices of three packed floats, two triangles, through attribute 0, which the bound
// vertex array must already have enabled.
void drawQuad(GLuint quadBuffer)
{
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace

LifeSimulation::LifeSimulation(const std::string& lifeVertexPath, const std::string& lifeFragmentPath,
                               const std::string& shadeVertexPath, const std::string& shadeFragmentPath)
{
    {
        ShaderObject vertexShader(lifeVertexPath, GL_VERTEX_SHADER);
        ShaderObject fragmentShader(lifeFragmentPath, GL_FRAGMENT_SHADER);
        std::vector<ShaderObject*> shaders{&vertexShader, &fragmentShader};
        lifeProgram = ShaderProgram(shaders);

        ShaderObject shadeVertexShader(shadeVertexPath, GL_VERTEX_SHADER);
        ShaderObject shadeFragmentShader(shadeFragmentPath, GL_FRAGMENT_SHADER);
        std::vector<ShaderObject*> shadeShaders{&shadeVertexShader, &shadeFragmentShader};
        shadeProgram = ShaderProgram(shadeShaders);
        lookUpLocations();

        glGenTextures(1, &stateTexture);
        glBindTexture(GL_TEXTURE_2D, stateTexture);
        // Storage only, with undefined contents until step() copies a grid in; float texels are
        // neither clamped nor normalised.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, gridSize, gridSize, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // No mipmaps are supplied, and the default minifying filter would leave the texture
        // incomplete, so this must be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }  // the four shader objects go here; the programs keep them attached
}

LifeSimulation::~LifeSimulation()
{
    // Programs first, then the texture; each temporary takes a program over and deletes it.
    { ShaderProgram released(std::move(shadeProgram)); }
    { ShaderProgram released(std::move(lifeProgram)); }
    if (stateTexture != 0)
        glDeleteTextures(1, &stateTexture);
}

void LifeSimulation::replaceLifeProgram(ShaderProgram&& linked)
{
    lifeProgram = std::move(linked);
    lookUpLocations();
}

void LifeSimulation::replaceShadeProgram(ShaderProgram&& linked)
{
    shadeProgram = std::move(linked);
    lookUpLocations();
}

void LifeSimulation::lookUpLocations()
{
    gameTextureLocation = glGetUniformLocation(lifeProgram.name, "gameTexture");
    shadeTextureLocation = glGetUniformLocation(shadeProgram.name, "shadeTexture");
    aspectRatioLocation = glGetUniformLocation(shadeProgram.name, "aspectRatio");
}

void LifeSimulation::step(GLuint quadBuffer, const RenderTarget& target, GLuint quadVertexArray)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    glViewport(0, 0, target.width, target.height);

    glBindTexture(GL_TEXTURE_2D, stateTexture);
    // The copy reads the framebuffer bound above and has to come before drawNextGeneration()
    // clears it. Sampling the target's own texture while drawing into it would be undefined, hence
    // the second texture.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, gridSize, gridSize);

    drawNextGeneration(quadBuffer, stateTexture, quadVertexArray);
}

// `previous` must not be the texture behind `next`: the clear would wipe it before the shader
// reads it.
void LifeSimulation::stepFrom(GLuint quadBuffer, GLuint previous, const RenderTarget& next, GLuint quadVertexArray)
{
    glBindFramebuffer(GL_FRAMEBUFFER, next.framebuffer);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    glViewport(0, 0, next.width, next.height);
    drawNextGeneration(quadBuffer, previous, quadVertexArray);
}

void LifeSimulation::drawNextGeneration(GLuint quadBuffer, GLuint previous, GLuint quadVertexArray)
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour is context state: putting black back keeps the white from reaching the
    // clear in draw().
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    glUseProgram(lifeProgram.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, previous);
    glUniform1i(gameTextureLocation, 0);

    glBindVertexArray(quadVertexArray);
    drawQuad(quadBuffer);
}

void LifeSimulation::draw(GLuint quadBuffer, const RenderTarget& target, float aspectRatio)
{
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());
    glViewport(0, 0, frameWidth, frameHeight);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(shadeProgram.name);
    glUniform1f(aspectRatioLocation, aspectRatio);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glUniform1i(shadeTextureLocation, 0);

    drawQuad(quadBuffer);
}
