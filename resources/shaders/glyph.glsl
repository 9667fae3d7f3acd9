// glyph.glsl - the glyph swarm: many copies of one small picture (an emoji,
// a symbol, a shape or a letter) that drift slowly across the desktop, are
// pushed along by the shared field where the cursor stirs it, scatter away
// from the cursor, grow and glow under it and turn to look at it.
//
// The items sit on a jittered grid that drifts as a whole, one item a cell.
// Everything an item does is worked out from its own cell (its home), never
// from a pixel, so an item moves and turns as one; that is why it can be
// worked out once a frame instead of once for every pixel it might cover:
//
// - "glyph_place" (one thread a cell) places every item that can reach the
//   drawable: where it is after the cursor's scatter and the field's push,
//   how large, how turned, how lit, and how far from where it stood before
//   the push it may still cover a pixel.
// - "glyph_bin" (one thread a tile of 16 x 16 pixels) lists, in the grid's
//   row order, the items that may cover any pixel of its tile.
// - "glyph_fragment" (one full-screen triangle) goes through its tile's list
//   only. Which items cover the pixel and the order they are composed in are
//   those of a walk over every cell around the pixel, row by row: the halos
//   beneath laid over each other in that order, the two nearest pictures on
//   top.
//
// Inputs of all three: the block at bytes 0, the drawable's size in pixels at
// bytes 1, the tint at bytes 2, the tiles' lists at buffer 4, their layout at
// bytes 5 (GlyphSwarmLayout); the items are texels (four rgba32f texels an
// item, 256 items a row: a software rasteriser fetches a texel at a
// per-pixel place as one gather, where it reads a storage buffer lane by
// lane), written by the placement at image 2 and read by the binning at
// texture 2 and the drawing at texture 4. The placement reads textures 0 the
// shared field and 1 the force injected this frame; the drawing reads 2 the
// window influence and 3 the picture (128 x 128, premultiplied, row 0 its
// top; white where a symbol, shape or letter is drawn, its own colours for an
// emoji). The colour written is not premultiplied: the pipeline blends with
// source alpha over the cleared drawable.
//
// Lengths are in units: the display's shorter side is 1, so the swarm looks
// the same on every screen. The cursor comes in display points from the top
// left and is converted the same way. Settings arrive unchecked, so every
// value is made finite and kept to a range the drawing can use.

//@shared glyph_swarm
#ifndef GLYPH_SWARM
#define GLYPH_SWARM
//@include theme_measures
//@include pcg_hash

const int kMaxReach = 4;            // cells looked at on each side of a pixel's own, at most
const float kJitter = 0.8;          // how far homes stray from the grid, cells
const float kMaxCursorTravel = 1.0; // how far the cursor may move an item, cells
const float kMaxFieldTravel = 0.5;  // how far the field may push it further, cells
const float kMaxHalfExtent = 1.45;  // half an item's side, cells
const float kRestHalfExtent = 0.38; // half an item's side at base size 1 and the default density, cells
const int kTileSize = 16;           // pixels a side of a tile

// How the item grid and the tiles are laid out in their buffers, chosen for
// the drawable by the engine (GlyphSwarmLayout).
layout(std140, binding = HL_BUFFER(5)) uniform GlyphLayout {
    uvec4 glyphGrids; // item columns, item rows, tile columns, tile rows
    uvec4 glyphTiles; // items a tile's list holds at most; three lanes unused
};

// One item as placed for this frame: four texels, in this order.
struct PlacedItem {
    vec2 position;    // units
    float halfExtent; // units
    float depth;      // larger is nearer
    float cosine;     // of its clockwise turn
    float sine;
    float react;      // 0 ... 1: how much the cursor has it
    float hover;      // 0 ... 1: right under the cursor
    float stir;       // 0 ... 1: how hard the field pushes it
    float shade;      // 0 ... 1, each item a little different
    vec2 reachCentre; // where it stood before the field's push, units
    float reach;      // no pixel farther than this from reachCentre is covered, units
    int cellX;        // its cell (a float in its texel, exact)
    int cellY;
    float unused;
};

