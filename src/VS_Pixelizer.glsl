#version 330 core

// Everything that depends only on the uniforms is worked out here, per corner, rather than for
// every pixel. The fragment stage gets them, the burns included, as flat varyings: a uniform
// read there costs the software rasterizer a gather per pixel.
//
// The metaballs pass draws only the block of cells its balls can reach and codes that block and
// the scene clock in the alpha of the picture's centre texel (see VS_Metaballs.glsl); outside
// it, and behind the glow inside it, this pass draws the sky itself, seen by the metaballs'
// camera at that clock. A picture with an alpha below 2 there is shown whole.

layout(location = 0) in vec3 corner;

uniform float imageBurn;
uniform float pixelBurn;
uniform uint xDivs;
uniform uint yDivs;
uniform sampler2D frameTexture;

// The pixel's centre in window pixels, as gl_FragCoord.xy has it on the 1280 x 720 window,
// without the per-pixel flip of y that gl_FragCoord costs there.
noperspective out vec2 pixelCentre;
flat out vec2 cellsPerPixel;
flat out vec2 cellSize;         // pixels
flat out vec2 halfCell;         // pixels
flat out vec2 cellMiddle;       // half a cell plus half a pixel
flat out vec3 heatWeights;      // brightness weights times the exposure
flat out vec3 fireGain;         // the heat ramp, scaled by imageBurn
flat out vec3 fireOnset;
flat out float fireCeiling;     // imageBurn
flat out float keep;
flat out float pull;            // pixelBurn
flat out vec2 seamLine;     // pixels from a cell's middle where its seam begins
flat out float seamShade;
flat out vec4 pictureBlock;     // pixels: the lowest and highest read positions inside the block
// The camera's ray through a point of the window: rayBase + x rayStepX + y rayStepY (pixels).
flat out vec3 rayBase;
flat out vec3 rayStepX;
flat out vec3 rayStepY;
// The floor grid in units of two floor units, offset by half a line spacing so that its lines
// fall on whole numbers: where the eye sits on it, and its depth below the eye.
flat out vec2 groundOrigin;
flat out float groundDepth;
// The sky's colours at the clock (see skyColours).
flat out vec3 skyLow;
flat out vec3 skyHigh;
flat out vec3 horizonGlow;
flat out vec3 gridColour;

const vec2 windowSize = vec2(1280.0, 720.0);
// The metaballs' camera rests where the metaballs effect is built it: at (2, 0.5, 2), looking at
// the origin, y up, with the same field of view and the window's aspect ratio.
const vec3 restEye = vec3(2.0, 0.5, 2.0);
const float floorHeight = -2.6;

// shared block begin: scene-clock (src/shared-glsl/scene-clock.glsl; written by tools/write_shader_blocks.py)
// The scene's camera at a clock, the same wherever it is worked out. From its resting place it
// swings slowly round the balls (about 30 degrees over the scene), a little higher and further
// back, so that the balls stay inside the frame, and moves in closer once the lead has come in.
// `restEye` is the resting eye and `centre` the point it looks at and circles. Returns the
// columns forward, right and up; `eye` gets the position.
const float halfViewHeight = 0.62;  // tan of half the vertical field of view

mat3 sceneCamera(vec3 restEye, vec3 centre, float clock, out vec3 eye)
{
    vec3 rest = restEye - centre;
    float swing = 0.30 * sin(0.11 * clock - 1.1);
    float approach = clamp(0.1 * clock - 1.0, 0.0, 1.0);
    float reach = 1.167 - 0.088 * approach * approach;
    vec2 across = mat2(cos(swing), -sin(swing), sin(swing), cos(swing)) * rest.xz * reach;
    eye = centre + vec3(across.x, rest.y + 0.25 + 0.2 * sin(0.07 * clock), across.y);
    vec3 forward = normalize(centre - vec3(0.0, 0.1, 0.0) - eye);
    vec3 right = normalize(cross(forward, vec3(0.0, 1.0, 0.0)));
    return mat3(forward, right, cross(right, forward));
}

// The lead comes in at clock 10 (8 s into the music): from 0 before to 1 half a clock unit later.
float leadEntry(float clock)
{
    return smoothstep(10.0, 10.5, clock);
}

// The floor's grid starts running towards the camera with the lead: how far it has run, in
// lines, along the resting view's ground direction.
float gridRun(float clock)
{
    float since = clamp(clock - 10.0, 0.0, 0.5);
    return 1.6 * (since * since + max(clock - 10.5, 0.0));
}

// The alpha of every pixel of the wide picture: the block of 40-pixel cells drawn (its corners
// x0 0-16, y0 0-9, x1 17-32, y1 10-18, since it always holds the middle cell) and the clock in
// steps of 1/800, as the bits of a float of 2 or more; the square picture has alpha 1.
const float clockSteps = 800.0;

