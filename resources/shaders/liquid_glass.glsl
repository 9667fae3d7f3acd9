// liquid_glass.glsl - a sheet of liquid glass over the user's wallpaper image:
// slow waves flow across it and rings spread from the middle, the cursor
// stirs it through the shared field, and its edges bend the picture like a
// bevelled pane. A lens in the chosen shape (circle, rounded square, hexagon,
// diamond or a symbol's silhouette) rides on the cursor, cuts through the
// waves and magnifies what lies beneath, with a bright rim and an optional
// glossy border.
//
// One full-screen triangle; all the work is per pixel:
//   1. the glass surface's slope here (waves, rings, the field's wake, the
//      bevel at the edges), and where it is inside the lens, the lens's own
//   2. the picture seen through it: displaced by the slope, red and blue
//      split apart a little, blurred as frosted glass
//   3. graded (contrast, saturation, brightness, tint) and lit: reflection
//      at glancing slopes, a sharp highlight, the lens's rim and border
// Without a picture (none chosen, or one that could not be read) the glass
// lies over a slowly moving aurora of its own, so the theme never shows an
// empty desktop.
//
// Which lens the pixels work out, and whether a picture or the aurora lies
// under the glass, is fixed per fragment function (the sections at the end):
// the software rasteriser works out both sides of every `if` for every
// pixel, so one function for every case would run every lens shape, and the
// aurora under a picture too. The engine draws with the function of its settings'
// lens (none while it is off) and of the picture it shows; the block's lens
// switch and shape and its has-picture flag are not read here.
//
// Inputs: the block at bytes 0, the drawable's size in pixels at bytes 1, the
// tint at bytes 2; textures 0 the picture (premultiplied, row 0 its top), 1
// the shared field, 2 the force injected this frame, 3 the window influence,
// 4 the lens symbol's mask (256 x 256, the symbol 0.7 of it, centred). Lengths
// are in units (the display's shorter side is 1); the cursor arrives in
// display points from the top left. Settings arrive unchecked and are made
// finite and kept to usable ranges first. The colour written is opaque.

//@vertex liquid_glass_vertex
//@include full_screen_triangle

//@shared liquid_glass_draw
// Defined by each fragment function before it includes this section:
//   LIQUID_GLASS_LENS          kNoLens or a kShape... value
//   LIQUID_GLASS_OVER_PICTURE  true over the user's picture, false over the
//                              aurora
//@include theme_draw_inputs
//@include pcg_hash
layout(binding = HL_TEXTURE(0)) uniform sampler2D imageTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(2)) uniform sampler2D forceTexture;
layout(binding = HL_TEXTURE(3)) uniform sampler2D windowTexture;
layout(binding = HL_TEXTURE(4)) uniform sampler2D symbolTexture;

const uint kSizingFill = 0u;
const uint kSizingFit = 1u;
const uint kShapeCircle = 0u;
const uint kShapeRoundedSquare = 1u;
const uint kShapeHexagon = 2u;
const uint kShapeDiamond = 3u;
const uint kShapeSymbol = 4u;
const uint kNoLens = 5u;

const uint kLens = LIQUID_GLASS_LENS;
const bool kOverPicture = LIQUID_GLASS_OVER_PICTURE;

