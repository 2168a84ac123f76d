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
