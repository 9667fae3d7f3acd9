// ascii.glsl - the ASCII theme: the desktop as a grid of characters.
//
// Each cell of the grid shows one glyph of the character atlas (texture 2:
// the active set drawn white, ordered from the least ink to the most, eight
// 64-pixel cells a row with row 0 at the bottom). A cell's brightness picks
// the glyph: brighter cells take inkier glyphs. In random mode the
// brightness is a slow drifting cloud, a per-cell scatter and the shared
// field's wake (texture 0) with the cursor's push (texture 1); in image mode
// it is the user's picture (texture 3) after its levels, and the glyphs take
// the picture's colours.
//
// The cursor is felt within the focus radius: glyphs there grow (hover
// scale), brighten and glow, are pushed aside as the cursor moves (motion
// response), and inside the shuffle radius they cycle through random glyphs
// at the shuffle speed. A pulse makes the whole grid breathe.
//
// A glyph may grow past its cell, so every pixel looks at its own cell and
// the eight around it. What a cell shows is worked out once a frame, not by
// each of the pixels that look at it: the kernel ascii_cells describes every
// cell into the cell texture (four rgba32f texels a cell, a ring of cells
// around the drawable included) and the fragment function reads nine
// descriptions. The atlas has no mipmaps: a glyph drawn small is sampled
// several times across the pixel so it does not shimmer.
//
// Settings reach the block unchecked, so every value is made finite and kept
// to a range the drawing can use before it steers a loop or a division.

//@vertex ascii_vertex
//@include full_screen_triangle

//@shared ascii_grid
// The grid and the atlas as the kernel and the fragment function both see
// them, and where a cell's description lies in the cell texture.
//@include theme_measures

// A glyph is as wide as this share of its height (a monospaced advance).
const float kGlyphAspect = 0.6;
// Texels of the cell texture a cell takes, side by side in its row: where
// it can add light (points), placement, look, glyph.
const int kTexelsPerCell = 4;

// A cell's size in points. 20 points a row at the default density; denser
// settings shrink the rows more slowly, so a picture at full density stays
// legible. (src/themes/AsciiCellGrid.cpp sizes the cell texture by the same
// rule.)
vec2 cellSizePoints()
{
    float density = setting(uniforms.asciiDensity, 0.1, 4.0, 0.9);
    float cellHeight = clamp(20.0 * pow(0.9 / density, 0.7), 5.0, 90.0);
    return vec2(cellHeight * kGlyphAspect, cellHeight);
}

// The texel of the cell texture where a cell's description starts: the ring
// of cells left of and above the drawable is column and row 0.
ivec2 cellSlot(ivec2 index)
{
    return index + 1;
}

// The atlas's layout as the block describes it.
struct Atlas {
    int count;
    int columns;
    int rows;
};

// What one cell shows.
struct Cell {
    bool visible;
    vec2 centre;      // points
    float value;      // brightness 0 ... 1
    vec3 color;       // before the tint
    float scale;      // glyph height over cell height
    int glyph;
    float glow;       // 0 ... 1
};

// The soft halo behind a glowing glyph: `strength` at its centre, falling as
// exp(-9 d^2) with d the distance in halo heights (the glyph's height, never
// under 0.3 of its cell's).
float haloStrength(float glow, float value)
{
    return glow * (0.15 + 0.5 * value);
}

float haloHeight(vec2 cellSize, float scale)
{
    return cellSize.y * max(scale, 0.3);
}

// Where a halo has faded to this it is left out: at the brightest settings
// (colour brightness 2.5 times, opacity 2) it then moves a pixel by less
// than a third of an 8-bit level. A cell that glows faintly (the cursor's
// wake leaves a trace of glow on nearly every cell) thus adds light to no
// pixel outside its glyph, instead of to all eight cells around it.
const float kFaintestHalo = 1.0 / 2048.0;

Atlas atlasLayout()
{
    Atlas atlas;
    atlas.count = int(clamp(uniforms.asciiGlyphCount, 1u, 4096u));
    atlas.columns = int(clamp(uniforms.asciiAtlasColumns, 1u, 8u));
    atlas.rows = int(clamp(uniforms.asciiAtlasRows, 1u, 4096u));
    atlas.count = min(atlas.count, atlas.columns * atlas.rows);
    return atlas;
}

