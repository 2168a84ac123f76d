#version 330 core

// Eight balls of a compact polynomial field, each term q^2 with q = max(1 - d^2 / r^2, 0),
// drawn where the sum reaches `threshold`. Along one ray every q is a quadratic in t, so the
// field needs no 3-D evaluation, each ball's reach gives an exact miss test, and the march
// covers only the short interval the balls span. Everything outside the march loop runs for
// every pixel, so the ball and the background share one colour blend and one sky lookup.

in vec3 rayDirection;
flat in vec4 scaledOffsetX[2];
flat in vec4 scaledOffsetY[2];
flat in vec4 scaledOffsetZ[2];
flat in vec4 inverseRadius2[2];
flat in vec4 eyeInside[2];
flat in vec4 chromaCos[2];
flat in vec4 chromaSin[2];

uniform vec3 cameraPosition;

out vec4 fragColor;

const float threshold = 0.2;
const int marchSteps = 12;
// Where the sum reaches threshold, some ball's own q is at least sqrt(threshold / 8).
const float innerTerm = 0.1581139;

const float floorHeight = -2.6;

const vec3 keyLight = vec3(-0.38, 0.80, 0.46);
const vec3 rimLight = vec3(0.60, 0.25, -0.76);

// Violet above, dark blue below, a soft magenta band along the horizon, a pale light overhead
// that the balls reflect, and a faint grid on a floor far below that fades into the distance.
vec3 sky(vec3 direction)
{
    float up = direction.y;
    vec3 colour = mix(vec3(0.05, 0.06, 0.10), vec3(0.02, 0.01, 0.06), clamp(up * 1.6 + 0.3, 0.0, 1.0));
    float band = max(1.0 - abs(up + 0.08) * 6.0, 0.0);
    float overhead = max(up * 2.5 - 1.5, 0.0);
    float distance = (floorHeight - cameraPosition.y) / min(up, -1e-3);
    vec2 ground = cameraPosition.xz + distance * direction.xz;
    vec2 line = abs(fract(ground * 0.5) - 0.5);
    float grid = max(1.0 - min(line.x, line.y) * 18.0, 0.0) * step(up, -0.02) / (1.0 + 0.02 * distance * distance);
    return colour + vec3(0.10, 0.05, 0.14) * (band * band) + vec3(0.30, 0.28, 0.34) * overhead
         + vec3(0.06, 0.04, 0.11) * grid;
}

