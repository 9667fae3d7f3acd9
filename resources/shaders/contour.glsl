// contour.glsl - the full-screen pass shared by the contour, math, helix, tide
// and space themes, and the contour theme itself.
//
// Every theme of this family draws one triangle that covers the drawable
// (contour_vertex) and does all of its work per pixel in a fragment function.
// The fragment functions receive the simulation block at bytes 0, the
// drawable's size in pixels at bytes 1 and the tint at bytes 2; all but space
// also sample the shared field at texture 0 and the window influence at
// texture 1. They write colour that is not premultiplied: the pipelines blend
// with source alpha.
//
// Settings reach the block unchecked (any float a scene or a panel holds), so
// every value is made finite and kept to a range the drawing can use before
// it steers a loop, a division or an exponent.

//@vertex contour_vertex
// The one triangle over the drawable; any fragment function of the family
// (and the neon sign, which shares this vertex function) reads its position
// from gl_FragCoord.
//@include full_screen_triangle

//@shared contour_draw_inputs
//@include theme_draw_inputs

float masterIntensity()
{
    return setting(uniforms.masterIntensity, 0.0, 8.0, 1.0);
}

float lineBrightness()
{
    return setting(uniforms.lineBrightness, 0.0, 8.0, 1.0);
}

vec2 cursorPoints()
{
    return vec2(setting(uniforms.cursorPosition.x, -1.0e5, 1.0e5, 0.0),
                setting(uniforms.cursorPosition.y, -1.0e5, 1.0e5, 0.0));
}