float luma(vec3 c)
{
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// ---- noise ---------------------------------------------------------------

vec2 gradientAt(vec2 cell)
{
    float angle = float(pcg2(uvec2(ivec2(cell) + 32768)).x & 0xffffu) / 65536.0 * kTau;
    return vec2(cos(angle), sin(angle));
}

// The four corner gradients of a lattice cell.
struct Corners {
    vec2 a, b, c, d;
};

Corners cornersOf(vec2 cell)
{
    return Corners(gradientAt(cell), gradientAt(cell + vec2(1.0, 0.0)), gradientAt(cell + vec2(0.0, 1.0)),
                   gradientAt(cell + vec2(1.0, 1.0)));
}

// Gradient noise at `f` from the corner `g.a` of a cell (0 ... 1 inside it).
float noiseIn(vec2 f, Corners g)
{
    vec2 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    float a = dot(g.a, f);
    float b = dot(g.b, f - vec2(1.0, 0.0));
    float c = dot(g.c, f - vec2(0.0, 1.0));
    float d = dot(g.d, f - vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Gradient noise, about -0.7 ... 0.7.
float noise(vec2 p)
{
    vec2 cell = floor(p);
    return noiseIn(p - cell, cornersOf(cell));
}

const mat2 kFbmTurn = mat2(0.8, 0.6, -0.6, 0.8);

float fbm(vec2 p)
{
    float sum = 0.0, amplitude = 0.55;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * noise(p);
        p = kFbmTurn * p * 2.03 + vec2(13.1, -7.7);
        amplitude *= 0.5;
    }
    return sum;
}

// fbm at p and at two points a tiny step from it (the colour split's two
// ends), each octave's corner gradients taken once, from p's cell: a gradient
// is a hash, a cosine and a sine, and the aurora's three warps were most of
// the theme's frame. Where a step crosses into the next cell the noise runs on
// a hair past the cell's edge, where it is continuous: the values differ from
// the neighbouring cell's by about the step times the slope, far below a
// colour level.
vec3 fbmNear(vec2 p, vec2 up, vec2 down)
{
    vec3 sum = vec3(0.0);
    float amplitude = 0.55;
    for (int i = 0; i < 4; ++i) {
        vec2 cell = floor(p);
        Corners g = cornersOf(cell);
        sum += amplitude * vec3(noiseIn(p - cell, g), noiseIn(up - cell, g), noiseIn(down - cell, g));
        p = kFbmTurn * p * 2.03 + vec2(13.1, -7.7);
        up = kFbmTurn * up * 2.03 + vec2(13.1, -7.7);
        down = kFbmTurn * down * 2.03 + vec2(13.1, -7.7);
        amplitude *= 0.5;
    }
    return sum;
}

// ---- settings ------------------------------------------------------------

struct Glass {
    float refraction;
    float edgeLensing;
    float fresnel;
    float specular;
    float chromatic;
    float waveFrequency;   // per unit
    float waveSpeed;
    float rippleAmplitude;
    float rippleFrequency; // rings per unit
    float rippleDecay;
    float cursorRadius;    // units
    float cursorResponse;
    float blur;
    float contrast;
    float tintOpacity;
    float brightness;
    float saturation;
    bool tinted;
    vec3 tint;
    float time;
    vec2 extent;           // the display in units
    vec2 centre;
    vec2 cursor;
    float cursorSpeed;     // 0 ... 1: still to brisk
    float pixel;           // one pixel in units
};

Glass glassSettings()
{
    Glass g;
    g.refraction = setting(uniforms.liquidGlassRefraction, 0.0, 0.2, 0.02);
    g.edgeLensing = setting(uniforms.liquidGlassEdgeLensing, 0.0, 2.0, 0.34);
    g.fresnel = setting(uniforms.liquidGlassFresnel, 0.0, 2.0, 0.42);
    g.specular = setting(uniforms.liquidGlassSpecular, 0.0, 2.0, 0.28);
    g.chromatic = setting(uniforms.liquidGlassChromaticAberration, 0.0, 0.05, 0.002);
    // A larger surface scale makes larger waves.
    g.waveFrequency = 3.2 / setting(uniforms.liquidGlassSurfaceScale, 0.1, 6.0, 1.4);
    g.waveSpeed = setting(uniforms.liquidGlassSurfaceSpeed, 0.0, 4.0, 0.24);
    g.rippleAmplitude = setting(uniforms.liquidGlassRippleAmplitude, 0.0, 3.0, 0.23);
    g.rippleFrequency = setting(uniforms.liquidGlassRippleFrequency, 0.05, 12.0, 1.65);
    g.rippleDecay = setting(uniforms.liquidGlassRippleDecay, 0.0, 8.0, 1.18);
    g.cursorRadius = setting(uniforms.liquidGlassCursorRadius, 0.01, 2.0, 0.24);
    g.cursorResponse = setting(uniforms.cursorForce, 0.0, 6.0, 0.0);
    g.blur = setting(uniforms.liquidGlassBlur, 0.0, 2.0, 0.4);
    g.contrast = setting(uniforms.liquidGlassContrastBoost, 0.2, 3.0, 1.08);
    g.tintOpacity = setting(uniforms.liquidGlassTintOpacity, 0.0, 1.0, 0.18);
    g.brightness = setting(uniforms.liquidGlassBrightness, 0.0, 3.0, 1.0);
    g.saturation = setting(uniforms.liquidGlassSaturation, 0.0, 3.0, 1.04);
    g.tinted = uniforms.liquidGlassClearTintMode != 0u;
    // Clear glass still has a cool cast of its own; tinted glass takes the
    // theme's colour.
    g.tint = g.tinted ? settingColor(tintColor.rgb, vec3(1.0)) : vec3(0.88, 0.95, 1.0);
    g.time = animationTime();
    g.extent = unitsExtent();
    g.centre = 0.5 * g.extent;
    g.cursor = vec2(setting(uniforms.cursorPosition.x, -1.0e5, 1.0e5, -1.0e4),
                    setting(uniforms.cursorPosition.y, -1.0e5, 1.0e5, -1.0e4)) / pointsPerUnit();
    vec2 velocity = vec2(setting(uniforms.cursorVelocity.x, -1.0e6, 1.0e6, 0.0),
                         setting(uniforms.cursorVelocity.y, -1.0e6, 1.0e6, 0.0)) / pointsPerUnit();
    g.cursorSpeed = clamp(length(velocity) * 0.5, 0.0, 1.0);
    g.pixel = 1.0 / pixelsPerUnit();
    return g;
}

// ---- the picture ---------------------------------------------------------

// The aurora the glass lies over when there is no picture: a deep night sky
// with curtains of green, teal and violet light, bright along their lower hem
// and fading upwards, streaked by faint rays, drifting slowly.
// The curtains sway with `warp`, the fbm at backdropWarpPoint(p, time).
vec2 backdropWarpPoint(vec2 p, float time)
{
    float t = 0.03 * time;
    return p * vec2(0.9, 1.4) + vec2(t, -0.5 * t);
}

vec3 backdrop(vec2 p, float time, float warp)
{
    float t = 0.03 * time;
    vec3 colour = mix(vec3(0.01, 0.02, 0.07), vec3(0.04, 0.03, 0.11), clamp(p.y, 0.0, 1.0));
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float hem = 0.42 + 0.16 * fi + 0.1 * sin(p.x * (1.2 + 0.5 * fi) + 2.3 * fi + 2.5 * t) + 0.2 * warp;
        float below = p.y - hem;
        // A sharp hem below, a long glow above.
        float curtain = below > 0.0 ? exp(-below * below * 900.0) : exp(below * (3.2 + fi));
        float rays = 0.55 + 0.45 * pow(0.5 + 0.5 * sin(p.x * (34.0 + 9.0 * fi) + 7.0 * warp + 6.0 * t), 2.0);
        vec3 hue = i == 0 ? vec3(0.2, 1.0, 0.62) : (i == 1 ? vec3(0.15, 0.7, 1.0) : vec3(0.72, 0.35, 1.0));
        colour += hue * curtain * rays * (0.62 - 0.14 * fi);
    }
    // A faint sprinkle of stars above the curtains.
    vec2 cell = floor(p * 90.0);
    uvec2 h = pcg2(uvec2(ivec2(cell) + 4096));
    float star = float((h.x & 511u) == 0u) * smoothstep(0.3, 0.0, length(fract(p * 90.0) - 0.5));
    colour += vec3(0.8, 0.85, 1.0) * star * (1.0 - smoothstep(0.15, 0.6, p.y));
    return colour;
}

// Where a point of the display (units) falls on the picture, by the sizing
// mode; `inside` is false where the picture does not reach.
vec2 pictureCoordinate(vec2 p, Glass g, out bool inside)
{
    vec2 picture = uniforms.liquidGlassImageSize;
    vec2 display = g.extent;
    vec2 size;  // the picture's size on the display, units
    uint mode = uniforms.liquidGlassImageSizingMode;
    if (mode == kSizingFill) {
        size = picture * max(display.x / picture.x, display.y / picture.y);
    } else if (mode == kSizingFit) {
        size = picture * min(display.x / picture.x, display.y / picture.y);
    } else {
        // Original: one picture pixel to one drawable pixel.
        size = picture * g.pixel;
    }
    vec2 coordinate = (p - (display - size) * 0.5) / size;
    inside = all(greaterThanEqual(coordinate, vec2(0.0))) && all(lessThanEqual(coordinate, vec2(1.0)));
    return coordinate;
}

// The scene behind the glass at a point (units), premultiplied over the
// backdrop where the picture has none or does not reach.
vec3 behind(vec2 p, Glass g)
{
    if (!kOverPicture)
        return backdrop(p, g.time, fbm(backdropWarpPoint(p, g.time)));
    bool inside;
    vec2 coordinate = pictureCoordinate(p, g, inside);
    vec3 under = vec3(0.015, 0.017, 0.025);
    if (!inside)
        return under;
    vec4 texel = clamp(texture(imageTexture, coordinate), 0.0, 1.0);
    return texel.rgb + (1.0 - texel.a) * under;
}

// How far apart the blur taps are: the frosting asked for, and at least the
// picture's own texels where it is shown smaller than it is.
float blurRadius(Glass g)
{
    float radius = g.blur * 0.012;
    if (kOverPicture) {
        bool inside;
        vec2 a = pictureCoordinate(vec2(0.0), g, inside);
        vec2 b = pictureCoordinate(vec2(g.pixel, 0.0), g, inside);
        float texelsPerPixel = abs(b.x - a.x) * uniforms.liquidGlassImageSize.x;
        radius = max(radius, 0.5 * g.pixel * max(texelsPerPixel - 1.0, 0.0));
    }
    return radius;
}

// The scene seen through the glass: displaced, colours split, frosted.
vec3 throughGlass(vec2 p, vec2 offset, vec2 split, float radius, Glass g)
{
    vec2 at = p + offset;
    vec3 centre, red, blue; // the scene at `at` and at the split's two ends
    if (kOverPicture) {
        centre = behind(at, g);
        red = behind(at + split, g);
        blue = behind(at - split, g);
    } else {
        vec3 warp = fbmNear(backdropWarpPoint(at, g.time), backdropWarpPoint(at + split, g.time),
                            backdropWarpPoint(at - split, g.time));
        centre = backdrop(at, g.time, warp.x);
        red = backdrop(at + split, g.time, warp.y);
        blue = backdrop(at - split, g.time, warp.z);
    }
    vec3 colour = centre;
    // The aurora is smooth already: only a picture is frosted.
    if (kOverPicture && radius > 0.25 * g.pixel) {
        // Six taps on a ring around the centre tap, turned a little per
        // pixel so the ring does not show.
        float turn = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.547) * kTau;
        vec3 sum = colour * 1.5;
        for (int i = 0; i < 6; ++i) {
            float a = turn + float(i) * (kTau / 6.0);
            sum += behind(at + radius * vec2(cos(a), sin(a)), g);
        }
        colour = sum / 7.5;
    }
    if (dot(split, split) > 0.0) {
        colour.r += red.r - centre.r;
        colour.b += blue.b - centre.b;
    }
    return max(colour, 0.0);
}