void main()
{
    vec3 direction = normalize(rayDirection);
    // Distance along the ray to the middle of each ball's chord, times 1 / radius^2.
    vec4 betaA = direction.x * scaledOffsetX[0] + direction.y * scaledOffsetY[0] + direction.z * scaledOffsetZ[0];
    vec4 betaB = direction.x * scaledOffsetX[1] + direction.y * scaledOffsetY[1] + direction.z * scaledOffsetZ[1];

    // q(t) = peak - k (t - centre)^2: the peak is each ball's largest q on this ray.
    vec4 radius2A = 1.0 / inverseRadius2[0];
    vec4 radius2B = 1.0 / inverseRadius2[1];
    vec4 centreA = betaA * radius2A;
    vec4 centreB = betaB * radius2B;
    vec4 peakA = eyeInside[0] + betaA * centreA;
    vec4 peakB = eyeInside[1] + betaB * centreB;

    // The interval where some ball's q can reach innerTerm; balls that never do stay out.
    vec4 reachA = peakA - innerTerm;
    vec4 reachB = peakB - innerTerm;
    vec4 rootA = sqrt(max(reachA, 0.0) * radius2A);
    vec4 rootB = sqrt(max(reachB, 0.0) * radius2B);
    bvec4 missA = lessThanEqual(reachA, vec4(0.0));
    bvec4 missB = lessThanEqual(reachB, vec4(0.0));
    vec4 nearAB = min(mix(centreA - rootA, vec4(1e4), missA), mix(centreB - rootB, vec4(1e4), missB));
    vec4 farAB = max(mix(centreA + rootA, vec4(-1e4), missA), mix(centreB + rootB, vec4(-1e4), missB));
    float tStart = max(min(min(nearAB.x, nearAB.y), min(nearAB.z, nearAB.w)), 0.0);
    float tEnd = max(max(farAB.x, farAB.y), max(farAB.z, farAB.w));

    // A miss glows in the colours of the balls it passes closest to.
    vec4 glowA = max(peakA + 0.9, 0.0);
    vec4 glowB = max(peakB + 0.9, 0.0);
    glowA *= glowA * glowA;
    glowB *= glowB * glowB;

    // March until the field crosses the threshold; a miss makes no steps. The loop carries as
    // few values as it can (each one costs a masked store per step on a software rasterizer),
    // so every step evaluates the eight parabolas afresh.
    int steps = tEnd > tStart ? marchSteps : 0;
    float dt = (tEnd - tStart) / float(marchSteps);
    float tAfter = tStart;
    float fieldBefore = 0.0;
    float fieldAfter = 0.0;
    for (int i = 0; i < steps && fieldAfter < threshold; ++i) {
        fieldBefore = fieldAfter;
        tAfter += dt;
        vec4 da = tAfter - centreA;
        vec4 db = tAfter - centreB;
        vec4 pa = max(peakA - inverseRadius2[0] * (da * da), 0.0);
        vec4 pb = max(peakB - inverseRadius2[1] * (db * db), 0.0);
        fieldAfter = dot(pa, pa) + dot(pb, pb);
    }
    bool hit = fieldAfter >= threshold;

    // One false-position step inside the last bracket.
    float t = tAfter - dt * (fieldAfter - threshold) / max(fieldAfter - fieldBefore, 1e-6);

    // The terms at the hit give the normal (the field's gradient) and the colour weights.
    vec4 da = t - centreA;
    vec4 db = t - centreB;
    vec4 qa = max(peakA - inverseRadius2[0] * (da * da), 0.0);
    vec4 qb = max(peakB - inverseRadius2[1] * (db * db), 0.0);
    float pull = dot(qa, inverseRadius2[0]) + dot(qb, inverseRadius2[1]);
    vec3 centreSum = vec3(dot(qa, scaledOffsetX[0]) + dot(qb, scaledOffsetX[1]),
                          dot(qa, scaledOffsetY[0]) + dot(qb, scaledOffsetY[1]),
                          dot(qa, scaledOffsetZ[0]) + dot(qb, scaledOffsetZ[1]));
    vec3 normal = normalize(direction * (t * pull) - centreSum);
    vec4 weightA = hit ? qa * qa : glowA;
    vec4 weightB = hit ? qb * qb : glowB;
    vec3 sums = vec3(dot(weightA + weightB, vec4(1.0)),
                     dot(weightA, chromaCos[0]) + dot(weightB, chromaCos[1]),
                     dot(weightA, chromaSin[0]) + dot(weightB, chromaSin[1]));
    // Each primary is 0.5 + saturation * cos(hue + its phase): linear in the hue vector, so
    // the weighted blend of the balls' colours comes from the weighted sums.
    float weight = sums.x;
    vec3 blend = vec3(0.5 * weight) + sums.y * vec3(1.0, -0.5, -0.5) - sums.z * vec3(0.0, 0.8660254, -0.8660254);

    vec3 reflected = reflect(direction, normal);
    vec3 environment = sky(hit ? reflected : direction);
    if (!hit) {
        fragColor = vec4(environment + blend * 0.08, 1.0);
        return;
    }

    vec3 albedo = blend * (1.0 / max(weight, 1e-6));
    float grazing = 1.0 - max(dot(normal, -direction), 0.0);
    float grazing2 = grazing * grazing;
    float fresnel = 0.04 + 0.96 * grazing2 * grazing2 * grazing;
    float diffuse = max(dot(normal, keyLight), 0.0);
    float ambient = 0.22 + 0.12 * normal.y;
    float highlight = max(dot(reflected, keyLight), 0.0);
    highlight *= highlight;   // ^2
    highlight *= highlight;   // ^4
    highlight *= highlight;   // ^8
    highlight *= highlight;   // ^16
    highlight *= highlight;   // ^32
    float rim = max(dot(normal, rimLight), 0.0);
    rim *= rim * grazing;
    vec3 ball = albedo * (diffuse * vec3(1.0, 0.96, 0.9) + ambient)
              + highlight * 1.3
              + rim * vec3(0.6, 0.75, 1.0)
              + fresnel * environment * 4.0;
    fragColor = vec4(ball, 1.0);
}
