// neon.glsl - the neon theme: the user's text as a glowing neon sign.
//
// The sign texture (texture 2) holds the text drawn white, filled, on
// 1024 x 256 texels. Glass tubes run along the letters' outlines: a soft
// copy of the mask is half covered exactly on an outline, so the tube is
// where that copy is near one half, as wide as the tube thickness. Around the
// tubes the light blooms (two wider soft copies), and behind them hang the
// support wires: one rail, two rails with ties, or a lattice in a frame.
// The sign pulses slowly, its letters flicker like old transformers, its
// tube edges tremble with the jitter, fine scanlines run across it, and it
// can float about the screen and sway.
//
// The full-screen triangle is the contour family's (contour_vertex). The
// shared field (texture 0) makes the bloom shimmer where it stirs; the
// window influence (texture 1) dims the bloom over windows. Texture 3 is one
// texel: the box the sign's ink covers (low corner, high corner, in shares of
// the sign, widened by what a linear sample reaches); a ring or disk of taps
// that misses it reads nothing, so its taps are not taken. Colour is the
// tint, with the tube cores burning white. Colour is written without
// premultiplying: the pipeline weights by alpha.
//
// Settings reach the block unchecked, so every value is made finite and kept
// to a range the drawing can use.

//@fragment neon_fragment
//@include theme_draw_inputs
layout(binding = HL_TEXTURE(0)) uniform sampler2D fieldTexture;
layout(binding = HL_TEXTURE(1)) uniform sampler2D windowTexture;
layout(binding = HL_TEXTURE(2)) uniform sampler2D signTexture;
layout(binding = HL_TEXTURE(3)) uniform sampler2D inkTexture;

const vec2 kSignTexels = vec2(1024.0, 256.0);

float brightness()
{
    return setting(uniforms.lineBrightness, 0.0, 5.0, 2.0) * 0.5;
}

float hash11(float x)
{
    uint v = uint(int(floor(x)) + 100000) * 747796405u + 2891336453u;
    v = ((v >> ((v >> 28u) + 4u)) ^ v) * 277803737u;
    v = (v >> 22u) ^ v;
    return float(v & 0xffffffu) / 16777216.0;
}

// Smooth noise of one variable, 0 ... 1.
float noise1(float x)
{
    float i = floor(x);
    float f = x - i;
    return mix(hash11(i), hash11(i + 1.0), f * f * (3.0 - 2.0 * f));
}

// The letters' coverage at a point of the sign (0 ... 1 across it); nothing
// outside the sign.
float mask(vec2 uv)
{
    if (any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0))))
        return 0.0;
    return texture(signTexture, uv).a;
}

// The directions of softMask's eight taps.
const vec2 kRing[8] = vec2[8](
    vec2(cos(0.0 * (kTau / 8.0)), sin(0.0 * (kTau / 8.0))), vec2(cos(1.0 * (kTau / 8.0)), sin(1.0 * (kTau / 8.0))),
    vec2(cos(2.0 * (kTau / 8.0)), sin(2.0 * (kTau / 8.0))), vec2(cos(3.0 * (kTau / 8.0)), sin(3.0 * (kTau / 8.0))),
    vec2(cos(4.0 * (kTau / 8.0)), sin(4.0 * (kTau / 8.0))), vec2(cos(5.0 * (kTau / 8.0)), sin(5.0 * (kTau / 8.0))),
    vec2(cos(6.0 * (kTau / 8.0)), sin(6.0 * (kTau / 8.0))), vec2(cos(7.0 * (kTau / 8.0)), sin(7.0 * (kTau / 8.0))));

// Whether a disk of `texel` (a radius in share of the sign, per axis) about
// uv reaches the sign's ink: where it does not, every tap in it reads 0
// (off the sign, mask() reads nothing either). The box is the same for every
// pixel, one fetch of the texel every pixel reads.
bool reachesSign(vec2 uv, vec2 texel)
{
    vec4 ink = texelFetch(inkTexture, ivec2(0), 0);
    vec2 low = max(ink.xy, vec2(0.0));
    vec2 high = min(ink.zw, vec2(1.0));
    return all(greaterThanEqual(uv + texel, low)) && all(lessThanEqual(uv - texel, high));
}