// ---- the glass surface -----------------------------------------------------

// The slope of the flowing waves (height per unit, both ways): a handful of
// travelling waves in different directions over a gently warped sheet.
vec2 waveSlope(vec2 p, Glass g)
{
    float t = g.time * (0.25 + 1.6 * g.waveSpeed);
    vec2 q = p * g.waveFrequency;
    q += 0.35 * vec2(noise(q * 0.45 + vec2(0.0, 0.07 * t)), noise(q * 0.45 + vec2(5.2, -0.05 * t)));
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float angle = 0.6 + fi * 2.39996;
        vec2 direction = vec2(cos(angle), sin(angle));
        float k = 1.0 + 0.37 * fi;
        float speed = 0.6 + 0.23 * fi;
        float amplitude = 0.05 / k;
        slope += direction * (amplitude * k * g.waveFrequency) * cos(k * dot(direction, q) - speed * t + fi * 1.7);
    }
    return slope;
}

// Rings spreading from the middle of the display, fading with distance.
vec2 rippleSlope(vec2 p, Glass g)
{
    vec2 d = p - g.centre;
    float r = length(d);
    if (r < 1.0e-4)
        return vec2(0.0);
    float k = kTau * g.rippleFrequency * 2.0;
    float phase = k * r - g.time * (1.2 + 2.5 * g.waveSpeed);
    float fade = exp(-g.rippleDecay * r * 1.6);
    // d/dr of amplitude * sin(phase) * fade.
    float dh = g.rippleAmplitude * 0.012 * fade * (k * cos(phase) - 1.6 * g.rippleDecay * sin(phase));
    return d / r * dh;
}

