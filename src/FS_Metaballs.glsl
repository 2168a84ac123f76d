#version 330 core

// Eight balls of a compact polynomial field, each term q^2 with q = max(1 - d^2 / r^2, 0),
// drawn where the sum reaches `threshold`. Along one ray every q is a quadratic in t, so the
// field needs no 3-D evaluation, each ball's reach gives an exact miss test, and the march
// covers only the short interval the balls span.
//
// A software rasterizer runs every line outside a loop for every pixel, and square roots and
// divisions cost it many times a multiply, so per-ball work outside the march is kept to a few
// multiply-adds, and the square roots come from the float's bits instead. A uniform read here
// costs it more per pixel than a flat varying, so everything per frame comes as flat varyings.
// The sky the balls stand in front of is drawn by the pixelizer, in the wide picture behind the
// glow too (see VS_Metaballs.glsl); here only the square picture draws it, without the floor's
// grid, which the balls reflect as its spread-out light.

noperspective in vec3 rayDirection;
flat in vec4 offsetX[2];
flat in vec4 offsetY[2];
flat in vec4 offsetZ[2];
flat in vec4 inverseRadius2[2];
flat in vec4 reachBase[2];
flat in vec4 chromaCos[2];
flat in vec4 chromaSin[2];

flat in vec3 skyLow;
flat in vec3 skyHigh;
flat in vec3 horizonGlow;
flat in vec3 floorShine;
flat in vec3 keyColour;
flat in vec3 rimColour;
flat in float missBase;         // -1 where the pixelizer adds the sky, else 0
flat in float skyShare;         // 0 where the pixelizer adds the sky, else 1
flat in float regionCode;       // the alpha of every pixel: the block of cells drawn, coded

out vec4 fragColor;

const float threshold = 0.2;
const int marchSteps = 12;
// Where the sum reaches threshold, some ball's own q is at least sqrt(threshold / 8).
const float innerTerm = 0.1581139;

const vec3 keyLight = vec3(-0.38, 0.80, 0.46);
const vec3 rimLight = vec3(0.60, 0.25, -0.76);

// sqrt within +0 % .. +6.1 % for x >= 0: never below the true root, which is all a bound needs.
// For -1e-3 <= x < 0 it gives -2.7e19 or less, far beyond any distance in the scene.
vec4 roughSqrtAbove(vec4 x)
{
    return intBitsToFloat(0x1fc00010 + (floatBitsToInt(x) >> 1));
}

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

