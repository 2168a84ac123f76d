#version 330 core

// The full-screen quad as it stands: the Life pass derives each cell from gl_FragCoord. Every
// cell of a generation hears the same beat, so it is worked out here, once per corner rather
// than once per cell, and handed on as flat varyings.
//
// Generation g is shown on frame 801 + g, and frame n is shown at sample n * 882 of the song, so
// a generation knows the song row and tick it is seen at; the drum hits and section starts come
// from the sync table below. Each pulse is 1 on the frame on screen when its hit sounds (the hit
// at sample s sounds while frame s / 882 is shown) and eases back after.

layout(location = 0) in vec3 corner;

// The previous generation, or the picture the first one seeds from (the fragment stage's).
uniform sampler2D gameTexture;

flat out float kick;
flat out float snare;
flat out int crashFrames;          // since the latest crash, -1 for none in the last two rows
flat out int sectionFrames;        // the same for the latest section start

// The cell encoding, as the fragment stage reads it.
const float STATE_MARK = 2.0;
const uint GENERATION_WRAP = 16384u;

// sync table begin: written by tools/compose_korvane.py from the score; do not edit
// Song rows 16-47, which frames 801-2400 show (frame n at sample n * 882).
// A row is 16 ticks of 2756 samples; per row one mask per lane, bit t set where a hit
// begins on tick t. Lanes: kick, snare, crash, section start.
const int FIRST_LIFE_FRAME = 801;  // the frame that shows generation 0
const int SAMPLES_PER_FRAME = 882; // 44100 samples a second, 50 frames a second
const int TICKS_PER_ROW = 16;
const int SAMPLES_PER_TICK = 2756;
const int SYNC_FIRST_ROW = 16;
const int SYNC_ROWS = 32;
const uvec4 SYNC_TABLE[SYNC_ROWS] = uvec4[](
    uvec4(0x0401u, 0x0100u, 0x0001u, 0x0001u),  // 16 F#m x.........x..... ........x....... x............... | scene 2: Life, bare drums and bass
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 17 D   x.........x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 18 A   x.........x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 19 E   x.........x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 20 Bm  x.........x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 21 C#m x.........x..... ........x....... ................
    uvec4(0x0441u, 0x0100u, 0x0000u, 0x0000u),  // 22 D   x.....x...x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 23 E   x.........x..... ........x....... ................
    uvec4(0x0441u, 0x0100u, 0x0000u, 0x0001u),  // 24 D   x.....x...x..... ........x....... ................ | the groove in full
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 25 E   x.........x..... ........x....... ................
    uvec4(0x0441u, 0x0100u, 0x0000u, 0x0000u),  // 26 C#m x.....x...x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 27 F#m x.........x..... ........x....... ................
    uvec4(0x0441u, 0x0100u, 0x0000u, 0x0000u),  // 28 D   x.....x...x..... ........x....... ................
    uvec4(0x0401u, 0x0100u, 0x0000u, 0x0000u),  // 29 E   x.........x..... ........x....... ................
    uvec4(0x0441u, 0x5100u, 0x0000u, 0x0000u),  // 30 C#  x.....x...x..... ........x...x.x. ................
    uvec4(0x0041u, 0x0050u, 0x0000u, 0x0001u),  // 31 C#  x.....x......... ....x.x......... ................ | fill, then a stop
    uvec4(0x0141u, 0x0100u, 0x0001u, 0x0001u),  // 32 F#m x.....x.x....... ........x....... x............... | scene 3: torus, the climax
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 33 D   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 34 A   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x5100u, 0x0000u, 0x0000u),  // 35 E   x.....x.x....... ........x...x.x. ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 36 D   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 37 E   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 38 C#m x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x5100u, 0x0000u, 0x0000u),  // 39 F#m x.....x.x....... ........x...x.x. ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0001u),  // 40 Bm  x.....x.x....... ........x....... ................ | climax phrase
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 41 F#m x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 42 D   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x5100u, 0x0000u, 0x0000u),  // 43 E   x.....x.x....... ........x...x.x. ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 44 D   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 45 E   x.....x.x....... ........x....... ................
    uvec4(0x0141u, 0x0100u, 0x0000u, 0x0000u),  // 46 C#  x.....x.x....... ........x....... ................
    uvec4(0x0001u, 0x0000u, 0x0001u, 0x0001u)   // 47 F#m x............... ................ x............... | last chord, ringing to the end
);
// sync table end

const int KICK = 0;
const int SNARE = 1;
const int CRASH = 2;
const int SECTION_START = 3;

const float KICK_FADE = 2.2;       // frames for a flare to fall to 1/e
const float SNARE_FADE = 3.0;

bool isState(vec4 texel)
{
    return texel.a >= STATE_MARK && texel.a < 16777216.0;
}

// The generation the fragment stage draws. Every cell of a state carries the same generation,
// so one texel tells it; a picture is seeded as generation 0.
uint nextGeneration()
{
    vec4 first = texelFetch(gameTexture, ivec2(0, 0), 0);
    if (!isState(first))
        return 0u;
    return ((uint(first.a - STATE_MARK) >> 9) + 1u) % GENERATION_WRAP;
}

// Frames since the latest hit of `lane` that sounds while `frame` or one before it is shown, or
// -1 when there was none in the last `lookback` ticks. Rows outside the table have no hits.
int framesSinceHit(int frame, int lane, int lookback)
{
    int lastTick = (frame * SAMPLES_PER_FRAME + SAMPLES_PER_FRAME - 1) / SAMPLES_PER_TICK;
    for (int back = 0; back < lookback; ++back) {
        int tick = lastTick - back;
        int row = tick / TICKS_PER_ROW - SYNC_FIRST_ROW;
        if (row < 0)
            break;
        if (row < SYNC_ROWS && ((SYNC_TABLE[row][lane] >> uint(tick % TICKS_PER_ROW)) & 1u) != 0u)
            return frame - tick * SAMPLES_PER_TICK / SAMPLES_PER_FRAME;
    }
    return -1;
}

float fading(int since, float fade)
{
    return since < 0 ? 0.0 : exp(-float(since) / fade);
}

void main()
{
    int frame = FIRST_LIFE_FRAME + int(nextGeneration());
    kick = fading(framesSinceHit(frame, KICK, TICKS_PER_ROW), KICK_FADE);
    snare = fading(framesSinceHit(frame, SNARE, TICKS_PER_ROW), SNARE_FADE);
    crashFrames = framesSinceHit(frame, CRASH, 2 * TICKS_PER_ROW);
    sectionFrames = framesSinceHit(frame, SECTION_START, 2 * TICKS_PER_ROW);
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