// The cursor's wake: the shared field's slope, within reach of the cursor's
// radius, with the field's fresh force as a brightening.
vec2 wakeSlope(vec2 p, Glass g, out float freshness)
{
    vec2 share = p / g.extent;
    vec2 texel = 1.0 / vec2(max(textureSize(fieldTexture, 0), ivec2(1)));
    float here = texture(fieldTexture, share).r;
    float right = texture(fieldTexture, share + vec2(texel.x, 0.0)).r;
    float down = texture(fieldTexture, share + vec2(0.0, texel.y)).r;
    vec2 slope = vec2(right - here, down - here) / (texel * g.extent);
    slope = vec2(isFinite(slope.x) ? slope.x : 0.0, isFinite(slope.y) ? slope.y : 0.0);
    float force = texture(forceTexture, share).r;
    freshness = isFinite(force) ? clamp(abs(force) * 0.08, 0.0, 1.0) : 0.0;
    vec2 d = p - g.cursor;
    float radius = g.cursorRadius;
    float reach = smoothstep(3.0 * radius, 0.5 * radius, length(d));
    vec2 wake = clamp(slope * 0.004 * (0.4 + 0.6 * reach), vec2(-0.6), vec2(0.6));
    // A moving cursor raises a swell of its own radius, as if dragged
    // through the liquid.
    float swell = 0.02 * g.cursorResponse * g.cursorSpeed * exp(-dot(d, d) / (radius * radius));
    return wake - 2.0 * d / (radius * radius) * swell;
}