const uint kItemsPerRow = 256u;

// Where item `index`'s first texel lies.
ivec2 itemTexel(uint index)
{
    return ivec2(int((index % kItemsPerRow) * 4u), int(index / kItemsPerRow));
}

// Item `index` as the placement stored it.
PlacedItem fetchItem(sampler2D items, uint index)
{
    ivec2 at = itemTexel(index);
    vec4 a = texelFetch(items, at, 0), b = texelFetch(items, at + ivec2(1, 0), 0);
    vec4 c = texelFetch(items, at + ivec2(2, 0), 0), d = texelFetch(items, at + ivec2(3, 0), 0);
    return PlacedItem(a.xy, a.z, a.w, b.x, b.y, b.z, b.w, c.x, c.y, c.zw, d.x, int(d.y), int(d.z), d.w);
}

bool flag(uint value)
{
    return value != 0u;
}

// Four values in [0, 1) for a cell: the same on every GPU, every frame.
vec4 cellHash(ivec2 cell)
{
    uvec3 a = pcg3(uvec3(uvec2(cell), 0x9e37u));
    uvec3 b = pcg3(uvec3(uvec2(cell), 0x51edu));
    return vec4(vec3(a & uvec3(0xffffffu)), float(b.x & 0xffffffu)) / 16777216.0;
}

// 1 at the centre, falling smoothly to nothing at x = 1.6.
float falloff(float x)
{
    return exp(-2.4 * x * x);
}

float wrapAngle(float angle)
{
    return angle - kTau * floor((angle + kPi) / kTau);
}

// The settings as the swarm uses them, made safe once per pixel or thread.
struct Swarm {
    float cell;           // grid spacing, units
    float restHalfExtent; // cells
    float randomness;
    float hoverScale;     // 0 when scaling is off
    float hoverRadius;    // units
    float neighborRadius; // units
    float neighborInfluence; // 0 when neighbours do not react
    float motion;
    float lookAt;         // 0 when items do not turn
    bool hoverGlow;
    bool emoji;
    bool emojiTint;
    float behaviour;      // "Behavior Intensity", 1 at its default
    float brightness;     // "Color Brightness", 1 at its default
    vec2 cursor;          // units
    vec2 cursorVelocity;  // units per second, at most 6
    vec2 drift;           // of the whole grid, units
    float time;
    int reach;            // cells looked at on each side
};

// The largest half side any item may reach, cells.
float largestHalfExtent(Swarm s)
{
    return min(s.restHalfExtent * (1.0 + 0.65 * s.randomness) * (1.0 + 1.6 * s.hoverScale) * (1.0 + 0.35 * s.hoverScale),
               kMaxHalfExtent);
}