//@shared ascii_cell
// What one cell shows, worked out from the settings, the field and the
// picture.
//@include ascii_grid
//@include pcg_hash
// Grids sampled linearly, rows from the top like the display's points.
layout(binding = HL_TEXTURE(0)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D forceTexture;
layout(binding = HL_TEXTURE(3)) uniform sampler2D imageTexture;

// "Behavior Intensity": 1 at the default (0.35).
float behaviour()
{
    return setting(uniforms.masterIntensity, 0.0, 4.0, 0.35) / 0.35;
}

// Three values in [0, 1) for a cell and a salt: the same on every GPU.
vec3 hash33(ivec2 cell, uint salt)
{
    uvec3 h = pcg3(uvec3(uvec2(cell), salt));
    return vec3(h & uvec3(0xffffffu)) / 16777216.0;
}

float valueNoise(vec2 p)
{
    vec2 cell = floor(p);
    vec2 f = p - cell;
    vec2 u = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(cell);
    float a = hash33(c, 11u).x;
    float b = hash33(c + ivec2(1, 0), 11u).x;
    float d = hash33(c + ivec2(0, 1), 11u).x;
    float e = hash33(c + ivec2(1, 1), 11u).x;
    return mix(mix(a, b, u.x), mix(d, e, u.x), u.y);
}

// Slow clouds, 0 ... 1, for the random mode's resting picture.
float clouds(vec2 units, float t)
{
    vec2 drift = vec2(t * 0.045, -t * 0.028);
    float n = 0.55 * valueNoise(units * 2.3 + drift)
            + 0.30 * valueNoise(units * 5.1 - drift * 1.7 + 3.1)
            + 0.15 * valueNoise(units * 11.0 + drift * 2.9 + 7.4);
    return clamp((n - 0.22) * 1.6, 0.0, 1.0);
}

float gridValue(sampler2D grid, vec2 share, float limit)
{
    float value = texture(grid, clamp(share, vec2(0.0), vec2(1.0))).r;
    return isFinite(value) ? clamp(value, -limit, limit) : 0.0;
}

// How the picture lies on the display: its rectangle in points.
bool imageRect(out vec2 origin, out vec2 extent)
{
    vec2 size = vec2(setting(uniforms.asciiImageSize.x, 0.0, 1.0e6, 0.0),
                     setting(uniforms.asciiImageSize.y, 0.0, 1.0e6, 0.0));
    if (size.x < 1.0 || size.y < 1.0)
        return false;
    vec2 display = displayPoints();
    uint sizing = uniforms.asciiImageSizingMode;
    if (sizing == 2u) {
        // Original: one picture pixel to one drawable pixel, centred.
        extent = size / backingScale();
    } else {
        float fit = min(display.x / size.x, display.y / size.y);
        float fill = max(display.x / size.x, display.y / size.y);
        extent = size * (sizing == 1u ? fill : fit);
    }
    origin = (display - extent) * 0.5;
    return true;
}

vec3 imageLevels()
{
    if (uniforms.asciiImageAutoLevels != 0u) {
        vec4 levels = uniforms.asciiImageLevels;
        return vec3(setting(levels.x, 0.0, 1.0, 0.0), setting(levels.y, 0.0, 1.0, 1.0),
                    setting(levels.z, 0.1, 10.0, 1.0));
    }
    return vec3(setting(uniforms.asciiImageBlackPoint, 0.0, 1.0, 0.0),
                setting(uniforms.asciiImageWhitePoint, 0.0, 1.0, 1.0),
                setting(uniforms.asciiImageGamma, 0.1, 10.0, 1.0));
}


struct Frame {
    Atlas atlas;
    vec2 cellSize;    // points
    vec2 cursor;      // points
    vec2 cursorVelocity; // units per second, at most 6
    float unit;       // points per unit
    float t;
    bool imageMode;
    bool hasPicture;
    vec2 imageOrigin;
    vec2 imageExtent;
    vec3 levels;
    float focusRadius;
    float shuffleRadius;
    float shuffleSpeed;
    bool shuffles;
    float hoverScale;
    float motion;
    float pulse;
    float baseSize;
    float sizeRandomness;
    bool glows;
    float behaviour;
};

Frame frameInputs()
{
    Frame f;
    f.atlas = atlasLayout();
    f.cellSize = cellSizePoints();
    f.unit = pointsPerUnit();
    f.cursor = vec2(setting(uniforms.cursorPosition.x, -1.0e5, 1.0e5, -1.0e4),
                    setting(uniforms.cursorPosition.y, -1.0e5, 1.0e5, -1.0e4));
    vec2 velocity = vec2(setting(uniforms.cursorVelocity.x, -1.0e6, 1.0e6, 0.0),
                         setting(uniforms.cursorVelocity.y, -1.0e6, 1.0e6, 0.0)) / f.unit;
    float speed = length(velocity);
    f.cursorVelocity = speed > 6.0 ? velocity * (6.0 / speed) : velocity;
    f.t = animationTime();
    f.imageMode = uniforms.asciiModeImage != 0u && uniforms.asciiHasImage != 0u;
    // A picture still decoding has no size yet: the field shows meanwhile.
    f.hasPicture = f.imageMode && imageRect(f.imageOrigin, f.imageExtent);
    f.levels = imageLevels();
    f.focusRadius = setting(uniforms.asciiFocusRadius, 0.01, 2.0, 0.18);
    f.shuffleRadius = setting(uniforms.asciiHoverShuffleRadius, 0.0, 2.0, 0.05);
    f.shuffleSpeed = setting(uniforms.asciiHoverShuffleSpeed, 0.0, 60.0, 9.0);
    f.shuffles = !f.hasPicture || uniforms.asciiImageHoverShuffleEnabled != 0u;
    f.hoverScale = setting(uniforms.asciiHoverScale, 0.0, 4.0, 0.25);
    f.motion = setting(uniforms.asciiMotionInfluence, 0.0, 4.0, 0.85);
    f.pulse = setting(uniforms.asciiPulseAmount, 0.0, 2.0, 0.16);
    f.baseSize = setting(uniforms.asciiBaseSize, 0.05, 4.0, 0.9);
    f.sizeRandomness = setting(uniforms.asciiSizeRandomness, 0.0, 1.0, 0.0);
    f.glows = uniforms.asciiHoverGlowEnabled != 0u;
    f.behaviour = behaviour();
    return f;
}

// The picture's brightness and colour around a point (points), four taps
// across the cell; false outside the picture.
bool samplePicture(Frame f, vec2 centre, out float value, out vec3 color)
{
    vec2 uv = (centre - f.imageOrigin) / f.imageExtent;
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))))
        return false;
    vec2 spread = 0.25 * f.cellSize / f.imageExtent;
    vec4 sum = texture(imageTexture, uv + vec2(-spread.x, -spread.y))
             + texture(imageTexture, uv + vec2(spread.x, -spread.y))
             + texture(imageTexture, uv + vec2(-spread.x, spread.y))
             + texture(imageTexture, uv + vec2(spread.x, spread.y));
    vec4 texel = sum * 0.25;   // premultiplied: a transparent pixel is black
    float luminance = clamp(dot(texel.rgb, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
    float x = clamp((luminance - f.levels.x) / max(f.levels.y - f.levels.x, 0.001), 0.0, 1.0);
    value = pow(x, f.levels.z);
    // The picture's hue at the glyph's brightness.
    float peak = max(max(texel.r, texel.g), max(texel.b, 1.0e-3));
    color = clamp(texel.rgb / peak, 0.0, 1.0);
    return true;
}

Cell describeCell(Frame f, ivec2 index)
{
    Cell cell;
    cell.visible = true;
    vec3 h = hash33(index, 3u);
    vec3 g = hash33(index, 5u);
    cell.centre = (vec2(index) + 0.5) * f.cellSize;
    vec2 share = cell.centre / displayPoints();
    vec2 units = cell.centre / f.unit;

    // The cursor's reach: 1 under it, 0 at the focus radius.
    vec2 away = (cell.centre - f.cursor) / f.unit;
    float distance = length(away);
    float focus = 1.0 - smoothstep(0.0, f.focusRadius, distance);
    focus *= focus;
    float wake = abs(gridValue(fieldTexture, share, 64.0));
    float push = abs(gridValue(forceTexture, share, 64.0));
    float speed = length(f.cursorVelocity);

    // Moving the cursor pushes the glyphs aside (at most a third of a cell).
    vec2 outward = distance > 1.0e-4 ? away / distance : vec2(0.0);
    float shove = f.motion * f.behaviour * focus * clamp(speed * 0.35 + push * 0.05, 0.0, 1.0);
    cell.centre += outward * min(shove, 1.0) * f.cellSize.y * 0.33;

    float t = f.t;
    float breathing = sin(t * 1.1 + units.x * 2.7 - units.y * 1.9 + h.y * 0.8);
    float excitement = clamp(f.motion * (0.1 * wake + 0.02 * push), 0.0, 0.8);

    cell.color = vec3(1.0);
    if (f.hasPicture) {
        float value;
        vec3 color;
        if (!samplePicture(f, cell.centre, value, color)) {
            cell.visible = false;
            return cell;
        }
        cell.value = clamp(value + 0.25 * focus + excitement * 0.5 + f.pulse * 0.06 * breathing, 0.0, 1.0);
        cell.color = color;
    } else {
        float rest = clouds(units, t);
        float scatter = (h.x - 0.5) * 0.22;
        cell.value = clamp(rest * 0.82 + scatter + excitement + 0.45 * focus + f.pulse * 0.18 * breathing, 0.0, 1.0);
    }

    cell.glyph = clamp(int(floor(cell.value * float(f.atlas.count))), 0, f.atlas.count - 1);
    // Inside the shuffle radius the glyph cycles, each cell at its own phase.
    float shuffleZone = 1.0 - smoothstep(f.shuffleRadius * 0.7, f.shuffleRadius, distance);
    if (f.shuffles && f.shuffleSpeed > 0.0 && shuffleZone > g.x) {
        float tick = floor(t * f.shuffleSpeed + g.y * 7.0);
        vec3 pick = hash33(index + ivec2(int(mod(tick, 4096.0)) * 7919, 0), 9u);
        // Any glyph from half the cell's own ink upwards: the letters churn,
        // the picture's light stays where it was.
        int lowest = min(max(cell.glyph / 2, 1), f.atlas.count - 1);
        cell.glyph = clamp(lowest + int(pick.x * float(f.atlas.count - lowest)), 0, f.atlas.count - 1);
    }

    float size = f.baseSize * (1.0 + f.sizeRandomness * (h.z * 1.3 - 0.65));
    size *= 1.0 + f.hoverScale * focus * min(f.behaviour, 2.0);
    size *= 1.0 + f.pulse * 0.12 * breathing;
    cell.scale = clamp(size, 0.05, 3.2);
    cell.glow = f.glows ? clamp(focus * 1.2 + shuffleZone * 0.4 + excitement * 0.6, 0.0, 1.0) : 0.0;
    return cell;
}

//@compute ascii_cells local_size(8, 8)
// One thread a cell of the cell texture: describes the cell and stores it.
//@include ascii_cell
layout(binding = HL_TEXTURE(2), rgba32f) writeonly uniform image2D cellImage;
// Where each glyph has ink in its square (0 ... 1, y down), padded so a
// sample outside reads none (src/themes/AsciiInkBoxes.h); a glyph past the
// texture's end covers its whole square.
layout(binding = HL_TEXTURE(4)) uniform sampler2D inkTexture;

void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    ivec2 slot = ivec2(gl_GlobalInvocationID.xy);
    ivec2 slots = imageSize(cellImage) / ivec2(kTexelsPerCell, 1);
    if (any(greaterThanEqual(slot, slots)))
        return;
    Frame f = frameInputs();
    Cell cell = describeCell(f, slot - cellSlot(ivec2(0)));
    // Where the cell can add light, in points: its glyph's ink and, while
    // it glows, the square around its halo out to where the halo fades
    // below the faintest; nowhere when hidden (low above high).
    vec4 reach = vec4(1.0, 1.0, 0.0, 0.0);
    vec4 placement = vec4(0.0, 0.0, 0.0, -1.0);
    vec4 look = vec4(0.0);
    vec4 glyph = vec4(0.0);
    if (cell.visible) {
        float height = f.cellSize.y * cell.scale;
        vec4 ink = cell.glyph < textureSize(inkTexture, 0).x ? texelFetch(inkTexture, ivec2(cell.glyph, 0), 0)
                                                             : vec4(0.0, 0.0, 1.0, 1.0);
        reach = cell.centre.xyxy + (ink - 0.5) * height;
        float strength = haloStrength(cell.glow, cell.value);
        if (strength > kFaintestHalo) {
            float radius = haloHeight(f.cellSize, cell.scale) * sqrt(log(strength / kFaintestHalo) / 9.0);
            vec4 halo = cell.centre.xyxy + vec4(-radius, -radius, radius, radius);
            reach = reach.x <= reach.z ? vec4(min(reach.xy, halo.xy), max(reach.zw, halo.zw)) : halo;
        }
        placement = vec4(cell.centre, cell.scale, cell.glow);
        look = vec4(cell.color, cell.value);
        glyph.x = float(cell.glyph);
    }
    ivec2 texel = ivec2(slot.x * kTexelsPerCell, slot.y);
    imageStore(cellImage, texel, reach);
    imageStore(cellImage, texel + ivec2(1, 0), placement);
    imageStore(cellImage, texel + ivec2(2, 0), look);
    imageStore(cellImage, texel + ivec2(3, 0), glyph);
}

