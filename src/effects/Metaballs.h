#pragma once

#include "gl/ShaderProgram.h"

#include <Eigen/Core>
#include "gl/GlApi.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

// One animated value: sin(frequency * t + phase) * amplitude + offset.
struct BallWave {
    float frequency;
    float phase;
    float offset;
    float amplitude;

    // Single-precision argument and result; the sine itself is taken in double.
    float valueAt(float time) const;
};

// Eight balls swinging on random sine waves, seen by a fixed camera and drawn by the metaballs
// shader pair in one full-screen pass into whatever framebuffer is bound.
class Metaballs {
public:
    static constexpr int ballCount = 8;
    // Channels 0-2: the ball's centre (x, y, z); 3 and 4 are left to the fragment shader.
    static constexpr int channelCount = 5;
    static constexpr int valueCount = ballCount * channelCount;

    using Waves = std::array<BallWave, valueCount>;

    // Takes exactly 160 outputs from `engine`.
    Metaballs(std::mt19937& engine, const std::string& vertexPath, const std::string& fragmentPath);
    Metaballs(const Metaballs&) = delete;
    Metaballs& operator=(const Metaballs&) = delete;

    // Draws the six quad vertices with the balls at `time`. Leaves the program in use and the
    // quad buffer bound to GL_ARRAY_BUFFER; relies on a bound vertex array with attribute 0 on.
    void draw(float time, float aspect, GLuint quadBuffer);

    // Puts a program linked from a new version of the shader pair in place of the current one
    // and looks its uniforms up; the waves and the camera stay as they are.
    void replaceProgram(ShaderProgram&& linked);

    // cameraOrientation gets the columns forward, right, up.
    void setCamera(const Eigen::Vector3f& eye, const Eigen::Vector3f& target, const Eigen::Vector3f& up);

    // Fills ballPos with every wave's value at `time`, ball-major.
    void evaluate(float time);

    // Draws one engine output per parameter, ball by ball, channel by channel, in the order
    // frequency, phase, offset, amplitude.
    static Waves pickWaves(std::mt19937& engine);
    // The wave of `channel` made from four engine outputs (frequency, phase, offset, amplitude).
    static BallWave waveFromOutputs(int channel, const std::array<std::uint32_t, 4>& outputs);

    Waves waves;
    std::array<float, valueCount> ballPos{};
    Eigen::Vector3f cameraPosition = Eigen::Vector3f::Zero();
    Eigen::Matrix3f cameraOrientation = Eigen::Matrix3f::Zero();  // column-major, as uploaded
    ShaderProgram program;
    GLint aspectRatioLocation = -1;
    GLint ballPosLocation = -1;
    GLint cameraPositionLocation = -1;
    GLint cameraOrientationLocation = -1;

private:
    void lookUpLocations();
};