Swarm swarmSettings()
{
    Swarm s;
    float density = setting(uniforms.glyphDensity, 0.02, 4.0, 0.25);
    // About twelve items across the shorter side at the default density,
    // never closer than eight pixels.
    s.cell = max(0.085 / sqrt(density / 0.25), 8.0 / pixelsPerUnit());
    // Denser swarms have smaller items, but not as much smaller as their
    // cells, so a dense swarm still shows what its items are.
    s.restHalfExtent = kRestHalfExtent * setting(uniforms.glyphBaseSize, 0.05, 4.0, 1.0) * pow(0.085 / s.cell, 0.4);
    s.randomness = setting(uniforms.glyphSizeRandomness, 0.0, 1.0, 0.0);
    s.hoverScale = flag(uniforms.glyphScaleEnabled) ? setting(uniforms.glyphHoverScale, 0.0, 4.0, 0.4) : 0.0;
    s.hoverRadius = max(1.15 * s.cell, 0.035);
    s.neighborRadius = setting(uniforms.glyphNeighborRadius, 0.02, 1.0, 0.22);
    s.neighborInfluence = flag(uniforms.glyphNeighborEnabled) ? setting(uniforms.glyphNeighborInfluence, 0.0, 3.0, 0.55) : 0.0;
    s.motion = setting(uniforms.glyphMotionInfluence, 0.0, 3.0, 0.85);
    s.lookAt = flag(uniforms.glyphLookAtEnabled) ? setting(uniforms.glyphLookAtStrength, 0.0, 1.0, 0.65) : 0.0;
    s.hoverGlow = flag(uniforms.glyphHoverGlowEnabled);
    s.emoji = uniforms.glyphSourceMode == 0u;
    s.emojiTint = flag(uniforms.glyphEmojiUseTint);
    s.behaviour = setting(uniforms.masterIntensity, 0.0, 4.0, 1.0);
    s.brightness = setting(uniforms.lineBrightness, 0.0, 5.0, 1.35) / 1.35;
    s.cursor = vec2(setting(uniforms.cursorPosition.x, -1.0e5, 1.0e5, -1.0e4),
                    setting(uniforms.cursorPosition.y, -1.0e5, 1.0e5, -1.0e4)) / pointsPerUnit();
    vec2 velocity = vec2(setting(uniforms.cursorVelocity.x, -1.0e6, 1.0e6, 0.0),
                         setting(uniforms.cursorVelocity.y, -1.0e6, 1.0e6, 0.0)) / pointsPerUnit();
    float speed = length(velocity);
    s.cursorVelocity = speed > 6.0 ? velocity * (6.0 / speed) : velocity;
    s.time = animationTime();
    // The swarm drifts as a whole, slowly, on a gently curving course.
    s.drift = vec2(0.011 * s.time + 0.05 * sin(0.031 * s.time), 0.004 * s.time + 0.04 * sin(0.023 * s.time + 1.3));

    // The farthest an item can reach from its cell's centre: its home's
    // jitter, its travel and its rotated corner at the largest size.
    float reachCells = 0.5 * kJitter + kMaxCursorTravel + kMaxFieldTravel + 1.4143 * largestHalfExtent(s) + 0.5;
    s.reach = clamp(int(ceil(reachCells - 0.5)), 1, kMaxReach);
    return s;
}

// A pixel's centre (in pixels from the top left) in units.
vec2 unitsAt(vec2 pixel)
{
    return pixel / pixelSize() * unitsExtent();
}

// The grid cell a point lies in.
ivec2 cellOf(vec2 p, Swarm s)
{
    return ivec2(floor((p - s.drift) / s.cell));
}

// The cell of the placed grid's first item: `reach` cells before the cell of
// the drawable's top-left pixel.
ivec2 gridOrigin(Swarm s)
{
    return cellOf(unitsAt(vec2(0.5)), s) - ivec2(s.reach);
}
#endif