//@fragment ascii_fragment
//@include theme_draw_inputs
//@include ascii_grid
layout(binding = HL_TEXTURE(2)) uniform sampler2D atlasTexture;
// What the kernel ascii_cells stored for this frame.
layout(binding = HL_TEXTURE(4)) uniform sampler2D cellTexture;

// "Color Brightness": 1 at the default (2.0).
float brightness()
{
    return setting(uniforms.lineBrightness, 0.0, 5.0, 2.0) * 0.5;
}

// Where the first texel of a cell's description lies; a cell the texture
// does not hold shows nothing.
struct StoredCell {
    ivec2 texel;
    bool held;
};

StoredCell storedCell(ivec2 index, ivec2 slots)
{
    ivec2 slot = cellSlot(index);
    StoredCell stored;
    stored.held = all(greaterThanEqual(slot, ivec2(0))) && all(lessThan(slot, slots));
    stored.texel = clamp(slot, ivec2(0), max(slots - 1, ivec2(0))) * ivec2(kTexelsPerCell, 1);
    return stored;
}

// A cell as the kernel described it, its colour tinted.
Cell storedLook(StoredCell stored)
{
    vec4 placement = texelFetch(cellTexture, stored.texel + ivec2(1, 0), 0);
    vec4 look = texelFetch(cellTexture, stored.texel + ivec2(2, 0), 0);
    Cell cell;
    cell.visible = true;
    cell.centre = placement.xy;
    cell.scale = placement.z;
    cell.glow = placement.w;
    cell.color = look.rgb * tint();
    cell.value = look.a;
    cell.glyph = int(texelFetch(cellTexture, stored.texel + ivec2(3, 0), 0).x);
    return cell;
}

