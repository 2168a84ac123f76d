#version 330 core

// One generation of the automaton on a 32 x 32 torus (edges wrap).
//
// Rule: Conway's B3/S23, plus a rare spontaneous birth on exactly two neighbours, which keeps
// still lifes and blinkers from settling for good; and neighbourhoods that have not changed
// for a while are re-seeded with gliders now and then, so the grid never dies out. The rule is
// applied only on the frames the vertex stage marks as steps (the song's 8ths in scene 2, its
// 16ths in scene 3); on the frames between, the cells keep their state and only their colours
// move.
//
// A texel is both the cell's state and its colour (the torus shows the texels as they stand):
//   rgb   the colour, eased frame by frame towards the colour of the cell's state, so cells light
//         up and go out over a few frames instead of blinking;
//   alpha STATE_MARK + generation * 512 + alive * 256 + age, an exact integer in a float.
//         generation counts the passes (one a frame); age the passes since the cell last changed
//         (capped at 255).
// Any texel with alpha below STATE_MARK is a picture, not a state: the first generation reads
// the picture as cells, whatever its alpha (its bright parts become Life soup, its dark space
// gets gliders), and keeps its colours, burnt as the mosaic that ends scene 1 shows them.
//
// The colours follow the music: the beat of the generation comes from the vertex stage, which
// reads it from the sync table of the song's drum hits and section starts. The kick makes live
// cells flare and the dark grid breathe, the snare fans the embers, and a crash or a section
// start sends a wave of light out from the middle. The palette goes from the burn's fire into
// scene 2's cold one, heats up again at the end of scene 2 for scene 3, and in the last frames
// every cell goes out to the torus scene's background colour. The dark parts carry most of the
// pulse: there it shows most and changes the relative luminance least, so the pictures pulse
// without flashing.

uniform sampler2D gameTexture;

// The beat and the moment of this generation, from the vertex stage.
flat in float kick;                // 1 on the frame a kick sounds, easing back after
flat in float snare;
flat in int crashFrames;           // since the latest crash, -1 for none in the last two rows
flat in int sectionFrames;         // the same for the latest section start
flat in int stepTick;              // the song tick that advances the automaton now, -1 on a still frame
flat in float heat;                // 0 scene 2's cold palette, 1 the fire of the burn and of scene 3
flat in float settle;              // how far a cell's colour moves towards its new colour
flat in float ending;              // 0 until the last frames, 1 on the last
flat in int titleFrames;           // since the name was stamped into the grid, -1 before
flat in float calm;                // 1 while the torus scene's camera is closest

layout(location = 0) out vec4 cell;

const int GRID = 32;
const float STATE_MARK = 2.0;
const uint MAX_AGE = 255u;
const uint GENERATION_WRAP = 16384u;

const uint NOISE_BIRTHS = 45u;     // out of 1024 cells with exactly two neighbours
const uint QUIET_AGE = 40u;        // a neighbourhood this many frames still is re-seeded ...
const int RESEED_TICKS = 8;        // ... on the steps of every eighth tick
const uint GLIDER_TILES = 255u;    // out of 256 8 x 8 tiles of a quiet area get a glider

const float KICK_FLARE = 0.45;     // how far a live cell turns towards white-hot on the kick
const float KICK_LIFT = 0.35;      // and how much lighter the dead cells' base grows
const float WASH_CROSSING = 14.0;  // frames for the wave to go from the middle to the corners
const float WASH_FADE = 22.0;      // frames for the wave's light to fall to 1/e where it passed
const float SECTION_WASH = 0.6;    // a section start without a crash sends a fainter wave
const float CALMING = 0.35;        // how far the cells' colours close in on the ember when calm
const vec3 EMBER_TONE = vec3(0.62, 0.24, 0.08);

// The torus scene clears its window to this colour; the cells end in it.
const vec3 BACKGROUND = vec3(0.15, 0.1, 0.1);