//@compute glyph_place local_size(8, 8)
//@include glyph_swarm
layout(binding = HL_TEXTURE(0)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D forceTexture;
layout(binding = HL_TEXTURE(2), rgba32f) writeonly uniform image2D itemImage;

void storeItem(uint index, PlacedItem item)
{
    ivec2 at = itemTexel(index);
    imageStore(itemImage, at, vec4(item.position, item.halfExtent, item.depth));
    imageStore(itemImage, at + ivec2(1, 0), vec4(item.cosine, item.sine, item.react, item.hover));
    imageStore(itemImage, at + ivec2(2, 0), vec4(item.stir, item.shade, item.reachCentre));
    imageStore(itemImage, at + ivec2(3, 0), vec4(item.reach, float(item.cellX), float(item.cellY), item.unused));
}

// A position in units as a share of the drawable, for the field textures.
vec2 shareOf(vec2 units)
{
    return units / unitsExtent();
}

// One item as it is this frame.
struct Item {
    vec2 position;    // units
    float halfExtent; // units
    float angle;      // radians, clockwise on screen
    float react;      // 0 ... 1: how much the cursor has it
    float hover;      // 0 ... 1: right under the cursor
    float stir;       // 0 ... 1: how hard the field pushes it
    float shade;      // 0 ... 1, each item a little different
    float depth;      // larger is nearer
    vec2 home;        // units
    float lean;       // radians, its own angle at rest
};

// Everything about an item that needs no texture: where it would be without
// the field's push, and how large it is before the field stirs it.
Item itemBefore(ivec2 cell, Swarm s)
{
    vec4 h = cellHash(cell);
    Item item;
    vec2 home = s.drift + (vec2(cell) + 0.5 + (h.xy - 0.5) * kJitter) * s.cell;

    // A slow bob of its own.
    float phase = h.z * kTau;
    vec2 wander = 0.16 * s.cell * vec2(sin(0.55 * s.time * (0.7 + 0.6 * h.w) + phase),
                                       cos(0.47 * s.time * (0.7 + 0.6 * h.x) + 1.7 * phase));

    // Near the cursor items scatter away from it, and its speed carries the
    // nearest along.
    vec2 fromCursor = home - s.cursor;
    float distance = length(fromCursor);
    vec2 away = distance > 1.0e-5 ? fromCursor / distance : vec2(0.0, -1.0);
    float neighbour = falloff(distance / s.neighborRadius) * s.neighborInfluence;
    item.hover = falloff(distance / s.hoverRadius);
    vec2 carried = s.cursorVelocity * 0.05 * s.motion * s.behaviour * falloff(distance / (1.3 * s.neighborRadius));
    vec2 scatter = away * s.cell * 0.7 * neighbour * s.behaviour;
    vec2 travel = wander + scatter + carried;
    float travelled = length(travel);
    if (travelled > kMaxCursorTravel * s.cell)
        travel *= kMaxCursorTravel * s.cell / travelled;
    item.position = home + travel;

    item.react = clamp(item.hover + 0.5 * neighbour, 0.0, 1.0);
    float sizeFactor = 1.0 + 1.3 * s.randomness * (h.w - 0.5);
    float growth = s.hoverScale * clamp(item.hover + 0.5 * neighbour, 0.0, 1.6);
    item.halfExtent = min(s.restHalfExtent * sizeFactor * (1.0 + growth), kMaxHalfExtent) * s.cell;

    item.home = home;
    item.lean = (h.y - 0.5) * 0.9 + 0.22 * sin(0.4 * s.time + phase);
    item.angle = item.lean;

    item.stir = 0.0;
    item.shade = h.z;
    item.depth = growth + 0.01 * h.x;
    return item;
}

// At rest each item leans a little its own way and sways; looking turns its
// top towards the cursor, fully near it and a little from afar. Worked out
// only for items that may cover the pixel.
void applyLook(inout Item item, Swarm s)
{
    vec2 toCursor = s.cursor - item.home;
    float look = atan(toCursor.x, -toCursor.y);
    float lookWeight = s.lookAt * mix(0.3, 1.0, falloff(length(toCursor) / (2.2 * s.neighborRadius + 0.1)));
    item.angle = item.lean + lookWeight * wrapAngle(look - item.lean);
}

// The shared field pushes an item down its slope where the cursor has
// stirred it, and the stirred ones swell a little.
void applyField(inout Item item, Swarm s)
{
    vec2 share = shareOf(item.position);
    vec2 texel = 1.0 / vec2(max(textureSize(fieldTexture, 0), ivec2(1)));
    float here = textureValue(fieldTexture, share, 64.0);
    vec2 slope = vec2(textureValue(fieldTexture, share + vec2(texel.x, 0.0), 64.0) - here,
                      textureValue(fieldTexture, share + vec2(0.0, texel.y), 64.0) - here) / (texel * unitsExtent());
    float slopeLength = length(slope);
    float push = 1.0 - exp(-slopeLength * 0.03 * s.behaviour);
    if (slopeLength > 1.0e-4)
        item.position -= slope / slopeLength * push * kMaxFieldTravel * s.cell;
    float force = abs(textureValue(forceTexture, share, 64.0));
    item.stir = clamp(push + 0.05 * abs(here) + 0.1 * force, 0.0, 1.0);
    float swell = 1.0 + 0.35 * s.hoverScale * item.stir;
    item.halfExtent = min(item.halfExtent * swell, kMaxHalfExtent * s.cell);
}

// Thread (x, y) places the item of the cell x columns and y rows from the
// first: the grid starts `reach` cells before the cell of the drawable's
// top-left pixel (gridOrigin), so it holds every item any pixel looks at.
void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    Swarm s = swarmSettings();
    ivec2 origin = gridOrigin(s);
    ivec2 at = ivec2(gl_GlobalInvocationID.xy);
    uint index = uint(at.y) * glyphGrids.x + uint(at.x);
    ivec2 cell = origin + at;
    // The grid is laid out for the smallest cells any setting gives; no
    // pixel looks past the bottom-right pixel's cell and its reach, so the
    // cells beyond hold an item that covers nothing.
    if (any(greaterThan(cell, cellOf(unitsAt(pixelSize() - 0.5), s) + ivec2(s.reach)))) {
        storeItem(index,
                  PlacedItem(vec2(0.0), 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, vec2(0.0), -1.0, cell.x, cell.y, 0.0));
        return;
    }

    Item item = itemBefore(cell, s);
    PlacedItem placed;
    placed.reachCentre = item.position;
    placed.reach = item.halfExtent * (1.0 + 0.35 * s.hoverScale) * 1.4143 * 1.12 + kMaxFieldTravel * s.cell;
    applyField(item, s);
    applyLook(item, s);
    placed.position = item.position;
    placed.halfExtent = item.halfExtent;
    placed.depth = item.depth;
    placed.cosine = cos(item.angle);
    placed.sine = sin(item.angle);
    placed.react = item.react;
    placed.hover = item.hover;
    placed.stir = item.stir;
    placed.shade = item.shade;
    placed.cellX = cell.x;
    placed.cellY = cell.y;
    placed.unused = 0.0;
    storeItem(index, placed);
}

