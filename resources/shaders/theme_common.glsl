// theme_common.glsl - what the full-screen themes' functions share: the one
// triangle over the drawable, the inputs and measures every fragment function
// of the contour family, the four field themes, ASCII, neon, the glyph swarm
// and liquid glass starts from, and the integer hashes several of them use.
//
// Settings reach the block unchecked (any float a scene or a panel holds), so
// every value is made finite and kept to a range the drawing can use before
// it steers a loop, a division or an exponent.

//@shared full_screen_triangle
// (-1, -1), (3, -1), (-1, 3): one triangle over the whole clip square, from
// the vertex index alone. Only gl_Position is written; the fragment functions
// work from gl_FragCoord.
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}

//@shared theme_measures
// The block at bytes 0, the drawable's size in pixels at bytes 1 and the tint
// at bytes 2, and the measures the themes work in, for any stage: a theme's
// compute passes (the ASCII cells, the glyph placing) get the same bytes at
// the same indices and place things in the units its drawing reads them in.
// The display's size and the cursor are in points; the drawable in pixels.
#ifndef THEME_MEASURES
#define THEME_MEASURES
//@include simulation_uniforms
layout(std140, binding = HL_BUFFER(1)) uniform ThemeDrawableSize {
    vec2 drawableSize;   // pixels
};
layout(std140, binding = HL_BUFFER(2)) uniform ThemeTint {
    vec4 tintColor;      // rgb; the fourth lane is padding
};

const float kPi = 3.14159265;
const float kTau = 6.28318531;

bool isFinite(float value)
{
    return !(isnan(value) || isinf(value));
}

// A setting as the drawing may use it: `fallback` when it is not a number,
// else kept within [low, high].
float setting(float value, float low, float high, float fallback)
{
    return isFinite(value) ? clamp(value, low, high) : fallback;
}

vec3 settingColor(vec3 rgb, vec3 fallback)
{
    if (!isFinite(rgb.r) || !isFinite(rgb.g) || !isFinite(rgb.b))
        return fallback;
    return clamp(rgb, 0.0, 1.0);
}

vec2 pixelSize()
{
    return vec2(setting(drawableSize.x, 1.0, 65536.0, 1.0), setting(drawableSize.y, 1.0, 65536.0, 1.0));
}

// The display in points (the cursor's unit); the drawable's pixels when the
// block carries no display size.
vec2 displayPoints()
{
    vec2 points = vec2(setting(uniforms.displaySize.x, 0.0, 65536.0, 0.0),
                       setting(uniforms.displaySize.y, 0.0, 65536.0, 0.0));
    return (points.x >= 1.0 && points.y >= 1.0) ? points : pixelSize();
}

// Pixels per point (2 on a doubled display, 1 in the preview and tests).
float backingScale()
{
    return clamp(pixelSize().y / displayPoints().y, 0.25, 8.0);
}

// Points in one unit: the display's shorter side.
float pointsPerUnit()
{
    vec2 points = displayPoints();
    return min(points.x, points.y);
}

float pixelsPerUnit()
{
    return pointsPerUnit() * backingScale();
}

// The display in units: the shorter side is 1.
vec2 unitsExtent()
{
    return displayPoints() / pointsPerUnit();
}

// Seconds, wrapped every six hours so single floats keep their precision in
// a long session.
float animationTime()
{
    return mod(setting(uniforms.time, -1.0e9, 1.0e9, 0.0), 21600.0);
}

vec3 tint()
{
    return settingColor(tintColor.rgb, vec3(1.0));
}

// A grid's value at `share`, kept within [-limit, limit]; 0 where it is not
// a number.
float textureValue(sampler2D grid, vec2 share, float limit)
{
    float value = texture(grid, share).r;
    return isFinite(value) ? clamp(value, -limit, limit) : 0.0;
}
#endif

//@shared theme_draw_inputs
// The measures above, the colour a fragment function writes and where the
// fragment lies.
#ifndef THEME_DRAW_INPUTS
#define THEME_DRAW_INPUTS
//@include theme_measures
layout(location = 0) out vec4 fragColor;

// (0, 0) is the top left of the drawable, (1, 1) its bottom right.
vec2 screenShare()
{
    return gl_FragCoord.xy / pixelSize();
}
#endif

//@shared pcg_hash
// Integer hashes (no sin(): the same pattern on every GPU) of two and three
// lanes.
#ifndef PCG_HASH
#define PCG_HASH
uvec2 pcg2(uvec2 v)
{
    v = v * 1664525u + 1013904223u;
    v.x += v.y * 1664525u;
    v.y += v.x * 1664525u;
    v ^= v >> 16u;
    v.x += v.y * 1664525u;
    v.y += v.x * 1664525u;
    v ^= v >> 16u;
    return v;
}

uvec3 pcg3(uvec3 v)
{
    v = v * 1664525u + 1013904223u;
    v.x += v.y * v.z;
    v.y += v.z * v.x;
    v.z += v.x * v.y;
    v ^= v >> 16u;
    v.x += v.y * v.z;
    v.y += v.z * v.x;
    v.z += v.x * v.y;
    return v;
}
#endif
