/*
 * Turns random engine outputs into 40 sine waves once, then evaluates them at the given time for
 * each draw and uploads the values, with the camera, as uniforms for a shader pair drawn over a
 * quad. The constructor picks the waves, links the program and sets the camera, so draw() can
 * follow directly. Float and double steps are mixed in a fixed way, and changing one can alter
 * results in their last bits.
 */
#include "effects/Metaballs.h"

#include "gl/ShaderObject.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The double nearest to 1 / (2^32 - 1): the largest engine output maps to exactly 1.
constexpr double unitScale = 2.3283064370807974e-10;
constexpr double pi = 3.14159265359;

double unitFrom(std::uint32_t output)
{
    return static_cast<double>(output) * unitScale;
}

// Single-precision constants widened to double, as the size and colour channels use them.
constexpr double widened(float value)
{
    // 0.9f widened is about 0.89999998, so writing 0.9 instead would shift the results slightly.
    return static_cast<double>(value);
}

Eigen::Vector3f cross(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    return {a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x()};
}

// Single precision, with the square root taken in double.
Eigen::Vector3f normalise(const Eigen::Vector3f& v)
{
    // The grouping fixes the order of float rounding. A zero vector would give 0 / 0 below, which
    // is NaN.
    const float squared = v.x() * v.x() + (v.y() * v.y() + v.z() * v.z());
    const float length = static_cast<float>(std::sqrt(static_cast<double>(squared)));
    return {v.x() / length, v.y() / length, v.z() / length};
}

}  // namespace

float BallWave::valueAt(float time) const
{
    const float angle = frequency * time + phase;
    const float sine = static_cast<float>(std::sin(static_cast<double>(angle)));
    return sine * amplitude + offset;
}

BallWave Metaballs::waveFromOutputs(int channel, const std::array<std::uint32_t, 4>& outputs)
{
    const double rFrequency = unitFrom(outputs[0]);
    const double rPhase = unitFrom(outputs[1]);
    const double rOffset = unitFrom(outputs[2]);
    const double rAmplitude = unitFrom(outputs[3]);
    const float phase = static_cast<float>(rPhase * pi * 2.0);
    switch (channel) {
    case 3:  // size
        // Frequency 0.1 to 1, offset 0.075 to 0.105, amplitude 0.035 to 0.06: the size stays
        // between about 0.015 and 0.165, hence positive.
        return {static_cast<float>(rFrequency * widened(0.9f) + widened(0.1f)), phase,
                static_cast<float>(rOffset * widened(0.03f) + widened(0.075f)),
                static_cast<float>(rAmplitude * widened(0.025f) + widened(0.035f))};
    case 4:  // colour
        // Offset 0.25 to 0.5 and amplitude 0.1 to 0.5 let the value range from about -0.25 to 1.
        return {static_cast<float>(rFrequency * widened(1.8f) + widened(0.2f)), phase,
                static_cast<float>(rOffset * 0.25 + 0.25), static_cast<float>(rAmplitude * widened(0.4f) + widened(0.1f))};
    default:  // centre coordinates
        // Offset -0.5 to 0.5 with an amplitude of at most 1 keeps a coordinate within -1.5 to 1.5.
        return {static_cast<float>(rFrequency * 3.5 + 0.5), phase, static_cast<float>(rOffset - 0.5),
                static_cast<float>(rAmplitude)};
    }
}

Metaballs::Waves Metaballs::pickWaves(std::mt19937& engine)
{
    Waves picked{};
    // The nesting decides which outputs each wave gets; swapping the loops would give other waves
    // for the same seed.
    for (int ball = 0; ball < ballCount; ++ball)
        for (int channel = 0; channel < channelCount; ++channel) {
            std::array<std::uint32_t, 4> outputs{};
            for (std::uint32_t& output : outputs)  // one output per parameter, in field order
                output = static_cast<std::uint32_t>(engine());
            // Ball 2, channel 3 lands at 2 * 5 + 3 = 13.
            picked[ball * channelCount + channel] = waveFromOutputs(channel, outputs);
        }
    return picked;
}

Metaballs::Metaballs(std::mt19937& engine, const std::string& vertexPath, const std::string& fragmentPath)
    : waves(pickWaves(engine))
{
    ShaderObject vertexShader(vertexPath, GL_VERTEX_SHADER);
    ShaderObject fragmentShader(fragmentPath, GL_FRAGMENT_SHADER);
    std::vector<ShaderObject*> shaders{&vertexShader, &fragmentShader};
    program = ShaderProgram(shaders);
    lookUpLocations();

    setCamera({2.0f, 0.5f, 2.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
}

void Metaballs::replaceProgram(ShaderProgram&& linked)
{
    program = std::move(linked);
    lookUpLocations();
}

void Metaballs::lookUpLocations()
{
    aspectRatioLocation = glGetUniformLocation(program.name, "aspectRatio");
    ballPosLocation = glGetUniformLocation(program.name, "ballPos");
    cameraPositionLocation = glGetUniformLocation(program.name, "cameraPosition");
    cameraOrientationLocation = glGetUniformLocation(program.name, "cameraOrientation");
}

// `eye` must differ from `target`, and `up` must not be parallel to the view direction, or a zero
// vector gets normalised.
void Metaballs::setCamera(const Eigen::Vector3f& eye, const Eigen::Vector3f& target, const Eigen::Vector3f& up)
{
    const Eigen::Vector3f forward = normalise(target - eye);
    const Eigen::Vector3f right = normalise(cross(forward, up));
    // Recomputed so that it is perpendicular to both: with the constructor's camera, `up` (0, 1,
    // 0) becomes about (-0.12, 0.98, -0.12).
    const Eigen::Vector3f cameraUp = normalise(cross(right, forward));
    cameraOrientation.col(0) = forward;
    cameraOrientation.col(1) = right;
    cameraOrientation.col(2) = cameraUp;
    cameraPosition = eye;
}

void Metaballs::evaluate(float time)
{
    for (int index = 0; index < valueCount; ++index)
        ballPos[index] = waves[index].valueAt(time);
}

void Metaballs::draw(float time, float aspect, GLuint quadBuffer)
{
    evaluate(time);
    glUseProgram(program.name);
    glUniform1f(aspectRatioLocation, aspect);
    glUniform1fv(ballPosLocation, valueCount, ballPos.data());
    glUniform3fv(cameraPositionLocation, 1, cameraPosition.data());
    glUniformMatrix3fv(cameraOrientationLocation, 1, GL_FALSE, cameraOrientation.data());
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}