//@compute glyph_bin local_size(8, 8)
//@include glyph_swarm
layout(binding = HL_TEXTURE(2)) uniform sampler2D itemTexture;
// Tile t's list starts at t * (glyphTiles.x + 1): its length, then the
// items' indices.
layout(std430, binding = HL_BUFFER(4)) writeonly buffer GlyphTiles {
    uint tileEntries[];
};

// Whether the item may cover a pixel whose centre lies in [low, high]: the
// drawing keeps a pixel only within the item's reach of where it stood
// before the field's push and within its square of 1.6 half sides, so the
// tile must meet both: the circle, and the turned square (the rectangle and
// the square overlap along all four of their axes). Each test is a hair
// wider than the drawing's own, for rounding.
bool mayCover(PlacedItem item, vec2 low, vec2 high)
{
    vec2 centre = item.reachCentre;
    if (length(clamp(centre, low, high) - centre) > item.reach * 1.0001 + 1.0e-6)
        return false;
    float side = 1.6 * item.halfExtent * 1.0001 + 1.0e-6;
    vec2 halfSize = 0.5 * (high - low);
    vec2 apart = 0.5 * (low + high) - item.position;
    float c = abs(item.cosine), s = abs(item.sine);
    bool acrossScreen = all(lessThanEqual(abs(apart), halfSize + side * (c + s)));
    bool acrossItem = abs(item.cosine * apart.x + item.sine * apart.y) <= side + halfSize.x * c + halfSize.y * s
                      && abs(-item.sine * apart.x + item.cosine * apart.y) <= side + halfSize.x * s + halfSize.y * c;
    return acrossScreen && acrossItem;
}