// The name, stamped as live cells into the middle of the grid: 25 x 7 cells, one row of bits
// per row of cells from the top, bit x for column x. It is held against the automaton for
// TITLE_HOLD frames, with the cells around it kept dead, then left for Life to eat.
const int TITLE_WIDTH = 25;
const int TITLE_HEIGHT = 7;
const ivec2 TITLE_TOP_LEFT = ivec2(3, 19);
const uint TITLE[TITLE_HEIGHT] = uint[](0x5400u, 0x5000u, 0xe6552eu, 0x1295529u, 0x1295529u, 0x12655ceu, 0x8u);
const int TITLE_HOLD = 100;
const float TITLE_GLOW_FADE = 60.0;
const float TITLE_SETTLE = 0.7;    // the stamp shows at once, not eased in

// Scene 1's burn at its height, as VS_Pixelizer.glsl and FS_Pixelizer.glsl map each colour
// (imageBurn 1): the seed's cells start in the colours of the mosaic they continue.
const vec3 BURN_HEAT_WEIGHTS = 3.0 * vec3(0.3, 0.55, 0.15);
const vec3 BURN_GAIN = vec3(2.4, 1.6, 1.3);
const vec3 BURN_ONSET = vec3(0.12, 0.3, 0.62);
const float BURN_KEEP = 0.9;

// How the seed reads the picture: the mosaic that ends scene 1 shows 32 x 18 cells of 40 pixels
// across the 1280 x 720 window, and the Life scene opens on grid rows 7-24 at that size, so
// cell (x, y) takes the picture's colour where the mosaic's cell took it: at window pixel
// (40 x + 20.5, 40 (y - 7) + 20.5). The picture is the same view drawn square, 32 x 32 across
// the window's middle 720 x 720 pixels (22.5 pixels a texel); cells beyond it take its edge.
const float MOSAIC_CELL = 40.0;
const float MOSAIC_FIRST_ROW = 7.0;
const float PICTURE_TEXEL = 22.5;
const vec2 WINDOW_MIDDLE = vec2(640.0, 360.0);

