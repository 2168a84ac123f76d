#version 330 core

// Runs for the six quad corners only, so everything that is the same for every pixel of the
// frame is worked out here once and handed on as flat varyings, packed four balls to a vec4.
//
// The camera moves (see sceneCamera), but only the clock tells where it is, and no clock
// reaches this pass: it is read back from the balls themselves (sceneClock).
//
// Drawn into the wide frame, the quad shrinks to the block of the pixelizer's 40-pixel cells
// that the balls and their glow can reach, and every pixel drawn carries that block and the
// clock, coded, in its alpha: the pixelizer shows the picture there and draws the sky itself
// everywhere else and behind the glow, so the pixels of plain sky (most of the frame) skip this
// pass. The block always takes in the cell at the frame's centre, where the pixelizer reads the
// code. The small square picture the Life scene grows from is drawn whole, sky included, with
// alpha 1.

layout(location = 0) in vec3 corner;

uniform float aspectRatio;
uniform float ballPos[40];          // per ball: centre x, y, z, size, hue
uniform vec3 cameraPosition;        // where the camera rests
uniform mat3 cameraOrientation;     // columns: forward, right, up, at rest

// Linear across the screen and the quad has w = 1, so no perspective division per pixel.
noperspective out vec3 rayDirection;    // unnormalised
flat out vec4 offsetX[2];           // centre - eye
flat out vec4 offsetY[2];
flat out vec4 offsetZ[2];
flat out vec4 inverseRadius2[2];    // 1 / radius^2
flat out vec4 reachBase[2];         // radius^2 (1 - innerTerm) - |centre - eye|^2
flat out vec4 chromaCos[2];         // colour as a hue vector, blended where balls merge
flat out vec4 chromaSin[2];
// The sky's colours (see skyColours) and the lights', which follow the clock.
flat out vec3 skyLow;
flat out vec3 skyHigh;
flat out vec3 horizonGlow;
flat out vec3 floorShine;           // the grid's light, spread over the floor
flat out vec3 keyColour;
flat out vec3 rimColour;
// The wide picture's misses leave the sky to the pixelizer: they hold -1 - their glow.
flat out float missBase;
flat out float skyShare;
flat out float regionCode;          // the alpha of every pixel drawn

const float saturation = 0.5;
const float innerTerm = 0.1581139;  // as in the fragment shader
// A ball's glow, 0.23 (peak + 0.5)^3 on a ray whose peak is above -0.5, reaches sqrt(1.5)
// radii, but beyond sqrt(1.37) (a peak below -0.37) it adds less than half a step of the 8-bit
// output, even burnt.
const float glowReach = 1.1704700;
// The balls swing over -1.5 .. 1.5 in height; squeezed and lowered a little they stay inside
// the frame.
const float heightScale = 0.72;
const float heightShift = -0.05;
const vec2 cellCount = vec2(32.0, 18.0);
const vec2 centreCell = vec2(16.0, 9.0);
const float halfPi = 1.5707963;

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

// The scene clock the balls were worked out for. Every ball channel is a sine wave of the clock
// whose frequency, phase, offset and amplitude the show picks once from its fixed seed; those
// of four channels are written here. Ball 2's size swings so slowly that its value alone tells
// the clock up to the mirror image about its peak (at clock 10.19), ball 1's size tells which
// of the two it is, and a Gauss-Newton step on three fast channels makes it exact.
float sceneClock()
{
    const vec4 slow = vec4(0.1120404, 0.4287971, 0.0916244, 0.0435041);    // frequency, phase, offset, amplitude
    const vec4 check = vec4(0.1886844, 3.8887138, 0.1049833, 0.0549722);
    float angle = asin(clamp((ballPos[13] - slow.z) / slow.w, -1.0, 1.0));
    float early = (angle - slow.y) / slow.x;
    float late = (3.1415927 - angle - slow.y) / slow.x;
    float earlyMiss = abs(sin(check.x * early + check.y) * check.w + check.z - ballPos[8]);
    float lateMiss = abs(sin(check.x * late + check.y) * check.w + check.z - ballPos[8]);
    float clock = earlyMiss <= lateMiss ? early : late;
    const vec4 fast[3] = vec4[](vec4(2.3815873, 5.4704165, -0.4794933, 0.7898998),
                                vec4(1.3173946, 3.2594552, 0.3787462, 0.8376835),
                                vec4(3.4980710, 4.8344522, -0.1766471, 0.8148066));
    const int fastIndex[3] = int[](0, 15, 30);
    for (int refinement = 0; refinement < 2; ++refinement) {
        float slope2 = 0.0;
        float pull = 0.0;
        for (int i = 0; i < 3; ++i) {
            float phase = fast[i].x * clock + fast[i].y;
            float slope = fast[i].x * fast[i].w * cos(phase);
            slope2 += slope * slope;
            pull += slope * (sin(phase) * fast[i].w + fast[i].z - ballPos[fastIndex[i]]);
        }
        clock -= pull / max(slope2, 1e-6);
    }
    return clock;
}

