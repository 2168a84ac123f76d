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

// The sky along `ray`, whose direction rises by `up` (ray.y itself for a ray of length 1):
// violet above, dark blue below, a soft magenta band along the horizon, a pale light overhead
// that the balls reflect, and a faint grid on a floor far below (groundDepth under the eye, its
// lines on whole numbers around groundOrigin) that fades into the distance. The floor point
// needs no normalised ray: where the ray dips by less than 0.02 the grid has faded out anyway.
vec3 sky(vec3 ray, float up)
{
    vec3 colour = mix(vec3(0.05, 0.06, 0.10), vec3(0.02, 0.01, 0.06), clamp(up * 1.6 + 0.3, 0.0, 1.0));
    float band = max(1.0 - abs(up + 0.08) * 6.0, 0.0);
    float overhead = max(up * 2.5 - 1.5, 0.0);
    vec2 ground = groundOrigin + (groundDepth / max(-ray.y, 0.02)) * ray.xz;
    vec2 line = abs(ground - round(ground));
    float grid = max(1.0 - smallerOfPositive(line.x, line.y) * 18.0, 0.0) * clamp(-1.25 * up - 0.07, 0.0, 1.0);
    return colour + vec3(0.10, 0.05, 0.14) * (band * band) + vec3(0.30, 0.28, 0.34) * overhead
         + vec3(0.06, 0.04, 0.11) * grid;
}