uint hash(uint x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

bool isState(vec4 texel)
{
    return texel.a >= STATE_MARK && texel.a < 16777216.0;
}

uint stateCode(vec4 texel)
{
    return uint(texel.a - STATE_MARK);
}

// The brightest channel as it would be displayed: a saturated ball counts as bright as a grey
// one, and an over-exposed highlight no brighter than white.
float brightness(vec4 texel)
{
    vec3 c = clamp(texel.rgb, 0.0, 1.0);
    return max(c.r, max(c.g, c.b));
}

vec3 burnt(vec3 colour)
{
    vec3 fire = clamp(dot(colour, BURN_HEAT_WEIGHTS) * BURN_GAIN - BURN_ONSET, 0.0, 1.0);
    return clamp(colour * BURN_KEEP + fire, 0.0, 1.0);
}

// The light of a wave that set out `since` frames ago, where it stands `delay` frames out.
float wave(int since, float delay)
{
    float sinceHere = float(since) - delay;
    return since < 0 || sinceHere < 0.0 ? 0.0 : exp(-sinceHere / WASH_FADE);
}

bool inTitleBox(ivec2 p, int margin)
{
    ivec2 q = ivec2(p.x - TITLE_TOP_LEFT.x, TITLE_TOP_LEFT.y - p.y);
    return q.x >= -margin && q.x < TITLE_WIDTH + margin && q.y >= -margin && q.y < TITLE_HEIGHT + margin;
}

bool titleCell(ivec2 p)
{
    ivec2 q = ivec2(p.x - TITLE_TOP_LEFT.x, TITLE_TOP_LEFT.y - p.y);
    return inTitleBox(p, 0) && ((TITLE[q.y] >> uint(q.x)) & 1u) != 0u;
}

// The colour a cell's state calls for, in the palette of the moment: cold (ice on deep blue) at
// heat 0, fire (white-hot through orange on dark crimson) at heat 1.
vec3 cellColour(bool alive, uint age, ivec2 p)
{
    // Dead cells: a base lighter towards the middle of the grid and darker on its edge rows and
    // columns, so that every face of the torus reads as a tile of its own.
    vec2 q = (vec2(p) + 0.5) / float(GRID) - 0.5;
    float middle = 1.0 - dot(q, q) * 2.2;
    float rim = max(abs(q.x), abs(q.y)) > 0.47 ? 0.55 : 1.0;
    vec3 coldBase = mix(vec3(0.04, 0.08, 0.18), vec3(0.10, 0.21, 0.40), middle);
    vec3 hotBase = mix(vec3(0.16, 0.035, 0.03), vec3(0.38, 0.09, 0.05), middle);
    vec3 base = mix(coldBase, hotBase, heat) * rim * (1.0 + KICK_LIFT * kick);
    // The wave reaches a cell as it spreads from the middle (the cells by the middle at once)
    // and leaves it lit, fading.
    float delay = floor(WASH_CROSSING * length(q) * 1.41421356);
    float wash = max(wave(crashFrames, delay), SECTION_WASH * wave(sectionFrames, delay));
    base += wash * mix(vec3(0.06, 0.15, 0.34), vec3(0.3, 0.12, 0.03), heat);
    float a = float(age);
    if (alive) {
        // White when born, settling into the palette's colour; cells that sit still deepen.
        vec3 coldYoung = mix(vec3(0.85, 1.0, 1.0), vec3(0.35, 0.92, 0.95), smoothstep(2.0, 14.0, a));
        vec3 cold = mix(coldYoung, vec3(0.3, 0.55, 1.0), smoothstep(30.0, 120.0, a));
        vec3 hotYoung = mix(vec3(1.0, 0.88, 0.45), vec3(1.0, 0.62, 0.12), smoothstep(2.0, 14.0, a));
        vec3 hot = mix(hotYoung, vec3(0.88, 0.3, 0.05), smoothstep(30.0, 120.0, a));
        return mix(mix(cold, hot, heat), vec3(1.0, 0.97, 0.9), KICK_FLARE * kick);
    }
    // The dead leave an ember that cools into the base; the snare fans it brighter.
    vec3 coldEmber = mix(vec3(0.45, 0.2, 0.7), vec3(0.7, 0.35, 0.85), snare);
    vec3 hotEmber = mix(vec3(0.62, 0.14, 0.05), vec3(0.88, 0.3, 0.08), snare);
    return mix(base, mix(coldEmber, hotEmber, heat), exp(-a / 9.0) * 0.8);
}

vec4 encode(vec3 colour, bool alive, uint age, uint generation)
{
    uint code = generation * 512u + (alive ? 256u : 0u) + min(age, MAX_AGE);
    return vec4(colour, STATE_MARK + float(code));
}

// Gliders on a lattice of 8 x 8 tiles shifted by the generation; each tile gets one glider or
// none, at its own place in the tile and heading its own way.
bool gliderCell(ivec2 p, uint generationHash)
{
    ivec2 shifted = p + ivec2(int(generationHash & 7u), int((generationHash >> 3) & 7u));
    ivec2 tile = (shifted >> 3) & 3;
    uint tileHash = hash(generationHash ^ uint(tile.x + 4 * tile.y) * 0x27d4eb2du);
    if ((tileHash & 255u) >= GLIDER_TILES)
        return false;
    ivec2 place = ivec2(int((tileHash >> 11) % 6u), int((tileHash >> 14) % 6u));
    ivec2 g = (shifted & 7) - place;
    if ((tileHash & 256u) != 0u) g.x = 2 - g.x;
    if ((tileHash & 512u) != 0u) g.y = 2 - g.y;
    if ((tileHash & 1024u) != 0u) g = g.yx;
    return (g.x == 1 && g.y == 0) || (g.x == 2 && g.y == 1) || (g.y == 2 && g.x >= 0 && g.x <= 2);
}

// The picture's texel that the mosaic's cell over grid cell p showed.
ivec2 pictureTexel(ivec2 p)
{
    vec2 windowPixel = MOSAIC_CELL * (vec2(p) - vec2(0.0, MOSAIC_FIRST_ROW)) + 20.5;
    vec2 texel = floor(float(GRID / 2) + (windowPixel - WINDOW_MIDDLE) / PICTURE_TEXEL);
    return ivec2(clamp(texel, 0.0, float(GRID - 1)));
}

// The picture is read against its own range of brightness, so a dim or a bright picture
// seeds alike: its bright parts become Life soup, and gliders are dropped into its dark space
// so that even a small or flat picture starts a lively grid.
vec4 seedCell(ivec2 p)
{
    float low = 1.0;
    float high = 0.0;
    for (int i = 0; i < GRID * GRID; ++i) {
        float b = brightness(texelFetch(gameTexture, ivec2(i % GRID, i / GRID), 0));
        low = min(low, b);
        high = max(high, b);
    }
    vec4 picture = texelFetch(gameTexture, pictureTexel(p), 0);
    float relative = (brightness(picture) - low) / max(high - low, 1e-6);
    float density = 0.5 * smoothstep(0.1, 0.35, relative);
    bool alive = float(hash(uint(p.x + GRID * p.y) + 0x5bd1e995u) & 1023u) < density * 1024.0;
    if (relative < 0.1 && gliderCell(p, hash(0x2545f491u)))
        alive = true;
    // The dead have been dead for a while (no embers), and their space will be re-seeded soon.
    return encode(burnt(max(picture.rgb, 0.0)), alive, alive ? 0u : QUIET_AGE - 1u, 0u);
}

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy) & (GRID - 1);
    vec4 own = texelFetch(gameTexture, p, 0);
    if (!isState(own)) {
        cell = seedCell(p);
        return;
    }

    int neighbours = 0;
    uint quietAge = MAX_AGE;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            uint code = stateCode(texelFetch(gameTexture, (p + ivec2(dx, dy)) & (GRID - 1), 0));
            quietAge = min(quietAge, code & 255u);
            if (dx != 0 || dy != 0)
                neighbours += int((code >> 8) & 1u);
        }
    }

    uint code = stateCode(own);
    bool wasAlive = ((code >> 8) & 1u) != 0u;
    uint generation = ((code >> 9) + 1u) % GENERATION_WRAP;
    uint generationHash = hash(generation * 0x9e3779b9u + 1u);
    uint cellHash = hash(uint(p.x + GRID * p.y) ^ generationHash);

    bool alive = wasAlive;
    if (stepTick >= 0) {
        alive = wasAlive ? (neighbours == 2 || neighbours == 3)
                         : (neighbours == 3 || (neighbours == 2 && (cellHash & 1023u) < NOISE_BIRTHS));
        if (quietAge >= QUIET_AGE && stepTick % RESEED_TICKS == 0 && gliderCell(p, generationHash))
            alive = true;
    }
    bool title = titleFrames >= 0 && titleCell(p);
    bool stamped = titleFrames >= 0 && titleFrames < TITLE_HOLD && inTitleBox(p, 1);
    if (stamped)
        alive = title;

    uint age = alive == wasAlive ? min((code & 255u) + 1u, MAX_AGE) : 0u;
    vec3 target = cellColour(alive, age, p);
    if (title && alive)
        target = mix(target, vec3(1.0, 0.96, 0.86), exp(-max(float(titleFrames - TITLE_HOLD), 0.0) / TITLE_GLOW_FADE));
    target = mix(target, EMBER_TONE, CALMING * calm);
    vec3 colour = mix(clamp(own.rgb, 0.0, 1.0), target, stamped ? max(settle, TITLE_SETTLE) : settle);
    // The dead go out first, the living last.
    colour = mix(colour, BACKGROUND, smoothstep(0.0, alive ? 1.0 : 0.7, ending));
    cell = encode(colour, alive, age, generation);
}