// The screen interval, in units of the half screen's tangent, that a sphere at `along` ahead and
// `across` to the side, of radius `reach`, covers; unbounded where it reaches the eye's side.
vec2 tangentSpan(float along, float across, float reach)
{
    float distance2 = along * along + across * across;
    if (distance2 <= reach * reach)
        return vec2(-1e30, 1e30);
    float middle = atan(across, along);
    float spread = asin(reach * inversesqrt(distance2));
    float low = middle - spread;
    float high = middle + spread;
    return vec2(low <= -halfPi ? -1e30 : tan(low), high >= halfPi ? 1e30 : tan(high));
}

vec3 ballCentre(int ball)
{
    return vec3(ballPos[5 * ball], ballPos[5 * ball + 1] * heightScale + heightShift, ballPos[5 * ball + 2]);
}

float ballRadius(int ball)
{
    // Size channel 0.015 .. 0.165: the field reaches out 0.5 .. 0.85.
    return 0.41 + 2.7 * ballPos[5 * ball + 3];
}

// The block of cells, as its low and high corners in cells, that the balls' glow can reach,
// the centre cell included.
vec4 glowBlock(float aspect, vec3 eye, mat3 axes)
{
    vec2 low = centreCell;
    vec2 high = centreCell + 1.0;
    for (int ball = 0; ball < 8; ++ball) {
        vec3 offset = ballCentre(ball) - eye;
        float reach = ballRadius(ball) * glowReach;
        float along = dot(offset, axes[0]);
        vec2 spanX = tangentSpan(along, dot(offset, axes[1]), reach) / (aspect * halfViewHeight);
        vec2 spanY = tangentSpan(along, dot(offset, axes[2]), reach) / halfViewHeight;
        // From -1 .. 1 across the screen to cells, rounded outwards.
        low = min(low, floor((vec2(spanX.x, spanY.x) * 0.5 + 0.5) * cellCount));
        high = max(high, ceil((vec2(spanX.y, spanY.y) * 0.5 + 0.5) * cellCount));
    }
    return clamp(vec4(low, high), vec4(0.0), cellCount.xyxy);
}

void main()
{
    // Steps of the code's clock, so that the pixelizer's sky sees the same camera.
    float clock = floor(clamp(sceneClock(), 0.0, 20.47) * clockSteps + 0.5) / clockSteps;
    // The resting camera looks at the origin; so does the moving one.
    vec3 centre = cameraPosition - dot(cameraPosition, cameraOrientation[0]) * cameraOrientation[0];
    vec3 eye;
    mat3 axes = sceneCamera(cameraPosition, centre, clock, eye);

    vec2 position = corner.xy;
    bool wide = aspectRatio > 1.5;
    regionCode = 1.0;
    if (wide) {
        vec4 block = glowBlock(aspectRatio, eye, axes);
        position = mix(block.xy, block.zw, corner.xy * 0.5 + 0.5) / cellCount * 2.0 - 1.0;
        regionCode = frameCode(block, clock);
    }
    missBase = wide ? -1.0 : 0.0;
    skyShare = wide ? 0.0 : 1.0;
    rayDirection = axes[0] + (position.x * aspectRatio * halfViewHeight) * axes[1]
                 + (position.y * halfViewHeight) * axes[2];

    for (int ball = 0; ball < 8; ++ball) {
        int group = ball / 4;
        int lane = ball % 4;
        vec3 offset = ballCentre(ball) - eye;
        float radius = ballRadius(ball);
        float radius2 = radius * radius;
        offsetX[group][lane] = offset.x;
        offsetY[group][lane] = offset.y;
        offsetZ[group][lane] = offset.z;
        inverseRadius2[group][lane] = 1.0 / radius2;
        reachBase[group][lane] = radius2 * (1.0 - innerTerm) - dot(offset, offset);
        // Colour channel -0.25 .. 1.0 sweeps most of the hue circle.
        float hue = 6.2831853 * (0.62 + 0.8 * ballPos[5 * ball + 4]);
        chromaCos[group][lane] = saturation * cos(hue);
        chromaSin[group][lane] = saturation * sin(hue);
    }
    vec3 grid;
    skyColours(clock, skyLow, skyHigh, horizonGlow, grid);
    // The grid covers about a fifth of the floor.
    floorShine = 0.2 * grid;
    float lead = leadEntry(clock);
    keyColour = mix(vec3(1.0, 0.96, 0.9), vec3(1.12, 1.0, 0.86), lead);
    rimColour = mix(vec3(0.6, 0.75, 1.0), vec3(1.0, 0.55, 1.1), lead);
    gl_Position = vec4(position, 0.0, 1.0);
}
