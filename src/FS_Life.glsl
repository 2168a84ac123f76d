#version 330 core

// One generation of the automaton on a 32 x 32 torus (edges wrap).
//
// Rule: Conway's B3/S23, plus a rare spontaneous birth on exactly two neighbours, which keeps
// still lifes and blinkers from settling for good; and neighbourhoods that have not changed
// for a while are re-seeded with gliders every eighth generation, so the grid never dies out.
//
// A texel is both the cell's state and its colour (the torus shows the texels as they stand):
//   rgb   the colour: bright while alive, an ember fading towards the dark base when dead;
//   alpha STATE_MARK + generation * 512 + alive * 256 + age, an exact integer in a float.
//         age counts the generations since the cell last changed (capped at 255).
// Any texel with alpha below STATE_MARK is a picture, not a state: the first generation reads
// the picture as cells, whatever its alpha (its bright parts become Life soup, its dark space
// gets gliders).
//
// The colours follow the music: the beat of the generation comes from the vertex stage, which
// reads it from the sync table of the song's drum hits and section starts. The kick makes live
// cells flare and the dark grid breathe, the snare fans the embers, and a crash or a section
// start sends a wave of cold light out from the middle. Only colours follow it, never which cells
// live. The dark parts carry most of the pulse: there it shows most and changes the relative
// luminance least, so the pictures pulse without flashing.

uniform sampler2D gameTexture;

// The beat of this generation, from the vertex stage.
flat in float kick;                // 1 on the frame a kick sounds, easing back after
flat in float snare;
flat in int crashFrames;           // since the latest crash, -1 for none in the last two rows
flat in int sectionFrames;         // the same for the latest section start

layout(location = 0) out vec4 cell;

const int GRID = 32;
const float STATE_MARK = 2.0;
const uint MAX_AGE = 255u;
const uint GENERATION_WRAP = 16384u;

const uint NOISE_BIRTHS = 45u;     // out of 1024 cells with exactly two neighbours
const uint QUIET_AGE = 16u;        // a neighbourhood this still is re-seeded ...
const uint RESEED_PERIOD = 8u;     // ... on every generation that is 1 modulo this
const uint GLIDER_TILES = 255u;    // out of 256 8 x 8 tiles of a quiet area get a glider

const float KICK_FLARE = 0.6;      // how far a live cell turns towards white-hot on the kick
const float KICK_LIFT = 0.45;      // and how much lighter the dead cells' base grows
const float WASH_CROSSING = 14.0;  // frames for the wave to go from the middle to the corners
const float WASH_FADE = 22.0;      // frames for the wave's light to fall to 1/e where it passed
const float SECTION_WASH = 0.6;    // a section start without a crash sends a fainter wave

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

// The light of a wave that set out `since` frames ago, where it stands `delay` frames out.
float wave(int since, float delay)
{
    float sinceHere = float(since) - delay;
    return since < 0 || sinceHere < 0.0 ? 0.0 : exp(-sinceHere / WASH_FADE);
}

vec3 cellColour(bool alive, uint age, ivec2 p)
{
    // Dead cells: a cool base, lighter towards the middle of the grid and darkest on its edge
    // rows and columns, so that every face of the torus reads as a tile of its own.
    vec2 q = (vec2(p) + 0.5) / float(GRID) - 0.5;
    float middle = 1.0 - dot(q, q) * 2.2;
    float rim = max(abs(q.x), abs(q.y)) > 0.47 ? 0.4 : 1.0;
    vec3 base = mix(vec3(0.012, 0.025, 0.06), vec3(0.055, 0.11, 0.21), middle) * rim;
    base *= 1.0 + KICK_LIFT * kick;
    // The wave reaches a cell as it spreads from the middle (the cells by the middle at once)
    // and leaves it lit, fading.
    float delay = floor(WASH_CROSSING * length(q) * 1.41421356);
    float wash = max(wave(crashFrames, delay), SECTION_WASH * wave(sectionFrames, delay));
    base += wash * vec3(0.06, 0.15, 0.34);
    float a = float(age);
    if (alive) {
        // White-hot when born, cooling to amber; cells that sit still glow a deep orange.
        vec3 young = mix(vec3(1.0, 0.96, 0.82), vec3(1.0, 0.72, 0.28), min(a / 5.0, 1.0));
        vec3 colour = mix(young, vec3(0.95, 0.4, 0.08), smoothstep(6.0, 40.0, a));
        return mix(colour, vec3(1.0, 0.97, 0.9), KICK_FLARE * kick);
    }
    // The dead leave an ember that cools through violet into the base; the snare fans it
    // brighter and pinker.
    vec3 ember = mix(vec3(0.6, 0.12, 0.42), vec3(0.9, 0.3, 0.62), snare);
    return mix(base, ember, exp(-0.4 * a) * 0.85);
}

vec4 encode(bool alive, uint age, uint generation, ivec2 p)
{
    uint code = generation * 512u + (alive ? 256u : 0u) + min(age, MAX_AGE);
    return vec4(cellColour(alive, age, p), STATE_MARK + float(code));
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
    float relative = (brightness(texelFetch(gameTexture, p, 0)) - low) / max(high - low, 1e-6);
    float density = 0.5 * smoothstep(0.1, 0.35, relative);
    bool alive = float(hash(uint(p.x + GRID * p.y) + 0x5bd1e995u) & 1023u) < density * 1024.0;
    if (relative < 0.1 && gliderCell(p, hash(0x2545f491u)))
        alive = true;
    // The dead have been dead for a while (no embers), and their space will be re-seeded soon.
    return encode(alive, alive ? 0u : QUIET_AGE - 1u, 0u, p);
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

    bool alive = wasAlive ? (neighbours == 2 || neighbours == 3)
                          : (neighbours == 3 || (neighbours == 2 && (cellHash & 1023u) < NOISE_BIRTHS));
    if (quietAge >= QUIET_AGE && generation % RESEED_PERIOD == 1u && gliderCell(p, generationHash))
        alive = true;

    uint age = alive == wasAlive ? min((code & 255u) + 1u, MAX_AGE) : 0u;
    cell = encode(alive, age, generation, p);
}