// The mask softened over a ring of `radius` texels (eight taps and the
// centre). Off the sign the ring's taps are skipped (see bloomMask).
float softMask(vec2 uv, float radius)
{
    vec2 texel = radius / kSignTexels;
    float sum = mask(uv) * 2.0;
    int count = reachesSign(uv, texel) ? 8 : 0;
    for (int i = 0; i < count; ++i) {
        // `i & 7` is i: indexed by i itself, the compiler takes the table's
        // length for the count and unrolls the loop again.
        sum += mask(uv + kRing[i & 7] * texel);
    }
    return sum / 10.0;
}

// The mask blurred over a disk of `radius` texels: taps on a golden-angle
// spiral, turned by a per-pixel angle so the few taps read as fine grain
// instead of ghost copies of the letters.
//
// Every tap of a disk that lies wholly off the sign reads 0, so such a pixel
// takes none: the software rasteriser has no branches (both sides of an `if`
// run for every pixel), but it leaves a loop once no pixel of its block needs
// another turn, so the taps are a loop whose count is 0 off the sign. Each
// tap's direction is the one before turned by the golden angle: a pixel
// works out one cosine and sine for its spiral instead of one for every tap.
// (The loop stays tested at the top: as a loop tested at the bottom inside
// an `if` the texture reads cost half as much again.)
float bloomMask(vec2 uv, float radius, float turn)
{
    const int taps = 20;
    float weights = 0.0;
    for (int i = 0; i < taps; ++i) {
        float r = sqrt((float(i) + 0.5) / float(taps));
        weights += 1.0 - r * r * 0.7;
    }
    vec2 texel = radius / kSignTexels;
    // Every tap lies within `texel` of uv (r < 1). Worked out at run time
    // (not a constant the compiler can unroll the loop to, running all its
    // turns for every pixel again).
    int count = reachesSign(uv, texel) ? taps : 0;
    const vec2 golden = vec2(cos(2.39996323), sin(2.39996323));
    vec2 direction = vec2(cos(turn), sin(turn));
    float sum = 0.0;
    for (int i = 0; i < count; ++i) {
        float r = sqrt((float(i) + 0.5) / float(taps));
        float w = 1.0 - r * r * 0.7;
        sum += mask(uv + direction * r * texel) * w;
        direction = vec2(direction.x * golden.x - direction.y * golden.y,
                         direction.x * golden.y + direction.y * golden.x);
    }
    return sum / weights;
}

// A fixed angle per pixel (interleaved gradient noise).
float pixelTurn()
{
    return kTau * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
}

float segment(vec2 p, vec2 a, vec2 b)
{
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1.0e-6), 0.0, 1.0);
    return length(pa - ba * h);
}

// Lines of `halfWidth` at distance `d`, antialiased over `pixel`.
float line(float d, float halfWidth, float pixel)
{
    return 1.0 - smoothstep(halfWidth - pixel * 0.5, halfWidth + pixel * 0.5, d);
}