// The pane's bevelled edges: the surface tips outwards near each edge.
vec2 edgeSlope(vec2 p, Glass g)
{
    float width = 0.14;
    vec2 fromLow = p;
    vec2 fromHigh = g.extent - p;
    vec2 slope = vec2(0.0);
    slope.x = pow(max(1.0 - fromLow.x / width, 0.0), 2.0) - pow(max(1.0 - fromHigh.x / width, 0.0), 2.0);
    slope.y = pow(max(1.0 - fromLow.y / width, 0.0), 2.0) - pow(max(1.0 - fromHigh.y / width, 0.0), 2.0);
    return -slope * g.edgeLensing * 1.4;
}

// ---- the lens ------------------------------------------------------------

struct Lens {
    float radius;     // units
    float corner;     // rounded square: share of the half side
    float softness;   // the outline's feather, share of the radius
    float cut;
    float magnification;
    float boost;
    bool border;
    float borderWidth; // units
};

Lens lensSettings(Glass g)
{
    Lens lens;
    lens.radius = 2.0 * setting(uniforms.liquidGlassLensSize, 0.002, 1.0, 0.05);
    lens.corner = setting(uniforms.liquidGlassLensCornerRadius, 0.0, 1.0, 0.3);
    lens.softness = max(1.5 * setting(uniforms.liquidGlassLensEdgeSoftness, 0.0, 0.5, 0.075), 1.5 * g.pixel / lens.radius);
    lens.cut = setting(uniforms.liquidGlassLensCutIntensity, 0.0, 2.0, 0.55);
    lens.magnification = setting(uniforms.liquidGlassLensMagnification, 0.2, 5.0, 1.6);
    lens.boost = setting(uniforms.liquidGlassLensRefractionBoost, 0.0, 10.0, 2.4);
    lens.border = uniforms.liquidGlassLensShowBorder != 0u;
    lens.borderWidth = setting(uniforms.liquidGlassLensBorderWidth, 0.0, 0.05, 0.003);
    return lens;
}

