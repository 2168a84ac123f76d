#version 330 core

// The full-screen quad as it stands: the Life pass derives each cell from gl_FragCoord. Every
// cell of a generation hears the same beat and lives in the same moment of the show, so both are
// worked out here, once per corner rather than once per cell, and handed on as flat varyings.
//
// Generation g is shown on frame 801 + g, and frame n is shown at sample n * 882 of the song, so
// a generation knows the song row and tick it is seen at; the drum hits and section starts come
// from the sync table below. Each pulse is 1 on the frame on screen when its hit sounds (the hit
// at sample s sounds while frame s / 882 is shown) and eases back after.
//
// The pass runs on every frame, but the automaton advances only on the frames where one of the
// song's 8ths begins in scene 2 and one of its 16ths in scene 3: patterns move with the music, at
// a pace the eye can follow, and the frames between only ease the colours.

layout(location = 0) in vec3 corner;

// The previous generation, or the picture the first one seeds from (the fragment stage's).
uniform sampler2D gameTexture;

flat out float kick;
flat out float snare;
flat out int crashFrames;          // since the latest crash, -1 for none in the last two rows
flat out int sectionFrames;        // the same for the latest section start
flat out int stepTick;             // the song tick that advances the automaton now, -1 on a still frame
flat out float heat;               // 0 scene 2's cold palette, 1 the fire of the burn and of scene 3
flat out float settle;             // how far a cell's colour moves towards its new colour this frame
flat out float ending;             // 0 until the last frames, 1 on the last: all colour gone
flat out int titleFrames;          // since the name was stamped into the grid, -1 before
flat out float calm;               // 1 while the torus scene's camera is closest, 0 far or before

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

const int TORUS_FIRST_FRAME = 1601;
const int LAST_FRAME = 2400;
const int FADE_FRAMES = 40;        // the colours go out over the show's last frames
const int TITLE_EARLIEST_ROW = 4;  // of the table: the name waits for the first section start
const int TITLE_LATEST_ROW = 15;   // after scene 2's opening, and comes in scene 2 or not at all
const float HEAT_COOLING = 220.0;  // frames for the burn's fire to cool into scene 2's palette
const float HEAT_BUILD = 50.0;     // the last frames of scene 2 heat up towards scene 3
const float OPENING_SETTLE = 0.02; // the seed's picture dissolves slowly into the cells' colours,
const float LIFE_SETTLE = 0.3;     // then a cell takes a few frames to light up or go out ...
const float TORUS_SETTLE = 0.25;   // ... and a few more on the torus, whose faces shimmer
const float SETTLE_FRAMES = 160.0; // generations over which the opening's slow blend speeds up
const float CLOCK_PER_FRAME = 0.025;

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

int frameOfTick(int tick)
{
    return tick * SAMPLES_PER_TICK / SAMPLES_PER_FRAME;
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
            return frame - frameOfTick(tick);
    }
    return -1;
}

// The tick that begins while `frame` is shown, if it falls on the scene's step: every other
// tick (the 8ths) in scene 2, every tick (the 16ths) in scene 3. A tick lasts 3.125 frames, so
// no frame sees two begin.
int stepTickOf(int frame)
{
    int tick = (frame * SAMPLES_PER_FRAME + SAMPLES_PER_FRAME - 1) / SAMPLES_PER_TICK;
    int ticksPerStep = frame < TORUS_FIRST_FRAME ? 2 : 1;
    bool begins = tick * SAMPLES_PER_TICK >= frame * SAMPLES_PER_FRAME;
    return begins && tick % ticksPerStep == 0 ? tick : -1;
}

// The frame of the first section start in the title's rows, where the name is stamped.
int titleFrame()
{
    for (int row = TITLE_EARLIEST_ROW; row <= TITLE_LATEST_ROW && row < SYNC_ROWS; ++row) {
        uint hits = SYNC_TABLE[row][SECTION_START];
        for (int tick = 0; tick < TICKS_PER_ROW; ++tick)
            if (((hits >> uint(tick)) & 1u) != 0u)
                return frameOfTick((SYNC_FIRST_ROW + row) * TICKS_PER_ROW + tick);
    }
    return -1;
}

float fading(int since, float fade)
{
    return since < 0 ? 0.0 : exp(-float(since) / fade);
}

float heatOn(int frame)
{
    if (frame >= TORUS_FIRST_FRAME)
        return 1.0;
    float burning = 1.0 - smoothstep(0.0, HEAT_COOLING, float(frame - FIRST_LIFE_FRAME));
    float building = smoothstep(float(TORUS_FIRST_FRAME) - HEAT_BUILD, float(TORUS_FIRST_FRAME), float(frame));
    return max(burning, building);
}

// How close the torus scene's camera is (TorusScene::cameraAt): it pushes the eye out from its
// orbit by 3 k units, k = 1 + sin(0.3 (clock - 40) - pi / 2), from the close-up that opens the
// scene out to the widest view and back in for the end. Close up, the faces sweep by whole
// cells a frame, so the cells' contrast is softened there.
float closeness(int frame)
{
    float u = float(frame) * CLOCK_PER_FRAME - 40.0;
    return 0.5 - 0.5 * sin(0.3 * u - 1.5707963);
}

void main()
{
    int generation = int(nextGeneration());
    int frame = FIRST_LIFE_FRAME + generation;
    kick = fading(framesSinceHit(frame, KICK, TICKS_PER_ROW), KICK_FADE);
    snare = fading(framesSinceHit(frame, SNARE, TICKS_PER_ROW), SNARE_FADE);
    crashFrames = framesSinceHit(frame, CRASH, 2 * TICKS_PER_ROW);
    sectionFrames = framesSinceHit(frame, SECTION_START, 2 * TICKS_PER_ROW);
    stepTick = stepTickOf(frame);
    heat = heatOn(frame);
    float resting = frame < TORUS_FIRST_FRAME ? LIFE_SETTLE : TORUS_SETTLE;
    settle = mix(OPENING_SETTLE, resting, smoothstep(0.0, SETTLE_FRAMES, float(generation)));
    ending = clamp(float(frame - (LAST_FRAME - FADE_FRAMES)) / float(FADE_FRAMES), 0.0, 1.0);
    int title = titleFrame();
    titleFrames = title >= 0 && frame >= title ? frame - title : -1;
    calm = frame >= TORUS_FIRST_FRAME ? closeness(frame) : 0.0;
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
