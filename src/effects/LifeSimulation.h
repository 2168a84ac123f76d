#pragma once

#include "gl/RenderTarget.h"
#include "gl/ShaderProgram.h"

#include "gl/GlApi.h"

#include <string>

// A cellular automaton on a 32 x 32 grid, run on the GPU one generation per step. The grid
// lives in the caller's render target; the previous generation is copied into `stateTexture`
// and the Life program writes the next one back into the target. The rule, the cell encoding
// and the look are the business of the four shader files.
class LifeSimulation {
public:
    static constexpr int gridSize = 32;

    LifeSimulation(const std::string& lifeVertexPath, const std::string& lifeFragmentPath,
                   const std::string& shadeVertexPath, const std::string& shadeFragmentPath);
    ~LifeSimulation();
    LifeSimulation(const LifeSimulation&) = delete;
    LifeSimulation& operator=(const LifeSimulation&) = delete;

    // Copies the generation the target holds into the state texture and writes the next one
    // into the target. Leaves the target's framebuffer, the Life program, the quad's vertex
    // array and buffer and the state texture (unit 0) bound, and the clear colour opaque black.
    void step(GLuint quadBuffer, const RenderTarget& target, GLuint quadVertexArray);

    // The same step between two grids of the caller's, without the copy: writes the generation
    // after the one in texture `previous` into `next` (a 32 x 32 target). Stepping back and forth
    // between two targets replays generations faster than `step`, whose copy makes a software
    // rasterizer finish every generation twice.
    void stepFrom(GLuint quadBuffer, GLuint previous, const RenderTarget& next, GLuint quadVertexArray);

    // Shades the target's grid onto the window. Relies on the vertex array `step` left bound.
    void draw(GLuint quadBuffer, const RenderTarget& target, float aspectRatio);

    // Put a program linked from a new version of a shader pair in place of the current one and
    // look the uniforms up again. The grid and the state texture are left as they are.
    void replaceLifeProgram(ShaderProgram&& linked);
    void replaceShadeProgram(ShaderProgram&& linked);

    ShaderProgram lifeProgram;
    ShaderProgram shadeProgram;
    GLint gameTextureLocation = -1;
    GLint shadeTextureLocation = -1;
    GLint aspectRatioLocation = -1;
    GLuint stateTexture = 0;

private:
    void lookUpLocations();
    // Clears the bound framebuffer and draws the generation after `previous` into it.
    void drawNextGeneration(GLuint quadBuffer, GLuint previous, GLuint quadVertexArray);
};