float roundedBox(vec2 q, float corner)
{
    float r = clamp(corner, 0.0, 1.0);
    vec2 d = abs(q) - vec2(1.0 - r);
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}

// Corners at the top and bottom.
float hexagon(vec2 q)
{
    const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
    q = abs(q.yx);
    q -= 2.0 * min(dot(k.xy, q), 0.0) * k.xy;
    q -= vec2(clamp(q.x, -k.z * 0.866025404, k.z * 0.866025404), 0.866025404);
    return length(q) * sign(q.y);
}

// The directions of the symbol's two rings of taps: eight, and eight turned
// half a step.
const vec2 kOuterRing[8] = vec2[8](
    vec2(cos(0.0 * (kTau / 8.0)), sin(0.0 * (kTau / 8.0))), vec2(cos(1.0 * (kTau / 8.0)), sin(1.0 * (kTau / 8.0))),
    vec2(cos(2.0 * (kTau / 8.0)), sin(2.0 * (kTau / 8.0))), vec2(cos(3.0 * (kTau / 8.0)), sin(3.0 * (kTau / 8.0))),
    vec2(cos(4.0 * (kTau / 8.0)), sin(4.0 * (kTau / 8.0))), vec2(cos(5.0 * (kTau / 8.0)), sin(5.0 * (kTau / 8.0))),
    vec2(cos(6.0 * (kTau / 8.0)), sin(6.0 * (kTau / 8.0))), vec2(cos(7.0 * (kTau / 8.0)), sin(7.0 * (kTau / 8.0))));