void main()
{
    vec3 direction = rayDirection * inverseLength(rayDirection);
    // Distance along the ray to the middle of each ball's chord.
    vec4 centreA = direction.x * offsetX[0] + direction.y * offsetY[0] + direction.z * offsetZ[0];
    vec4 centreB = direction.x * offsetX[1] + direction.y * offsetY[1] + direction.z * offsetZ[1];

    // Half the chord where q >= innerTerm, squared; negative where the ray passes too far off.
    vec4 reach2A = reachBase[0] + centreA * centreA;
    vec4 reach2B = reachBase[1] + centreB * centreB;
    // q(t) = peak - k (t - centre)^2: the peak is each ball's largest q on this ray.
    vec4 peakA = innerTerm + inverseRadius2[0] * reach2A;
    vec4 peakB = innerTerm + inverseRadius2[1] * reach2B;

    // The interval where some ball's q can reach innerTerm; a ball out of reach gets a huge
    // negative half chord, which moves its ends out of the min and max.
    vec4 halfA = roughSqrtAbove(max(reach2A, -1e-3));
    vec4 halfB = roughSqrtAbove(max(reach2B, -1e-3));
    // Clamped at 0, the ends compare like their bits as integers (see smallerOfPositive).
    ivec4 nearA = floatBitsToInt(max(centreA - halfA, 0.0));
    ivec4 nearB = floatBitsToInt(max(centreB - halfB, 0.0));
    ivec4 farA = floatBitsToInt(max(centreA + halfA, 0.0));
    ivec4 farB = floatBitsToInt(max(centreB + halfB, 0.0));
    ivec4 nearAB = min(nearA, nearB);
    ivec4 farAB = max(farA, farB);
    float tStart = intBitsToFloat(min(min(nearAB.x, nearAB.y), min(nearAB.z, nearAB.w)));
    float tEnd = intBitsToFloat(max(max(farAB.x, farAB.y), max(farAB.z, farAB.w)));

    // No q on the ray exceeds its peak, so where the peaks' squares cannot add up to the
    // threshold the ray misses, and needs a single pass of the march below. That takes in the
    // rays with no ball in reach: each of their peaks is below innerTerm, and eight
    // innerTerm^2 make the threshold.
    vec4 topA = max(peakA, 0.0);
    vec4 topB = max(peakB, 0.0);
    bool inReach = dot(topA, topA) + dot(topB, topB) >= threshold;
    int steps = inReach ? marchSteps : 1;
    float dt = (tEnd - tStart) * (1.0 / float(marchSteps));
    // March until the field crosses the threshold, then take the false-position point inside
    // the last step. Every value the loop carries costs the rasterizer a masked store per pass,
    // so it carries only the point, the field there and before it, and the count; the point's
    // division is made once, after the loop. The test sits at the end of the body: a loop's
    // exit test costs the rasterizer a whole masked pass of the body.
    float t = tStart;
    float field = 0.0;
    float fieldBefore = 0.0;
    int step = 0;
    do {
        fieldBefore = field;
        t += dt;
        vec4 da = t - centreA;
        vec4 db = t - centreB;
        vec4 pa = max(peakA - inverseRadius2[0] * (da * da), 0.0);
        vec4 pb = max(peakB - inverseRadius2[1] * (db * db), 0.0);
        field = dot(pa, pa) + dot(pb, pb);
        ++step;
    } while (field < threshold && step < steps);
    bool hit = field >= threshold;
    t -= hit ? dt * (field - threshold) / max(field - fieldBefore, 1e-6) : 0.0;

    // The terms at the hit give the normal (the field's gradient, the sum of q k (point - centre))
    // and the colour weights; a miss glows in the colours of the balls it passes closest to.
    vec4 da = t - centreA;
    vec4 db = t - centreB;
    vec4 qa = max(peakA - inverseRadius2[0] * (da * da), 0.0);
    vec4 qb = max(peakB - inverseRadius2[1] * (db * db), 0.0);
    vec4 wa = qa * inverseRadius2[0];
    vec4 wb = qb * inverseRadius2[1];
    vec3 centreSum = vec3(dot(wa, offsetX[0]) + dot(wb, offsetX[1]),
                          dot(wa, offsetY[0]) + dot(wb, offsetY[1]),
                          dot(wa, offsetZ[0]) + dot(wb, offsetZ[1]));
    vec3 gradient = direction * (t * dot(wa + wb, vec4(1.0))) - centreSum;
    vec3 normal = gradient * inverseLength(gradient);

    vec4 glowA = max(peakA + 0.5, 0.0);
    vec4 glowB = max(peakB + 0.5, 0.0);
    vec4 weightA = hit ? qa * qa : glowA * glowA * glowA;
    vec4 weightB = hit ? qb * qb : glowB * glowB * glowB;
    vec3 sums = vec3(dot(weightA + weightB, vec4(1.0)),
                     dot(weightA, chromaCos[0]) + dot(weightB, chromaCos[1]),
                     dot(weightA, chromaSin[0]) + dot(weightB, chromaSin[1]));
    // Each primary is 0.5 + saturation * cos(hue + its phase): linear in the hue vector, so
    // the weighted blend of the balls' colours comes from the weighted sums.
    float weight = sums.x;
    vec3 blend = vec3(0.5 * weight) + sums.y * vec3(1.0, -0.5, -0.5) - sums.z * vec3(0.0, 0.8660254, -0.8660254);

    // The reflection, the grazing angle and the highlight all come from the one dot product.
    float facing = dot(normal, direction);
    vec3 reflected = direction - (2.0 * facing) * normal;
    vec3 skyRay = hit ? reflected : direction;
    float up = skyRay.y;
    vec3 environment = skyGradient(up) + vec3(0.30, 0.28, 0.34) * max(up * 2.5 - 1.5, 0.0)
                     + floorShine * floorFade(up);
    vec3 glow = missBase + skyShare * environment + (missBase + skyShare) * 0.23 * blend;

    vec3 albedo = blend * (1.0 / max(weight, 1e-6));
    float grazing = 1.0 + min(facing, 0.0);
    float grazing2 = grazing * grazing;
    // The Fresnel term times the reflection's strength of 4.
    float fresnel = 0.16 + 3.84 * grazing2 * grazing2 * grazing;
    float diffuse = dot(normal, keyLight);
    // dot(reflected, keyLight), without the vector.
    float highlight = max(dot(direction, keyLight) - 2.0 * facing * diffuse, 0.0);
    diffuse = max(diffuse, 0.0);
    float ambient = 0.22 + 0.12 * normal.y;
    highlight *= highlight;   // ^2
    highlight *= highlight;   // ^4
    highlight *= highlight;   // ^8
    highlight *= highlight;   // ^16
    highlight *= highlight;   // ^32
    float rim = max(dot(normal, rimLight), 0.0);
    rim *= rim * grazing;
    vec3 ball = albedo * (diffuse * keyColour + ambient)
              + highlight * 1.3
              + rim * rimColour
              + fresnel * environment;
    fragColor = vec4(hit ? ball : glow, regionCode);
}
