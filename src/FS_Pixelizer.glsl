#version 330 core

// One texture read per pixel and little arithmetic: this pass covers the whole window every
// frame. pixelBurn pulls each pixel's read position towards the middle of its cell, so every
// cell zooms in on its own middle until it is one flat square with a thin dark seam; imageBurn
// over-exposes the picture and heats it: dark reds, orange, white-hot highlights.

noperspective in vec2 pixelCentre;
flat in vec2 cellsPerPixel;
flat in vec2 cellSize;
flat in vec2 halfCell;
flat in vec2 cellMiddle;
flat in vec3 heatWeights;
flat in vec3 fireGain;
flat in vec3 fireOnset;
flat in float fireCeiling;
flat in float keep;
flat in float pull;
flat in vec2 seamLine;
flat in float seamShade;
flat in vec4 pictureBlock;     // pixels: the lowest and highest read positions inside the block
flat in vec3 rayBase;
flat in vec3 rayStepX;
flat in vec3 rayStepY;
flat in vec2 groundOrigin;
flat in float groundDepth;
flat in vec3 skyLow;
flat in vec3 skyHigh;
flat in vec3 horizonGlow;
flat in vec3 gridColour;

uniform sampler2D frameTexture;

out vec4 fragColor;

const vec2 windowSize = vec2(1280.0, 720.0);

// shared block begin: sky (src/shared-glsl/sky.glsl; written by tools/write_shader_blocks.py)
// The smaller of two floats that are not negative: their bits compare like the floats as
// integers, without the NaN handling the rasterizer adds to a float min (two more instructions).
float smallerOfPositive(float a, float b)
{
    return intBitsToFloat(min(floatBitsToInt(a), floatBitsToInt(b)));
}

// 1 / |v| within 0.2 %.
float inverseLength(vec3 v)
{
    float x = dot(v, v);
    float y = intBitsToFloat(0x5f3759df - (floatBitsToInt(x) >> 1));
    return y * (1.5 - 0.5 * x * y * y);
}

// The sky along a ray that rises by `up` (the sine of its elevation, or near enough), in the
// colours of the flat inputs skyLow, skyHigh and horizonGlow: dark violet below, deep blue
// above, and between them a bright band along the horizon.
vec3 skyGradient(float up)
{
    float band = max(1.0 - abs(up + 0.02) * 4.5, 0.0);
    return mix(skyLow, skyHigh, clamp(up * 2.5 + 0.3, 0.0, 1.0)) + horizonGlow * (band * band);
}

// How far the floor seen along a ray that dips by `up` shows its grid: fading out towards the
// horizon, where its lines would crowd into flicker.
float floorFade(float up)
{
    return clamp(-1.6 * up - 0.06, 0.0, 1.0);
}
// shared block end: sky

// How much of the floor's grid (lines on whole numbers around groundOrigin, groundDepth below
// the eye) a ray meets that dips by `up`. The floor point needs no normalised ray: where the ray
// dips by less than 0.02 the grid has faded out anyway.
float floorGrid(vec3 ray, float up)
{
    vec2 ground = groundOrigin + (groundDepth / max(-ray.y, 0.02)) * ray.xz;
    vec2 line = abs(ground - round(ground));
    return max(1.0 - smallerOfPositive(line.x, line.y) * 14.0, 0.0) * floorFade(up);
}

// The sky along `ray`, as the metaballs' camera sees it. Its forward part has length 1, so its
// rise stands in for the sine of its elevation: the same at the horizon, and close enough above
// and below it for a glow and a fade, without a square root per pixel.
vec3 sky(vec3 ray)
{
    return skyGradient(ray.y) + gridColour * floorGrid(ray, ray.y);
}

void main()
{
    vec2 position = pixelCentre;
    vec2 inside = position - floor(position * cellsPerPixel) * cellSize;
    // At full burn every pixel of a cell reads the same texel, the one right of and above the
    // cell's middle.
    vec2 readPosition = position + pull * (cellMiddle - inside);
    // Outside the block the metaballs drew this frame, the texture holds older pictures: those
    // pixels read the nearest texel of the block instead, so that the read costs no trip to
    // memory, and show the sky.
    vec2 blockPosition = clamp(readPosition, pictureBlock.xy, pictureBlock.zw);
    bool drawn = all(equal(blockPosition, readPosition));
    // The frame's texture filters to the nearest texel, and a plain texture read costs the
    // software rasterizer less than texelFetch, which fetches its level's size per pixel.
    vec3 picture = texture(frameTexture, blockPosition * (1.0 / windowSize)).rgb;
    // Where the balls missed, the picture holds -1 - their glow, which goes over the sky.
    picture = drawn ? picture : vec3(-1.0);
    vec3 ray = rayBase + readPosition.x * rayStepX + readPosition.y * rayStepY;
    vec3 colour = picture.r < -0.5 ? sky(ray) - 1.0 - picture : picture;

    // Blended by imageBurn, the burnt colour is the colour times one factor plus the ramp.
    float heat = dot(colour, heatWeights);
    // Clamped from below at 0, the ramp's channels compare with its ceiling like their bits as
    // integers, without the NaN handling the rasterizer adds to a float min.
    vec3 fire = max(heat * fireGain - fireOnset, 0.0);
    fire = intBitsToFloat(min(floatBitsToInt(fire), ivec3(floatBitsToInt(fireCeiling))));
    colour = colour * keep + fire;

    // Seams between cells, one pixel on each side, deepening with pixelBurn.
    bool seam = any(greaterThanEqual(abs(inside - halfCell), seamLine));
    colour *= seam ? seamShade : 1.0;

    fragColor = vec4(colour, 1.0);
}