float frameCode(vec4 block, float clock)
{
    uvec4 corner = uvec4(block) - uvec4(0u, 0u, 17u, 10u);
    uint cells = corner.x + 17u * (corner.y + 10u * (corner.z + 16u * corner.w));
    uint steps = uint(clamp(clock, 0.0, 20.47) * clockSteps + 0.5);
    return uintBitsToFloat(0x40000000u | (steps << 15) | cells);
}

// The block and the clock back from a wide picture's code.
vec4 codedBlock(float code, out float clock)
{
    uint bits = floatBitsToUint(code);
    clock = float((bits >> 15) & 0x3fffu) / clockSteps;
    uint cells = bits & 0x7fffu;
    return vec4(float(cells % 17u), float((cells / 17u) % 10u), float((cells / 170u) % 16u + 17u),
                float(cells / 2720u + 10u));
}

// The sky's colours at a clock, as its flat inputs take them: above and below the horizon, the
// horizon's glow and the floor's grid. The lead's entry brightens and warms the glow and the
// grid; as the picture burns (clock 12 to 16) the sky dims, so that the burnt sky stays a deep
// red under the white-hot balls, and as it turns into cells (clock 19 to 20) the grid fades, so
// that the floor of the last mosaic is the plain floor the Life scene's seed shows.
void skyColours(float clock, out vec3 low, out vec3 high, out vec3 horizon, out vec3 grid)
{
    float lead = leadEntry(clock);
    float gain = 1.0 - 0.55 * clamp(0.25 * clock - 3.0, 0.0, 1.0);
    low = gain * vec3(0.09, 0.06, 0.16);
    high = gain * vec3(0.06, 0.045, 0.17);
    horizon = gain * mix(vec3(0.34, 0.12, 0.34), vec3(0.55, 0.20, 0.36), lead);
    float gridGain = gain * (1.0 - clamp(clock - 19.0, 0.0, 1.0));
    grid = gridGain * mix(vec3(0.22, 0.14, 0.45), vec3(0.40, 0.22, 0.62), lead);
}
// shared block end: scene-clock

// The lowest and (just under) the highest read position that falls on a texel of the block of
// cells the metaballs drew (the whole window where they drew it all), and the clock they drew
// it at (0 for a whole picture).
vec4 pictureBlockInPixels(vec2 cellSize, out float clock)
{
    float code = texelFetch(frameTexture, ivec2(windowSize * 0.5), 0).a;
    clock = 0.0;
    if (code < 2.0)
        return vec4(0.0, 0.0, windowSize - 1.0 / 1024.0);
    vec4 block = codedBlock(code, clock);
    return block * cellSize.xyxy - vec4(0.0, 0.0, 1.0 / 1024.0, 1.0 / 1024.0);
}

void main()
{
    pixelCentre = (corner.xy * 0.5 + 0.5) * windowSize;
    vec2 divisions = vec2(float(xDivs), float(yDivs));
    cellsPerPixel = divisions / windowSize;
    cellSize = windowSize / divisions;
    halfCell = 0.5 * cellSize;
    cellMiddle = halfCell + 0.5;
    // Burning: the exposure rises to three times and the brightness is mapped onto a heat ramp
    // (red first, then yellow, then white) over 30 % of the exposed colours.
    float exposure = 1.0 + 2.0 * imageBurn;
    heatWeights = exposure * vec3(0.3, 0.55, 0.15);
    fireGain = imageBurn * vec3(2.4, 1.6, 1.3);
    fireOnset = imageBurn * vec3(0.12, 0.3, 0.62);
    fireCeiling = imageBurn;
    keep = 1.0 + imageBurn * (0.3 * exposure - 1.0);
    pull = pixelBurn;
    seamLine = halfCell - 1.0;
    seamShade = 1.0 - 0.6 * pixelBurn;
    float clock;
    pictureBlock = pictureBlockInPixels(cellSize, clock);
    vec3 eye;
    mat3 axes = sceneCamera(restEye, vec3(0.0), clock, eye);
    vec3 forward = axes[0];
    vec3 right = axes[1];
    vec3 up = axes[2];
    vec2 halfView = vec2(windowSize.x / windowSize.y, 1.0) * halfViewHeight;
    rayStepX = right * (2.0 * halfView.x / windowSize.x);
    rayStepY = up * (2.0 * halfView.y / windowSize.y);
    rayBase = forward - halfView.x * right - halfView.y * up;
    groundOrigin = 0.5 * eye.xz + 0.5 - gridRun(clock) * normalize(restEye.xz);
    groundDepth = 0.5 * (eye.y - floorHeight);
    skyColours(clock, skyLow, skyHigh, horizonGlow, gridColour);
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