// Whether the cell can add light anywhere in the pixel at `point` (`pixel`
// points wide): its reach (first texel) meets the pixel's square, a little
// widened for rounding. Every tap of the pixel lies in that square.
bool reachesPixel(StoredCell stored, vec2 point, float pixel)
{
    vec4 reach = texelFetch(cellTexture, stored.texel, 0);
    vec2 low = point - vec2(0.51 * pixel);
    vec2 high = point + vec2(0.51 * pixel);
    return stored.held && reach.x <= high.x && reach.z >= low.x && reach.y <= high.y && reach.w >= low.y;
}

// Whether a glyph of `scale` centred on `centre` can cover any of the pixel
// at `point` (`pixel` points wide): cellCoverage is 0 where this is false.
bool glyphReaches(vec2 cellSize, vec2 centre, float scale, vec2 point, float pixel)
{
    float height = cellSize.y * scale;
    vec2 local = (point - centre) / height;
    float reach = 0.5 + pixel / height;
    return !(abs(local.x) > reach || abs(local.y) > reach);
}

// Coverage of glyph `index` at `local` (0 ... 1 across its square cell,
// y down), in the atlas texture's coordinates.
float glyphCoverage(Atlas atlas, int index, vec2 local)
{
    int column = index % atlas.columns;
    int rowFromBottom = index / atlas.columns;
    // Keep half a texel inside the cell so filtering never reaches a neighbour.
    vec2 inset = clamp(local, vec2(0.5 / 64.0), vec2(1.0 - 0.5 / 64.0));
    vec2 uv = vec2((float(column) + inset.x) / float(atlas.columns),
                   (float(atlas.rows - 1 - rowFromBottom) + inset.y) / float(atlas.rows));
    return texture(atlasTexture, uv).a;
}