// The support wires at a point of the sign in sign points (origin at the
// sign's centre, `extent` its size): 0 ... 1.
float wires(vec2 p, vec2 extent, float pixel)
{
    uint style = uniforms.neonWireStyle;
    float thickness = setting(uniforms.neonWireThickness, 0.05, 6.0, 0.8);
    vec2 half_ = extent * 0.5;
    float span = half_.x * 0.97;
    if (style == 0u) {
        // One thin rail through the middle with a bracket at each end.
        float rail = line(segment(p, vec2(-span, 0.0), vec2(span, 0.0)), 0.7, pixel);
        float brackets = line(segment(p, vec2(-span, -half_.y * 0.22), vec2(-span, half_.y * 0.22)), 0.9, pixel)
                       + line(segment(p, vec2(span, -half_.y * 0.22), vec2(span, half_.y * 0.22)), 0.9, pixel);
        return clamp(rail + brackets, 0.0, 1.0);
    }
    float w = 0.45 + thickness * 0.9;
    if (style == 1u) {
        // Two rails with ties between them.
        float y = half_.y * 0.34;
        float rails = line(segment(p, vec2(-span, -y), vec2(span, -y)), w, pixel)
                    + line(segment(p, vec2(-span, y), vec2(span, y)), w, pixel);
        float spacing = extent.x / 14.0;
        float tx = (fract(p.x / spacing + 0.5) - 0.5) * spacing;
        float ties = abs(p.x) <= span ? line(segment(vec2(tx, p.y), vec2(0.0, -y), vec2(0.0, y)), w * 0.7, pixel) : 0.0;
        return clamp(rails + ties, 0.0, 1.0);
    }
    // Lattice: diagonal mesh inside a frame.
    vec2 frame = vec2(span, half_.y * 0.8);
    vec2 edge = abs(p) - frame;
    float frameDistance = abs(max(edge.x, edge.y));
    float border = line(frameDistance, w, pixel);
    float cellSize = extent.y * 0.2;
    vec2 diagonal = vec2(p.x + p.y, p.x - p.y) / (cellSize * 1.41421356);
    vec2 toLine = abs(fract(diagonal + 0.5) - 0.5) * cellSize * 1.41421356 * 0.70710678;
    float mesh = (edge.x < 0.0 && edge.y < 0.0) ? line(min(toLine.x, toLine.y), w * 0.6, pixel) : 0.0;
    return clamp(border + mesh * 0.8, 0.0, 1.0);
}

