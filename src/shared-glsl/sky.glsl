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