//@shared contour_field_inputs
// The shared field (signed, about -8 ... 8 while the cursor stirs it) and
// the window influence (0 ... 1); both r16f, linear, rows from the top.
layout(binding = HL_TEXTURE(0)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D windowTexture;

float fieldAt(vec2 share)
{
    float value = texture(fieldTexture, share).r;
    return isFinite(value) ? clamp(value, -64.0, 64.0) : 0.0;
}

float windowInfluenceAt(vec2 share)
{
    float value = texture(windowTexture, share).r;
    return isFinite(value) ? clamp(value, 0.0, 1.0) : 0.0;
}

// The field's slope in field units per screen share, from four taps one
// texel apart.
vec2 fieldSlope(vec2 share)
{
    vec2 texel = 1.0 / vec2(max(textureSize(fieldTexture, 0), ivec2(1)));
    float dx = fieldAt(share + vec2(texel.x, 0.0)) - fieldAt(share - vec2(texel.x, 0.0));
    float dy = fieldAt(share + vec2(0.0, texel.y)) - fieldAt(share - vec2(0.0, texel.y));
    return vec2(dx, dy) / (2.0 * texel);
}

//@shared contour_noise
// Integer hashing (no sin(): the same pattern on every GPU) and smooth
// gradient noise, the raw material of terrain, water, gas and stars.
//@include pcg_hash

// Two values in [0, 1) for an integer cell.
vec2 hash22(vec2 cell)
{
    uvec2 h = pcg2(uvec2(ivec2(floor(cell))));
    return vec2(h & uvec2(0xffffffu)) / 16777216.0;
}

float hash12(vec2 cell)
{
    return hash22(cell).x;
}

vec2 gradientAt(vec2 cell)
{
    float angle = hash12(cell) * 6.28318531;
    return vec2(cos(angle), sin(angle));
}

// Gradient noise, about -0.7 ... 0.7, with a continuous second derivative.
float gradientNoise(vec2 p)
{
    vec2 cell = floor(p);
    vec2 f = p - cell;
    vec2 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    float a = dot(gradientAt(cell), f);
    float b = dot(gradientAt(cell + vec2(1.0, 0.0)), f - vec2(1.0, 0.0));
    float c = dot(gradientAt(cell + vec2(0.0, 1.0)), f - vec2(0.0, 1.0));
    float d = dot(gradientAt(cell + vec2(1.0, 1.0)), f - vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Fractal sum of `octaves` (at most 8) noise layers, each turned and
// shifted so their grids never line up; about -1 ... 1.
//
// A software rasteriser runs a loop for as long as any pixel of its block
// still needs a turn, and runs the body of a loop tested at the top once
// more with every pixel masked off; an `if` costs both sides. So the count
// is the loop's only test, and it is tested at the bottom: a count that
// varies per pixel (or is 0 where a caller wants none) costs the block its
// largest count (one masked turn for 0), and a constant count is unrolled.
float fbm(vec2 p, int octaves)
{
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    float sum = 0.0;
    float amplitude = 0.55;
    int count = clamp(octaves, 0, 8);
    if (count > 0) {
        int i = 0;
        do {
            sum += amplitude * gradientNoise(p);
            p = turn * p * 2.03 + vec2(17.3, -9.1);
            amplitude *= 0.5;
        } while (++i < count);
    }
    return sum;
}

//@fragment contour_fragment
// Contour lines of a slowly drifting terrain, the shared field and a dent
// around the cursor, drawn like a topographic map: thin lines, every fifth
// one stronger, over a faint relief shading. The lines keep their width in
// pixels wherever the terrain is steep or flat, and fade where they would
// crowd into a grey wash.
//@include contour_draw_inputs
//@include contour_field_inputs
//@include contour_noise

// Terrain height at p (shorter display side = 1) and time t.
float terrain(vec2 p, float t)
{
    vec2 drift = vec2(0.011, -0.007) * t;
    vec2 warp = vec2(fbm(p * 0.7 + vec2(3.1, 7.7) + drift * 1.7, 2),
                     fbm(p * 0.7 + vec2(-5.3, 1.9) - drift * 1.3, 2));
    return 1.25 * fbm(p * 0.95 + 0.6 * warp + drift, 4);
}

void main()
{
    vec2 share = screenShare();
    vec2 points = displayPoints();
    float unit = min(points.x, points.y);
    vec2 p = share * points / unit;
    float t = animationTime();

    float density = setting(uniforms.lineDensity, 0.05, 4.0, 0.65);
    float width = setting(uniforms.lineWidth, 0.05, 8.0, 0.8);
    float damping = setting(uniforms.damping, 0.0, 50.0, 3.6);
    float push = setting(uniforms.cursorForce, -20.0, 20.0, 0.0);
    bool autopilot = uniforms.autoPilotEnabled != 0u;
    float pace = autopilot ? 1.0 + 2.0 * setting(uniforms.autoPilotSpeed, 0.0, 10.0, 0.5) : 1.0;

    // The cursor presses a soft dent into the terrain; a high damping keeps
    // it tight, a low one lets it spread. The dent has a rim: beyond it the
    // terrain is untouched.
    vec2 toCursor = p - cursorPoints() / unit;
    float dentRadius = 0.2 + 0.66 / (1.0 + 0.35 * damping);
    float reach = clamp(1.0 - dot(toCursor, toCursor) / (dentRadius * dentRadius), 0.0, 1.0);
    float dent = reach * reach * reach;

    float field = fieldAt(share);
    float window = windowInfluenceAt(share);
    float height = terrain(p, t * pace) + 0.11 * field - 0.45 * push * dent;

    // Height in level steps: 6 levels per unit of height at density 0,
    // about 20 at the default.
    float levels = 6.0 + 22.0 * density;
    float level = height * levels;
    float perPixel = max(fwidth(level), 1.0e-4);
    float distancePx = abs(fract(level + 0.5) - 0.5) / perPixel;
    bool major = mod(floor(level + 0.5), 5.0) == 0.0;

    float scale = backingScale();
    float halfWidth = (major ? 0.55 + 0.75 * width : 0.35 + 0.45 * width) * scale;
    float line = 1.0 - smoothstep(halfWidth - 0.6, halfWidth + 0.6, distancePx);
    // Lines closer than about three pixels turn into noise: let them go.
    line *= 1.0 - smoothstep(0.3, 0.6, perPixel);

    float elevation = smoothstep(-0.8, 0.9, height);

    vec3 base = tint();
    vec3 lineColor = base * mix(vec3(0.78, 0.86, 1.0), vec3(1.0, 0.97, 0.9), elevation);
    float glow = 1.0 + 0.7 * dent * abs(push) + 0.5 * window + 0.15 * clamp(abs(field), 0.0, 3.0);
    float lineAlpha = line * (major ? 1.0 : 0.72) * lineBrightness() * masterIntensity() * glow;

    // The map under the lines: terraces between the stronger lines, each a
    // shade lighter than the one below, and a soft sheen beside every line,
    // so the terrain reads as hills and valleys even between the lines.
    float terrace = floor(level / 5.0 + 0.5);
    float step = 0.5 + 0.5 * tanh(0.35 * terrace + 0.6 * (elevation - 0.5));
    float sheen = exp(-distancePx / (3.0 + 4.0 * width) / scale) * (1.0 - smoothstep(0.3, 0.6, perPixel));
    float fillAlpha = clamp(1.5 * masterIntensity(), 0.0, 0.9);
    vec3 fillColor = base * (mix(vec3(0.02, 0.028, 0.045), vec3(0.16, 0.18, 0.22), step) + vec3(0.07, 0.08, 0.1) * sheen);

    float alpha = clamp(lineAlpha + fillAlpha * (1.0 - clamp(lineAlpha, 0.0, 1.0)), 0.0, 1.0);
    vec3 color = mix(fillColor, lineColor, clamp(lineAlpha / max(alpha, 1.0e-4), 0.0, 1.0));
    // Brightness beyond full alpha goes into the colour, so a high line
    // brightness still glows instead of saturating the alpha only.
    color *= 1.0 + 0.35 * max(lineAlpha - 1.0, 0.0);
    fragColor = vec4(clamp(color, 0.0, 1.0), alpha);
}
