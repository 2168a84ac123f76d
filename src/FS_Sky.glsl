#version 330 core

// The sky and the burn of the pixelizer at pixelBurn 0, without its picture (see VS_Sky.glsl):
// no texture read, no cells and no seams, only what the pixels outside the metaballs' block
// need.

noperspective in vec2 pixelCentre;
flat in vec3 heatWeights;
flat in vec3 fireGain;
flat in vec3 fireOnset;
flat in float fireCeiling;
flat in float keep;
flat in vec3 rayBase;
flat in vec3 rayStepX;
flat in vec3 rayStepY;
flat in vec2 groundOrigin;
flat in float groundDepth;

out vec4 fragColor;

// The metaballs' sky, as FS_Metaballs.glsl and FS_Pixelizer.glsl draw it: keep the three alike.
float smallerOfPositive(float a, float b)
{
    return intBitsToFloat(min(floatBitsToInt(a), floatBitsToInt(b)));
}

float inverseLength(vec3 v)
{
    float x = dot(v, v);
    float y = intBitsToFloat(0x5f3759df - (floatBitsToInt(x) >> 1));
    return y * (1.5 - 0.5 * x * y * y);
}

vec3 sky(vec3 direction)
{
    float up = direction.y;
    vec3 colour = mix(vec3(0.05, 0.06, 0.10), vec3(0.02, 0.01, 0.06), clamp(up * 1.6 + 0.3, 0.0, 1.0));
    float band = max(1.0 - abs(up + 0.08) * 6.0, 0.0);
    float overhead = max(up * 2.5 - 1.5, 0.0);
    float down = max(-up, 0.02);
    vec2 ground = groundOrigin + (groundDepth / down) * direction.xz;
    vec2 line = abs(ground - round(ground));
    float grid = max(1.0 - smallerOfPositive(line.x, line.y) * 18.0, 0.0) * clamp(1.25 * down - 0.07, 0.0, 1.0);
    return colour + vec3(0.10, 0.05, 0.14) * (band * band) + vec3(0.30, 0.28, 0.34) * overhead
         + vec3(0.06, 0.04, 0.11) * grid;
}

void main()
{
    vec3 ray = rayBase + pixelCentre.x * rayStepX + pixelCentre.y * rayStepY;
    vec3 colour = sky(ray * inverseLength(ray));

    // The pixelizer's burn (FS_Pixelizer.glsl): keep the two alike.
    float heat = dot(colour, heatWeights);
    vec3 fire = max(heat * fireGain - fireOnset, 0.0);
    fire = intBitsToFloat(min(floatBitsToInt(fire), ivec3(floatBitsToInt(fireCeiling))));
    colour = colour * keep + fire;

    fragColor = vec4(colour, 1.0);
}