// Thread (x, y) lists the items of tile (x, y): every cell that any of its
// pixels looks at (its own cell and `reach` more on each side), row by row,
// keeping the items that may cover one of its pixels. The drawing tests each
// pixel exactly; this only has to keep every item a pixel may keep.
void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    Swarm s = swarmSettings();
    ivec2 tile = ivec2(gl_GlobalInvocationID.xy);
    vec2 first = vec2(tile * kTileSize) + 0.5;
    vec2 last = min(vec2((tile + 1) * kTileSize), pixelSize()) - 0.5;
    vec2 low = unitsAt(first), high = unitsAt(last);
    ivec2 lowCell = cellOf(low, s) - ivec2(s.reach), highCell = cellOf(high, s) + ivec2(s.reach);
    ivec2 origin = gridOrigin(s);
    uint columns = glyphGrids.x, rows = glyphGrids.y, capacity = glyphTiles.x;
    uint start = (uint(tile.y) * glyphGrids.z + uint(tile.x)) * (capacity + 1u);
    uint count = 0u;
    for (int y = lowCell.y; y <= highCell.y; ++y) {
        for (int x = lowCell.x; x <= highCell.x; ++x) {
            ivec2 at = ivec2(x, y) - origin;
            if (at.x < 0 || at.y < 0 || uint(at.x) >= columns || uint(at.y) >= rows || count >= capacity)
                continue;
            uint index = uint(at.y) * columns + uint(at.x);
            if (!mayCover(fetchItem(itemTexture, index), low, high))
                continue;
            tileEntries[start + 1u + count] = index;
            ++count;
        }
    }
    tileEntries[start] = count;
}

//@vertex glyph_vertex
//@include full_screen_triangle

//@fragment glyph_fragment
//@include theme_draw_inputs
//@include glyph_swarm
layout(binding = HL_TEXTURE(2)) uniform sampler2D windowTexture;
layout(binding = HL_TEXTURE(3)) uniform sampler2D glyphTexture;
layout(binding = HL_TEXTURE(4)) uniform sampler2D itemTexture;
layout(std430, binding = HL_BUFFER(4)) readonly buffer GlyphTiles {
    uint tileEntries[];
};

// The picture at a point of the item's own square ([-1, 1] both ways, y
// down), premultiplied; nothing outside the square.
vec4 pictureAt(vec2 local)
{
    if (abs(local.x) > 1.0 || abs(local.y) > 1.0)
        return vec4(0.0);
    vec4 texel = texture(glyphTexture, local * 0.5 + 0.5);
    return clamp(texel, 0.0, 1.0);
}

vec2 toLocal(vec2 p, PlacedItem item)
{
    vec2 d = p - item.position;
    float c = item.cosine, s = item.sine;
    // Undo the item's clockwise turn.
    return vec2(c * d.x + s * d.y, -s * d.x + c * d.y) / item.halfExtent;
}

// The item's colour at a pixel, premultiplied.
vec4 itemColour(vec2 local, PlacedItem item, Swarm s, float pixelInLocal)
{
    // Small items are sampled twice, half a pixel apart, so they stay smooth
    // without mipmaps.
    vec4 texel = pictureAt(local);
    if (pixelInLocal > 0.02) {
        vec2 o = vec2(0.25, -0.25) * pixelInLocal;
        texel = 0.5 * texel + 0.25 * (pictureAt(local + o) + pictureAt(local - o));
    }
    if (texel.a <= 0.0)
        return vec4(0.0);

    vec3 t = tint();
    vec3 lit;
    if (s.emoji) {
        vec3 own = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
        if (s.emojiTint) {
            float luma = dot(own, vec3(0.299, 0.587, 0.114));
            own = mix(own, clamp(luma * 1.35 * t + 0.12 * t, 0.0, 1.0), 0.7);
        }
        lit = own * (0.92 + 0.16 * item.shade);
    } else {
        // Silhouettes take the tint, each item a shade lighter or darker,
        // the reacting ones lifted towards white.
        lit = t * (0.72 + 0.42 * item.shade);
        lit = mix(lit, vec3(1.0), 0.28 * item.react + 0.12 * item.stir);
    }
    lit *= s.brightness * (1.0 + (s.hoverGlow ? 0.45 * item.hover : 0.0) + 0.25 * item.stir);
    float opacity = mix(0.78, 1.0, max(item.react, item.stir));
    return vec4(min(lit, vec3(3.0)) * texel.a, texel.a) * opacity;
}