const vec2 kInnerRing[8] = vec2[8](
    vec2(cos(0.0 * (kTau / 8.0) + kPi / 8.0), sin(0.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(1.0 * (kTau / 8.0) + kPi / 8.0), sin(1.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(2.0 * (kTau / 8.0) + kPi / 8.0), sin(2.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(3.0 * (kTau / 8.0) + kPi / 8.0), sin(3.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(4.0 * (kTau / 8.0) + kPi / 8.0), sin(4.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(5.0 * (kTau / 8.0) + kPi / 8.0), sin(5.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(6.0 * (kTau / 8.0) + kPi / 8.0), sin(6.0 * (kTau / 8.0) + kPi / 8.0)),
    vec2(cos(7.0 * (kTau / 8.0) + kPi / 8.0), sin(7.0 * (kTau / 8.0) + kPi / 8.0)));

// The symbol's mask as a distance-like value (radii, negative inside): its
// coverage blurred over `blur` radii, so the outline is smooth and the value
// falls steadily across it.
float symbolShape(vec2 q, float blur)
{
    vec2 uv = q * 0.35 + 0.5;
    float b = blur * 0.35;
    // The centre and two rings of eight, the inner turned half a step.
    float coverage = 0.12 * texture(symbolTexture, uv).a;
    for (int i = 0; i < 8; ++i) {
        coverage += 0.06 * texture(symbolTexture, uv + b * kOuterRing[i]).a;
        coverage += 0.05 * texture(symbolTexture, uv + 0.5 * b * kInnerRing[i]).a;
    }
    // Outside the mask the texture is clear, so the value stays continuous.
    return (0.5 - coverage) * 2.0 * blur;
}

// Signed distance to the lens outline in radii (negative inside).
float lensShape(vec2 q, Lens lens)
{
    if (kLens == kShapeRoundedSquare)
        return roundedBox(q, lens.corner);
    if (kLens == kShapeHexagon)
        return hexagon(q);
    if (kLens == kShapeDiamond)
        return (abs(q.x) + abs(q.y) - 1.0) * 0.70710678;
    if (kLens == kShapeSymbol)
        return symbolShape(q, max(lens.softness, 0.08));
    return length(q) - 1.0;
}

struct LensHit {
    float inside;    // 0 ... 1, the soft edge included
    float rim;       // 0 ... 1, near the outline inside
    float border;    // 0 ... 1, the border ring
    float shadow;    // 0 ... 1, just outside the outline
    vec2 slope;      // of the lens's dome, height per unit
    vec2 centre;
};

LensHit lensAt(vec2 p, Lens lens, Glass g)
{
    LensHit hit;
    hit.inside = 0.0;
    hit.rim = 0.0;
    hit.border = 0.0;
    hit.shadow = 0.0;
    hit.slope = vec2(0.0);
    hit.centre = g.cursor;
    if (kLens == kNoLens)
        return hit;
    vec2 q = (p - g.cursor) / lens.radius;
    if (max(abs(q.x), abs(q.y)) > 2.2)
        return hit;
    float d = lensShape(q, lens);
    float e = 0.02;
    vec2 gradient = vec2(lensShape(q + vec2(e, 0.0), lens) - d, lensShape(q + vec2(0.0, e), lens) - d) / e;
    float gradientLength = length(gradient);
    vec2 outward = gradientLength > 1.0e-4 ? gradient / gradientLength : vec2(0.0);
    if (gradientLength > 1.0e-4)
        d /= max(gradientLength, 0.25);

    hit.inside = 1.0 - smoothstep(-lens.softness, lens.softness, d);
    // A dome: flat in the middle, falling steeply at the outline.
    float depth = clamp(-d / 0.45, 0.0, 1.0);
    float fall = 1.0 - depth;
    hit.slope = -outward * (fall * fall * 1.2) * hit.inside;
    hit.rim = hit.inside * pow(fall, 6.0);
    // A symbol's value outside its outline levels off, so only the drawn
    // shapes cast a shadow; it fades out before the edge of the lens's box.
    if (kLens != kShapeSymbol)
        hit.shadow = (1.0 - hit.inside) * exp(-max(d, 0.0) * 9.0) * smoothstep(2.2, 1.6, max(abs(q.x), abs(q.y)));
    if (lens.border) {
        float width = max(lens.borderWidth / lens.radius, 0.75 * g.pixel / lens.radius);
        hit.border = 1.0 - smoothstep(0.0, width, abs(d + 0.5 * width));
    }
    return hit;
}

// ---- putting it together -----------------------------------------------------

vec3 grade(vec3 colour, Glass g)
{
    colour = (colour - 0.5) * g.contrast + 0.5;
    colour = mix(vec3(luma(colour)), colour, g.saturation);
    colour *= g.brightness;
    if (g.tinted)
        colour = mix(colour, luma(max(colour, 0.0)) * g.tint * 1.3 + 0.04 * g.tint, g.tintOpacity);
    else
        colour = mix(colour, colour * g.tint + 0.03 * g.tint, g.tintOpacity);
    return max(colour, 0.0);
}

// What the glass reflects at a glancing slope: a soft sky, brighter above.
vec3 reflection(vec2 p, Glass g)
{
    float up = 1.0 - clamp(p.y / g.extent.y, 0.0, 1.0);
    return mix(vec3(0.55, 0.62, 0.75), vec3(0.95, 0.98, 1.0), up) * mix(vec3(1.0), g.tint, 0.3);
}

void main()
{
    Glass g = glassSettings();
    Lens lens = lensSettings(g);
    vec2 p = gl_FragCoord.xy / pixelSize() * g.extent;

    float freshness;
    float calm = 1.0 - 0.7 * clamp(texture(windowTexture, p / g.extent).r, 0.0, 1.0);
    vec2 surface = (waveSlope(p, g) + rippleSlope(p, g)) * calm + wakeSlope(p, g, freshness) + edgeSlope(p, g);

    // Inside the lens its own dome replaces the waves, as strongly as it
    // cuts through them, and the picture is seen magnified about the cursor.
    LensHit hit = lensAt(p, lens, g);
    float cut = clamp(lens.cut, 0.0, 1.0) * hit.inside;
    vec2 slope = mix(surface, hit.slope * lens.boost * 0.35, cut);
    vec2 seen = mix(p, hit.centre + (p - hit.centre) / lens.magnification, hit.inside);

    float strength = g.refraction * 5.0 * (1.0 + hit.inside * (lens.boost - 1.0) * 0.5);
    vec2 offset = -slope * strength;
    vec2 split = slope * g.chromatic * (4.0 + 6.0 * hit.inside);
    float radius = blurRadius(g) * (1.0 - 0.8 * cut);
    vec3 colour = grade(throughGlass(seen, offset, split, radius, g), g);

    // Light on the glass.
    vec3 normal = normalize(vec3(-slope * 1.6, 1.0));
    float glancing = clamp(1.0 - normal.z, 0.0, 1.0);
    float fresnel = g.fresnel * (smoothstep(0.0, 0.35, glancing) * 0.55 + 0.12 * freshness);
    colour = mix(colour, reflection(p, g), clamp(fresnel, 0.0, 0.85));
    vec3 light = normalize(vec3(-0.5, -0.7, 0.5));
    vec3 halfway = normalize(light + vec3(0.0, 0.0, 1.0));
    float facing = max(dot(normal, halfway), 0.0);
    float highlight = g.specular * (1.4 * pow(facing, 320.0) + 0.05 * pow(facing, 30.0));
    colour += vec3(1.0, 0.99, 0.96) * highlight;

    // The lens: a shadow it casts on the glass, a bright rim inside its
    // outline, the border ring.
    colour *= 1.0 - 0.22 * hit.shadow * clamp(lens.cut, 0.0, 1.5);
    colour += vec3(0.9, 0.95, 1.0) * hit.rim * (0.25 + 0.35 * g.fresnel) * clamp(lens.cut + 0.3, 0.0, 1.5);
    colour = mix(colour, vec3(1.0), 0.75 * hit.border);

    fragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}

// The fragment functions: each lens (none, or one shape) over the aurora,
// then each over a picture.
//@fragment liquid_glass_no_lens_over_aurora
#define LIQUID_GLASS_LENS kNoLens
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_circle_over_aurora
#define LIQUID_GLASS_LENS kShapeCircle
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_rounded_square_over_aurora
#define LIQUID_GLASS_LENS kShapeRoundedSquare
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_hexagon_over_aurora
#define LIQUID_GLASS_LENS kShapeHexagon
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_diamond_over_aurora
#define LIQUID_GLASS_LENS kShapeDiamond
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_symbol_over_aurora
#define LIQUID_GLASS_LENS kShapeSymbol
#define LIQUID_GLASS_OVER_PICTURE false
//@include liquid_glass_draw

//@fragment liquid_glass_no_lens_over_picture
#define LIQUID_GLASS_LENS kNoLens
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw

//@fragment liquid_glass_circle_over_picture
#define LIQUID_GLASS_LENS kShapeCircle
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw

//@fragment liquid_glass_rounded_square_over_picture
#define LIQUID_GLASS_LENS kShapeRoundedSquare
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw

//@fragment liquid_glass_hexagon_over_picture
#define LIQUID_GLASS_LENS kShapeHexagon
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw

//@fragment liquid_glass_diamond_over_picture
#define LIQUID_GLASS_LENS kShapeDiamond
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw

//@fragment liquid_glass_symbol_over_picture
#define LIQUID_GLASS_LENS kShapeSymbol
#define LIQUID_GLASS_OVER_PICTURE true
//@include liquid_glass_draw