// The taps, of `taps` across the pixel, that can land inside a glyph square
// in one direction: from x (inclusive) to y (exclusive). `local` is the
// pixel's centre and `step` the distance between taps, both in glyph
// heights. One more tap on either side than the arithmetic says, so
// rounding never drops a tap; the caller tests each tap as before.
ivec2 tapRange(float local, float step, int taps)
{
    float middle = 0.5 * float(taps) - 0.5;
    float low = (-0.5 - local) / step + middle;
    float high = (0.5 - local) / step + middle;
    return ivec2(clamp(int(ceil(low)) - 1, 0, taps), clamp(int(floor(high)) + 2, 0, taps));
}

// Coverage of a cell's glyph at `point`, sampled `taps` x `taps` times
// across the pixel (`pixel` points wide). The loops run over the taps that
// can land in the glyph's square only: a software rasteriser pays for every
// iteration any pixel of its block needs, so near a glyph's edge the pixel
// pays for a few taps and away from every glyph for none.
float cellCoverage(Atlas atlas, vec2 cellSize, Cell cell, vec2 point, float pixel, int taps)
{
    if (!glyphReaches(cellSize, cell.centre, cell.scale, point, pixel))
        return 0.0;
    float height = cellSize.y * cell.scale;
    vec2 local = (point - cell.centre) / height;
    float step = pixel / height / float(taps);
    ivec2 rangeX = tapRange(local.x, step, taps);
    ivec2 rangeY = tapRange(local.y, step, taps);
    float sum = 0.0;
    for (int y = rangeY.x; y < rangeY.y; ++y) {
        for (int x = rangeX.x; x < rangeX.y; ++x) {
            vec2 offset = (vec2(float(x), float(y)) + 0.5) / float(taps) - 0.5;
            vec2 q = local + offset * pixel / height;
            if (abs(q.x) <= 0.5 && abs(q.y) <= 0.5)
                sum += glyphCoverage(atlas, cell.glyph, q + 0.5);
        }
    }
    return sum / float(taps * taps);
}