// What lies under an item: a soft shadow that lifts it off the desktop, and
// under the cursor a glow in the tint.
vec4 itemHalo(vec2 p, vec2 local, PlacedItem item, Swarm s, float pixelInLocal)
{
    vec4 halo = vec4(0.0);
    // The shadow: the picture's coverage, offset down and right on screen.
    vec2 shadowLocal = toLocal(p - item.halfExtent * vec2(0.07, 0.11), item);
    float coverage = pictureAt(shadowLocal * 0.94).a;
    halo += vec4(0.0, 0.0, 0.0, 0.32 * coverage);

    if (s.hoverGlow && item.react > 0.01) {
        float r = length(p - item.position) / item.halfExtent;
        float glow = item.react * exp(-1.6 * r * r) * (0.55 + 0.25 * sin(3.0 * s.time + kTau * item.shade));
        vec3 colour = mix(tint(), vec3(1.0), 0.35) * s.brightness;
        halo += vec4(colour * glow, glow) * 0.6;
    }
    return halo;
}

// Premultiplied "over".
vec4 over(vec4 front, vec4 back)
{
    return front + (1.0 - front.a) * back;
}

void main()
{
    Swarm s = swarmSettings();
    vec2 p = unitsAt(gl_FragCoord.xy);
    float pixel = 1.0 / pixelsPerUnit();

    // The two nearest items covering the pixel, and the halos beneath.
    vec4 first = vec4(0.0), second = vec4(0.0);
    float firstDepth = -1.0, secondDepth = -1.0;
    vec4 under = vec4(0.0);

    ivec2 own = cellOf(p, s);
    ivec2 tile = ivec2(gl_FragCoord.xy) / kTileSize;
    uint start = 0u, count = 0u;
    if (uint(tile.x) < glyphGrids.z && uint(tile.y) < glyphGrids.w) {
        start = (uint(tile.y) * glyphGrids.z + uint(tile.x)) * (glyphTiles.x + 1u);
        count = min(tileEntries[start], glyphTiles.x);
    }
    // Every pixel of a tile makes the same number of turns, so a software
    // rasteriser's blocks run no turn only some of their pixels need.
    for (uint i = 0u; i < count; ++i) {
        PlacedItem item = fetchItem(itemTexture, tileEntries[start + 1u + i]);
        // Only the cells around the pixel's own, and only items that can
        // reach it, as the tile's list holds a few more.
        if (any(greaterThan(abs(ivec2(item.cellX, item.cellY) - own), ivec2(s.reach))))
            continue;
        if (length(p - item.reachCentre) > item.reach)
            continue;
        vec2 local = toLocal(p, item);
        if (max(abs(local.x), abs(local.y)) > 1.6)
            continue;
        float pixelInLocal = pixel / item.halfExtent;
        under = over(under, itemHalo(p, local, item, s, pixelInLocal));
        vec4 colour = itemColour(local, item, s, pixelInLocal);
        if (colour.a <= 0.0)
            continue;
        if (item.depth > firstDepth) {
            second = first;
            secondDepth = firstDepth;
            first = colour;
            firstDepth = item.depth;
        } else if (item.depth > secondDepth) {
            second = colour;
            secondDepth = item.depth;
        }
    }

    vec4 result = over(over(first, second), under);
    // Items thin out over windows, so the desktop's own windows stay calm.
    float window = clamp(textureValue(windowTexture, gl_FragCoord.xy / pixelSize(), 1.0), 0.0, 1.0);
    result *= 1.0 - 0.6 * window;
    result = clamp(result, 0.0, 8.0);
    float alpha = clamp(result.a, 0.0, 1.0);
    fragColor = alpha > 1.0e-4 ? vec4(clamp(result.rgb / max(result.a, 1.0e-4), 0.0, 1.0), alpha) : vec4(0.0);
}