void main()
{
    float t = animationTime();
    float pixel = 1.0 / backingScale();               // points
    vec2 display = displayPoints();
    vec2 point = gl_FragCoord.xy * pixel;

    // Where the sign hangs: centred, as wide as the display allows for its
    // 4 : 1 texture, drifting and swaying when asked.
    float signWidth = min(display.x * 0.9, display.y * 3.2);
    vec2 extent = vec2(signWidth, signWidth * 0.25);
    float floatSpeed = setting(uniforms.neonFloatingSpeed, 0.0, 10.0, 0.0);
    float floatRange = setting(uniforms.neonFloatingAmplitude, 0.0, 2.0, 0.0);
    vec2 drift = vec2(sin(t * floatSpeed * 1.3) + 0.35 * sin(t * floatSpeed * 2.9 + 1.1),
                      sin(t * floatSpeed * 0.9 + 1.7) + 0.3 * sin(t * floatSpeed * 2.3 + 0.4))
               * floatRange * 0.5 * min(display.x, display.y) * 0.6;
    vec2 centre = display * 0.5 + drift;
    float angle = setting(uniforms.neonStaticAngle, -6.3, 6.3, 0.0)
                + setting(uniforms.neonRotationAmount, 0.0, 3.2, 0.0)
                      * sin(t * setting(uniforms.neonRotationSpeed, 0.0, 10.0, 0.0) * 2.0);
    vec2 d = point - centre;
    float c = cos(angle);
    float s = sin(angle);
    vec2 local = vec2(c * d.x + s * d.y, -s * d.x + c * d.y);   // sign points, y down
    vec2 uv = local / extent + 0.5;
    float texelPoints = extent.x / kSignTexels.x;               // points per texel

    // Tube edges tremble a little, more where the jitter is high.
    float jitter = setting(uniforms.neonJitterAmount, 0.0, 2.0, 0.25);
    uv += jitter * (1.2 / kSignTexels) * vec2(noise1(uv.y * 90.0 + t * 23.0) - 0.5,
                                             noise1(uv.x * 70.0 - t * 19.0) - 0.5);

    // Tubes along the outlines.
    float tube = setting(uniforms.neonTubeThickness, 0.05, 6.0, 1.0);
    float radius = 1.2 + 1.9 * tube;                            // texels
    float near = softMask(uv, radius);
    float edge = 1.0 - abs(near * 2.0 - 1.0);
    float tubeLight = smoothstep(0.18, 0.95, edge);
    float core = pow(tubeLight, 3.0);
    float inside = mask(uv);

    // The bloom: wider soft copies of the letters.
    float glow = setting(uniforms.neonGlowIntensity, 0.0, 4.0, 0.85);
    float turn = pixelTurn();
    float bloomNear = bloomMask(uv, radius * 3.0 + 6.0, turn);
    float bloomFar = bloomMask(uv, radius * 8.0 + 26.0, turn + 1.3);
    float bloom = (bloomNear * 1.0 + bloomFar * 1.1) * (1.0 - 0.45 * inside);

    // Light that changes with time: a slow pulse and the flicker of single
    // letters (the sign in eight stretches that each fail on their own).
    float pulse = 0.88 + 0.12 * sin(t * setting(uniforms.neonPulseSpeed, 0.0, 10.0, 0.7) * kTau * 0.5);
    float flicker = 1.0;
    if (uniforms.neonFlickerEnabled != 0u) {
        float amount = setting(uniforms.neonFlickerAmount, 0.0, 1.0, 0.2);
        float stretch = floor(clamp(uv.x, 0.0, 0.999) * 8.0);
        float slot = floor(t * 14.0);
        float chance = hash11(slot * 8.0 + stretch + 17.0);
        float outage = step(1.0 - (0.04 + 0.22 * amount), chance);
        float buzz = 0.5 + 0.5 * sin(t * 120.0 + stretch * 1.7);
        float wholeSign = 1.0 - amount * 0.35 * step(0.985, hash11(floor(t * 9.0) + 901.0));
        flicker = (1.0 - outage * amount * (0.55 + 0.4 * buzz)) * wholeSign * (1.0 - amount * 0.06 * buzz);
    }

    vec2 share = clamp(point / display, vec2(0.0), vec2(1.0));
    float field = texture(fieldTexture, share).r;
    field = isFinite(field) ? clamp(field, -8.0, 8.0) : 0.0;
    float window = texture(windowTexture, share).r;
    window = isFinite(window) ? clamp(window, 0.0, 1.0) : 0.0;
    float shimmer = 1.0 + 0.08 * field;

    vec3 hue = tint();
    float energy = pulse * flicker * brightness();
    vec3 light = hue * (tubeLight * 1.25 + inside * 0.10) * energy
               + vec3(1.0) * core * 0.85 * energy
               + hue * bloom * glow * 1.05 * energy * shimmer * (1.0 - 0.5 * window);

    // Wires behind the tubes, catching a little of the sign's light.
    float wire = wires(local, extent, max(pixel, texelPoints * 0.5)) * (1.0 - clamp(tubeLight * 1.5 + inside, 0.0, 1.0));
    float mixToHue = setting(uniforms.neonWireColorMix, 0.0, 1.0, 0.7);
    vec3 metal = vec3(0.46, 0.48, 0.52);
    vec3 wireColor = mix(metal, hue * 0.8 + 0.1, mixToHue) * (0.55 + 0.6 * bloom * glow) * brightness();
    light += wireColor * wire * 0.6;

    // Scanlines across the sign.
    float scan = setting(uniforms.neonScanlineAmount, 0.0, 1.0, 0.4);
    float lines = 0.5 + 0.5 * sin(gl_FragCoord.y * 1.9 + t * 3.0);
    light *= 1.0 - scan * 0.32 * lines;

    float alpha = clamp(max(max(light.r, light.g), light.b), 0.0, 1.0);
    alpha = max(alpha, wire * 0.6);
    if (alpha <= 1.0e-4) {
        fragColor = vec4(0.0);
        return;
    }
    fragColor = vec4(clamp(light / alpha, 0.0, 1.0), alpha);
}