void main()
{
    Atlas atlas = atlasLayout();
    vec2 cellSize = cellSizePoints();
    float pixel = 1.0 / backingScale();                 // points
    vec2 point = gl_FragCoord.xy * pixel;
    ivec2 home = ivec2(floor(point / cellSize));

    // The cells of the nine around this pixel that can add to it: one whose
    // glyph's ink or visible halo can cover it. Every other adds exactly nothing, and a software rasteriser runs
    // the loop below only as often as a pixel of its block has such cells,
    // not nine times. Bit (dy + 1) * 3 + (dx + 1): the lowest first, the
    // order in which the light has always been added.
    ivec2 slots = textureSize(cellTexture, 0) / ivec2(kTexelsPerCell, 1);
    uint candidates = 0u;
    for (int i = 0; i < 9; ++i) {
        bool adds = reachesPixel(storedCell(home + ivec2(i % 3 - 1, i / 3 - 1), slots), point, pixel);
        candidates |= adds ? (1u << uint(i)) : 0u;
    }

    vec3 light = vec3(0.0);
    float alpha = 0.0;
    while (candidates != 0u) {
        int i = findLSB(candidates);
        candidates &= candidates - 1u;
        StoredCell stored = storedCell(home + ivec2(i % 3 - 1, i / 3 - 1), slots);
        Cell cell = storedLook(stored);
        // Atlas texels per pixel decide how often the glyph is sampled.
        float footprint = 64.0 * pixel / max(cellSize.y * cell.scale, 1.0e-3);
        int taps = int(clamp(ceil(footprint * 0.6), 1.0, 4.0));
        float coverage = cellCoverage(atlas, cellSize, cell, point, pixel, taps);

        // A soft halo behind glowing glyphs.
        vec2 q = (point - cell.centre) / haloHeight(cellSize, cell.scale);
        float halo = haloStrength(cell.glow, cell.value) * exp(-dot(q, q) * 9.0);

        float level = 0.3 + 0.8 * cell.value;
        vec3 glyphColor = mix(cell.color * level, vec3(1.0), cell.glow * 0.55);
        light += glyphColor * coverage + cell.color * halo * 0.55;
        alpha = max(alpha, max(coverage * (0.45 + 0.55 * level), halo * 0.6));
    }

    float opacity = setting(uniforms.asciiOpacity, 0.0, 2.0, 1.0);
    light *= brightness();
    alpha = clamp(alpha * opacity, 0.0, 1.0);
    if (alpha <= 1.0e-4) {
        fragColor = vec4(0.0);
        return;
    }
    // Colour as it shows over black; the pipeline multiplies by alpha.
    vec3 color = clamp(light * min(opacity, 1.0) / alpha, 0.0, 1.0);
    fragColor = vec4(color, alpha);
}
