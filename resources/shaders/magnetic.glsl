// magnetic.glsl - the magnetic filings theme, and what the four themes drawn
// straight over the shared field (magnetic, net, pulse, smoke) have in common.
//
// Each of the four draws one triangle that covers the drawable (its vertex
// function makes it from the vertex index alone) and does all of its work per
// pixel in its fragment function. A fragment function receives the simulation
// block at bytes 0, the drawable's size in pixels at bytes 1 and the tint at
// bytes 2; and the textures 0 the shared field, 1 the force injected this
// frame, 2 the window influence and (all but smoke) 3 the cursor influence.
// They write colour that is not premultiplied: their pipelines blend with
// source alpha over the cleared drawable.
//
// Two of the five common controls mean the same in all four: "Behavior
// Intensity" (masterIntensity) scales how strongly a theme reacts to the
// cursor and to its own motion, "Color Brightness" (lineBrightness) how
// bright it is drawn; both are read as 1 at the theme's own defaults
// (behaviour(), brightness()). The tint colours everything.
//
// Settings reach the block unchecked (any float a scene or a panel holds), so
// every value is made finite and kept to a range the drawing can use before it
// steers a loop, a division or an exponent.

//@shared field_theme_inputs
// The block, the per-draw bytes, the three textures every member samples and
// the measures they all work in. Lengths are in "units": the display's
// shorter side is 1, so a theme looks the same on every screen size, and the
// cursor (display points, origin top left) is converted the same way.
#ifndef FIELD_THEME_INPUTS
#define FIELD_THEME_INPUTS
//@include theme_draw_inputs
// r16f grids sampled linearly, rows from the top like gl_FragCoord here.
layout(binding = HL_TEXTURE(0)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D forceTexture;
layout(binding = HL_TEXTURE(2)) uniform sampler2D windowTexture;

// This pixel in units from the top left.
vec2 unitPosition()
{
    return screenShare() * displayPoints() / pointsPerUnit();
}

// A position in units as a share of the drawable, for texture lookups.
vec2 shareOfUnits(vec2 position)
{
    return position * pointsPerUnit() / displayPoints();
}

vec2 displayCentreUnits()
{
    return 0.5 * displayPoints() / pointsPerUnit();
}

// "Behavior Intensity": the master intensity, 1 at these themes' default.
float behaviour()
{
    return setting(uniforms.masterIntensity, 0.0, 4.0, 1.0);
}

// "Color Brightness": 1 at the theme's default line brightness.
float brightness(float themeDefault)
{
    return setting(uniforms.lineBrightness, 0.0, 5.0, themeDefault) / themeDefault;
}

bool autopilot()
{
    return uniforms.autoPilotEnabled != 0u;
}

vec2 cursorUnits()
{
    vec2 points = vec2(setting(uniforms.cursorPosition.x, -1.0e5, 1.0e5, 0.0),
                       setting(uniforms.cursorPosition.y, -1.0e5, 1.0e5, 0.0));
    return points / pointsPerUnit();
}

// Units per second, at most 6 (a flick across the screen).
vec2 cursorVelocityUnits()
{
    vec2 velocity = vec2(setting(uniforms.cursorVelocity.x, -1.0e6, 1.0e6, 0.0),
                         setting(uniforms.cursorVelocity.y, -1.0e6, 1.0e6, 0.0)) / pointsPerUnit();
    float speed = length(velocity);
    return speed > 6.0 ? velocity * (6.0 / speed) : velocity;
}

// The shared field: signed, a few units while the cursor stirs it.
float fieldAt(vec2 share)
{
    return textureValue(fieldTexture, share, 64.0);
}

// The push the cursor gives this frame (ahead of it positive, behind it
// negative).
float forceAt(vec2 share)
{
    return textureValue(forceTexture, share, 64.0);
}

float windowAt(vec2 share)
{
    return clamp(textureValue(windowTexture, share, 1.0), 0.0, 1.0);
}

// The slope of a grid, in its values per unit, from four taps one texel
// apart.
vec2 gridSlopeUnits(sampler2D grid, vec2 share, float limit)
{
    vec2 texel = 1.0 / vec2(max(textureSize(grid, 0), ivec2(1)));
    float dx = textureValue(grid, share + vec2(texel.x, 0.0), limit) - textureValue(grid, share - vec2(texel.x, 0.0), limit);
    float dy = textureValue(grid, share + vec2(0.0, texel.y), limit) - textureValue(grid, share - vec2(0.0, texel.y), limit);
    vec2 unitsPerShare = displayPoints() / pointsPerUnit();
    return vec2(dx, dy) / (2.0 * texel * unitsPerShare);
}
#endif

//@shared field_theme_cursor_input
// The cursor influence the field passes leave at texture 3: a soft bump of
// 1 under the cursor (the magnetic, net and pulse draws bind it).
#ifndef FIELD_THEME_CURSOR_INPUT
#define FIELD_THEME_CURSOR_INPUT
layout(binding = HL_TEXTURE(3)) uniform sampler2D cursorTexture;

float cursorInfluenceAt(vec2 share)
{
    float value = texture(cursorTexture, share).r;
    return isFinite(value) ? clamp(value, 0.0, 1.0) : 0.0;
}
#endif

//@shared field_theme_noise
// Integer hashing (the same pattern on every GPU, no sine tricks) and
// gradient noise. A few multiplies and shifts a hash: these run many times a
// pixel.
#ifndef FIELD_THEME_NOISE
#define FIELD_THEME_NOISE
uint fieldThemeMix(uint h)
{
    h ^= h >> 16u;
    h *= 0x7feb352du;
    h ^= h >> 15u;
    h *= 0x846ca68bu;
    h ^= h >> 16u;
    return h;
}

uint fieldThemeHash(ivec2 cell, uint salt)
{
    uvec2 c = uvec2(cell);
    return fieldThemeMix(c.x * 0x8da6b343u ^ c.y * 0xd8163841u ^ salt * 0xcb1ab31fu);
}

// Three values in [0, 1) for an integer cell and a salt.
vec3 hash33(ivec2 cell, uint salt)
{
    uint a = fieldThemeHash(cell, salt);
    uint b = fieldThemeMix(a + 0x9e3779b9u);
    uint c = fieldThemeMix(b + 0x9e3779b9u);
    return vec3(uvec3(a, b, c) >> 8u) / 16777216.0;
}

// A unit vector for a lattice point, from one hash.
vec2 noiseGradient(vec2 cell)
{
    uint h = fieldThemeHash(ivec2(cell), 7u);
    vec2 v = vec2(float(h & 0xffffu), float(h >> 16u)) / 32767.5 - 1.0;
    return v * inversesqrt(max(dot(v, v), 1.0e-6));
}

// Gradient noise, about -0.7 ... 0.7.
float gradientNoise(vec2 p)
{
    vec2 cell = floor(p);
    vec2 f = p - cell;
    vec2 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    float a = dot(noiseGradient(cell), f);
    float b = dot(noiseGradient(cell + vec2(1.0, 0.0)), f - vec2(1.0, 0.0));
    float c = dot(noiseGradient(cell + vec2(0.0, 1.0)), f - vec2(0.0, 1.0));
    float d = dot(noiseGradient(cell + vec2(1.0, 1.0)), f - vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// A fractal sum of `octaves` (at most 6) layers, each turned so the grids
// never line up; about -1 ... 1.
float fbm(vec2 p, int octaves)
{
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    float sum = 0.0;
    float amplitude = 0.55;
    for (int i = 0; i < 6; ++i) {
        if (i >= octaves)
            break;
        sum += amplitude * gradientNoise(p);
        p = turn * p * 2.02 + vec2(17.3, -9.1);
        amplitude *= 0.5;
    }
    return sum;
}
#endif

//@vertex magnetic_vertex
//@include full_screen_triangle

//@shared magnetic_draw
// Iron filings around a bar magnet held at the cursor. Each filing is a
// short stroke that follows the field line through it: from every pixel the
// field line is traced a filing's half length both ways, and the pixel lies
// on a filing when that line passes a filing's seed (one seed per cell of a
// jittered grid). So filings bend with the field however long they are, and
// the cost grows only with their length in cells.
//
// Classic: bright filaments in the filings colour over a slowly drifting
// background field, every filing aligned. Real-world: dull steel filings in
// the magnet's field alone; where that field is weak they lie at random,
// near it they gather in chains along the field lines and pile up at the
// poles, and they glint where the cursor light grazes them.
//
// Which of the two a function draws is fixed by MAGNETIC_REAL_WORLD (the
// sections at the end; the engine draws with the one its mode setting
// names): the software rasteriser works out both sides of every `if` for
// every pixel, so one function for both ran the real-world filings' presence
// test (two exponentials, two arc tangents and a cosine a seed, four seeds a
// pixel) for every classic filing too, and the classic drift for every real
// one.
//@include field_theme_inputs
//@include field_theme_cursor_input
//@include field_theme_noise

const int kMaxTraceSteps = 16;
const bool kRealWorld = MAGNETIC_REAL_WORLD;

struct Filings {
    bool realWorld;
    float cell;        // seed spacing, units
    float halfLength;  // units
    float radius;      // units
    float softness;    // share of the radius blurred at the edge
    float crowding;    // long filings overlap: each is drawn fainter
    int steps;         // trace steps each way
    float stepLength;  // units
    vec2 north;        // the magnet's poles, units
    vec2 south;
    float halfSpan;    // half the magnet's length, units
    float poleSoftening;
    float magnetism;
    vec2 stir;         // the field's and the windows' pull, constant over a pixel's trace
    float time;
};

// One pole's pull at p. Classic: a pole in the plane (falling off as 1/r,
// so the magnet reaches across the screen); real-world: the pole of a bar
// magnet in space (1/r squared, so far from it the filings are left alone).
vec2 poleField(vec2 p, vec2 pole, Filings f)
{
    vec2 d = p - pole;
    float r2 = dot(d, d) + f.poleSoftening;
    return f.realWorld ? d * (f.halfSpan * inversesqrt(r2) / r2) : d / r2;
}

// A slowly drifting swirl: the curl of a few travelling waves, about 1 long.
vec2 driftField(vec2 p, float t)
{
    vec2 k1 = vec2(1.3, 0.7), k2 = vec2(-0.8, 1.9), k3 = vec2(2.9, -1.6);
    vec2 g = 0.9 * k1 * cos(dot(k1, p) + 0.11 * t + 0.4)
           + 0.6 * k2 * cos(dot(k2, p) - 0.07 * t + 2.1)
           + 0.35 * k3 * cos(dot(k3, p) + 0.13 * t + 4.0);
    return 0.4 * vec2(g.y, -g.x);
}

// How loose filings lie where no field holds them: a direction that changes
// every cell or two, so neighbouring filings point anywhere, and that creeps
// as the table is tapped.
vec2 scatterField(vec2 p, Filings f)
{
    vec2 q = p / f.cell * 0.3 + vec2(0.0, 0.05 * f.time);
    return 0.2 * vec2(gradientNoise(q), gradientNoise(q + vec2(31.7, 12.9)));
}

vec2 magnetField(vec2 p, Filings f)
{
    return f.magnetism * (poleField(p, f.north, f) - poleField(p, f.south, f));
}

vec2 fieldAtPoint(vec2 p, Filings f)
{
    vec2 b = magnetField(p, f) + f.stir;
    if (f.realWorld)
        return b + scatterField(p, f) + vec2(0.004, 0.0);
    return b + 0.12 * driftField(p, f.time);
}

vec2 directionOf(vec2 b)
{
    float len = length(b);
    return len > 1.0e-6 ? b / len : vec2(1.0, 0.0);
}

vec2 directionAt(vec2 p, Filings f)
{
    return directionOf(fieldAtPoint(p, f));
}

// The chains real filings form: bands along the magnet's field lines, whose
// stream function is the difference of the angles seen from the two poles.
// A whole number of bands keeps the pattern seamless where the angles wrap.
float chainBand(vec2 p, Filings f)
{
    vec2 dn = p - f.north;
    vec2 ds = p - f.south;
    float stream = atan(dn.y, dn.x) - atan(ds.y, ds.x);
    return 0.5 + 0.5 * cos(22.0 * stream);
}

struct Seed {
    bool present;
    vec2 position;
    float shade;       // 0 ... 1, each filing a little different
};

Seed seedOf(ivec2 cell, Filings f)
{
    vec3 h = hash33(cell, 11u);
    Seed seed;
    seed.position = (vec2(cell) + 0.25 + 0.5 * h.xy) * f.cell;
    seed.shade = fract(h.z * 7.31);
    float presence = 0.9;
    if (f.realWorld) {
        float nearPole = exp(-dot(seed.position - f.north, seed.position - f.north) / (16.0 * f.poleSoftening))
                       + exp(-dot(seed.position - f.south, seed.position - f.south) / (16.0 * f.poleSoftening));
        float held = clamp(length(magnetField(seed.position, f)) * 6.0, 0.0, 1.0);
        float band = chainBand(seed.position, f);
        presence = mix(0.7, 0.3 + 0.7 * band * band, held) + 0.6 * nearPole;
    }
    seed.present = h.z < presence;
    return seed;
}

struct Hit {
    float coverage;    // 0 ... 1
    float halo;        // 0 ... 1, a soft glow around the filing
    float shade;
    vec2 direction;    // of the field line at the filing
};

// Tests one step of the trace, the segment from `a` to `b` that begins
// `travelled` units from the pixel, against the seed of the cell it crosses.
void testSegment(vec2 a, vec2 b, float travelled, Filings f, float pixel, inout Hit hit)
{
    vec2 middle = 0.5 * (a + b);
    Seed seed = seedOf(ivec2(floor(middle / f.cell)), f);
    if (!seed.present)
        return;
    vec2 along = b - a;
    float h = clamp(dot(seed.position - a, along) / max(dot(along, along), 1.0e-12), 0.0, 1.0);
    float away = length(seed.position - (a + along * h));
    float arc = travelled + h * length(along);
    if (arc > f.halfLength)
        return;
    // Needle-shaped: full width in the middle, tapering to the tips.
    float taper = sqrt(max(1.0 - (arc * arc) / (f.halfLength * f.halfLength), 0.0));
    float radius = f.radius * (0.35 + 0.65 * taper);
    float soft = f.softness * radius;
    float coverage = 1.0 - smoothstep(radius - soft - 0.5 * pixel, radius + 0.35 * soft + 0.5 * pixel, away);
    float halo = taper * exp(-away / (radius * 2.5 + pixel));
    if (coverage > hit.coverage) {
        hit.coverage = coverage;
        hit.shade = seed.shade;
        hit.direction = normalize(along);
    }
    hit.halo = max(hit.halo, halo);
}

// `here` is the field line's direction at p, worked out once for the first
// step of both sides. The software rasteriser runs every turn a loop may
// take with the pixels that need none masked off, so the loops run exactly
// the turns asked for: the first step of each side is taken before its loop,
// the rest in a loop tested at the bottom (a loop tested at the top runs one
// more turn, masked, to find it is done).
Hit traceFilings(vec2 p, vec2 here, Filings f, float pixel)
{
    Hit hit;
    hit.coverage = 0.0;
    hit.halo = 0.0;
    hit.shade = 0.5;
    hit.direction = here;
    for (int side = 0; side < 2; ++side) {
        float sense = side == 0 ? 1.0 : -1.0;
        vec2 a = p;
        vec2 b = a + sense * here * f.stepLength;
        testSegment(a, b, 0.0, f, pixel, hit);
        float travelled = f.stepLength;
        a = b;
        int i = 1;
        do {
            if (i < f.steps) {
                b = a + sense * directionAt(a, f) * f.stepLength;
                testSegment(a, b, travelled, f, pixel, hit);
                travelled += f.stepLength;
                a = b;
            }
        } while (++i < f.steps);
    }
    return hit;
}

Filings filingsForFrame()
{
    Filings f;
    f.realWorld = kRealWorld;
    f.time = animationTime();
    float unit = pointsPerUnit();

    float density = setting(uniforms.magneticFilingDensity, 0.02, 4.0, 0.3);
    // Real filings lie closer together than the stylised ones.
    f.cell = (f.realWorld ? 10.0 : 12.0) * sqrt(0.3 / density) / unit;
    float filingLength = setting(uniforms.magneticFilingLength, 0.05, 40.0, 1.1);
    f.halfLength = 0.45 * filingLength * f.cell;
    // Bounded below last: a count whose last bound is an upper one is taken
    // by the compiler for the loop's, and the loop is unrolled to that many
    // turns, each run for every pixel.
    f.steps = max(min(int(ceil(f.halfLength / (0.45 * f.cell))), kMaxTraceSteps), 1);
    f.stepLength = f.halfLength / float(f.steps);
    f.crowding = clamp(2.5 / filingLength, 0.45, 1.0);
    float thickness = setting(uniforms.magneticFilingThickness, 0.1, 16.0, 2.0);
    f.radius = min(0.35 * thickness / unit, 0.32 * f.cell);
    float sharpness = setting(uniforms.magneticFilamentSharpness, 0.05, 2.0, 0.58);
    f.softness = clamp(1.25 - sharpness, 0.0, 1.0);

    // The magnet: a short bar at the cursor that sways slowly and leans into
    // the cursor's motion.
    vec2 velocity = cursorVelocityUnits();
    float lean = clamp(velocity.x * 0.35, -0.7, 0.7) - clamp(velocity.y * 0.2, -0.4, 0.4);
    float angle = 0.45 * sin(0.05 * f.time) + lean;
    vec2 axis = vec2(cos(angle), sin(angle));
    f.halfSpan = 0.11;
    f.north = cursorUnits() + axis * f.halfSpan;
    f.south = cursorUnits() - axis * f.halfSpan;
    f.poleSoftening = 0.04 * f.halfSpan * f.halfSpan;
    float reaction = clamp(0.3 + 0.7 * behaviour(), 0.0, 4.0);
    f.magnetism = setting(uniforms.magneticCursorMagnetism, 0.0, 5.0, 1.15) * reaction;

    // The shared field's wake bends the filings after a moving cursor, and
    // windows pull them like iron.
    vec2 share = screenShare();
    float coupling = setting(uniforms.magneticWindowCoupling, 0.0, 4.0, 0.0);
    f.stir = 0.0015 * f.magnetism * gridSlopeUnits(fieldTexture, share, 64.0)
           + 0.02 * (1.0 + coupling) * gridSlopeUnits(windowTexture, share, 1.0);
    return f;
}

void main()
{
    vec2 p = unitPosition();
    vec2 share = screenShare();
    float pixel = 1.0 / pixelsPerUnit();
    Filings f = filingsForFrame();
    vec2 fieldHere = fieldAtPoint(p, f);
    Hit hit = traceFilings(p, directionOf(fieldHere), f, pixel);

    vec4 filament = vec4(settingColor(uniforms.magneticFilamentColor.rgb, vec3(0.8, 0.87, 0.96)),
                         setting(uniforms.magneticFilamentColor.a, 0.0, 1.0, 1.0));
    vec3 base = filament.rgb * tint();
    float bright = brightness(1.5);

    // The cursor light and, when on, the hover glow (its reach is the light
    // radius; the cursor influence sharpens it right under the pointer).
    vec2 toCursor = p - cursorUnits();
    float distance2 = dot(toCursor, toCursor);
    float lightIntensity = setting(uniforms.magneticLightIntensity, 0.0, 3.0, 0.3);
    float light = lightIntensity * exp(-distance2 / 0.2);
    float glow = 0.0;
    if (uniforms.magneticHoverGlowEnabled != 0u) {
        float radius = setting(uniforms.magneticLightRadius, 0.02, 1.0, 0.22);
        glow = max(exp(-distance2 / (radius * radius)), cursorInfluenceAt(share)) * (0.55 + 0.45 * lightIntensity);
    }
    float stirred = clamp(abs(forceAt(share)) * 0.08 + abs(fieldAt(share)) * 0.04, 0.0, 0.6);
    float window = windowAt(share);

    // Filings held by a strong field shine; stray ones far out stay dim.
    float held = clamp(length(fieldHere) * 1.6, 0.3, 1.0);

    vec3 color;
    float strength;
    if (f.realWorld) {
        // Steel: dark grey with the filings colour in its sheen; a filing
        // lying across the light's direction catches a glint.
        vec2 toLight = distance2 > 1.0e-8 ? -toCursor * inversesqrt(distance2) : vec2(0.0, -1.0);
        float along = dot(hit.direction, toLight);
        float across = sqrt(max(1.0 - along * along, 0.0));
        float glint = pow(across, 16.0) * (0.4 + 1.6 * light + glow);
        vec3 steel = mix(vec3(0.3, 0.31, 0.34), base, 0.3);
        color = steel * (0.5 + 0.5 * hit.shade + 0.9 * light + 0.5 * glow + stirred + 0.4 * window)
              + mix(base, vec3(1.0), 0.4) * glint;
        strength = hit.coverage;
    } else {
        color = base * (0.45 + 0.3 * hit.shade) * (0.45 + 0.75 * held + 1.6 * light + 1.2 * glow + stirred + 0.5 * window)
              + vec3(0.3) * glow;
        strength = max(hit.coverage, 0.25 * hit.halo * (0.5 + light + glow));
    }
    float filingAlpha = clamp(strength * f.crowding * filament.a * min(bright, 1.5), 0.0, 1.0);
    color *= max(bright, 0.0);

    // Under the filings: the light on the table and the glow's bloom.
    float groundAlpha = clamp((0.12 * light + 0.16 * glow) * bright, 0.0, 0.5);
    vec3 groundColor = mix(base, vec3(1.0), 0.3);

    float alpha = filingAlpha + groundAlpha * (1.0 - filingAlpha);
    vec3 mixed = (color * filingAlpha + groundColor * groundAlpha * (1.0 - filingAlpha)) / max(alpha, 1.0e-4);
    fragColor = vec4(clamp(mixed, 0.0, 1.0), clamp(alpha, 0.0, 1.0));
}

// The fragment functions: classic filings, then real-world ones.
//@fragment magnetic_fragment
#define MAGNETIC_REAL_WORLD false
//@include magnetic_draw

//@fragment magnetic_real_world_fragment
#define MAGNETIC_REAL_WORLD true
//@include magnetic_draw
