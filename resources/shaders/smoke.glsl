// smoke.glsl - the smoke theme: a body of smoke drifting up the desktop,
// with fine particles floating in it.
//
// The smoke is noise folded into itself (domain warping): large clouds and
// fine wisps, mixed by the cloud dominance, rolling slowly upwards and
// curling with the turbulence. The shared field carries it: the wake of a
// moving cursor pushes the smoke aside and stirs it, and fresh force lights
// it up. Coverage decides how much of the screen holds smoke, softness how
// gently its edges fade, density how opaque it is. It is lit from above and
// glows around the cursor (the glow); particles drift through it and
// twinkle (their coverage and visibility).
//
// The inputs and helpers are the field themes' own (magnetic.glsl).

//@vertex smoke_vertex
//@include full_screen_triangle

//@fragment smoke_fragment
//@include field_theme_inputs
//@include field_theme_noise

// A fractal sum whose layers fade by `gain` each: a low gain leaves big
// soft clouds, a high one keeps the fine wisps.
float layeredNoise(vec2 p, int octaves, float gain)
{
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 6; ++i) {
        if (i >= octaves)
            break;
        sum += amplitude * gradientNoise(p);
        p = turn * p * 2.03 + vec2(11.7, -4.3);
        amplitude *= gain;
    }
    return sum;
}

struct Smoke {
    float body;    // thickness before coverage and softness, about -1 ... 1
    float curl;    // how far the smoke is folded here, 0 ... 1
};

// The smoke at p (units): noise warped by noise warped by noise, rolling
// upwards. Turbulence folds it harder and faster; cloud dominance trades
// the fine wisps for large soft clouds.
Smoke smokeAt(vec2 p, float t, float turbulence, float clouds)
{
    float scale = mix(2.4, 1.3, clouds);
    float pace = 0.05 + 0.09 * turbulence;
    vec2 q = p * scale + vec2(0.02, 0.07) * t;
    vec2 w1 = vec2(fbm(q + vec2(0.4, 0.0) * pace * t, 2), fbm(q + vec2(5.2, 1.3) - vec2(0.0, 0.5) * pace * t, 2));
    float fold = 0.6 + 1.4 * turbulence;
    vec2 w2 = vec2(fbm(q + fold * w1 + vec2(1.7, 9.2) + 0.3 * pace * t, 3),
                   fbm(q + fold * w1 + vec2(8.3, 2.8) - 0.25 * pace * t, 3));
    Smoke smoke;
    smoke.body = layeredNoise(q + fold * w2, 4, mix(0.62, 0.4, clouds)) + 0.25 * length(w2) - 0.12;
    smoke.curl = clamp(length(w2) * 1.3, 0.0, 1.0);
    return smoke;
}

// One layer of particles: one per cell at most, drifting up with the smoke.
float particles(vec2 p, float t, float cellSize, float coverage, float drift, uint salt, float pixel)
{
    vec2 moving = p + vec2(0.01 * sin(0.3 * t + float(salt)), drift * t);
    vec2 cell = floor(moving / cellSize);
    vec3 h = hash33(ivec2(cell), salt);
    if (h.z >= coverage)
        return 0.0;
    vec2 centre = (cell + 0.2 + 0.6 * h.xy) * cellSize;
    float radius = cellSize * (0.04 + 0.05 * fract(h.z * 13.7)) + pixel;
    float dot2 = length(moving - centre) / radius;
    float twinkle = 0.55 + 0.45 * sin(t * (1.2 + 2.0 * h.x) + kTau * h.y);
    return exp(-dot2 * dot2 * 2.0) * twinkle;
}

void main()
{
    vec2 p = unitPosition();
    vec2 share = screenShare();
    float t = animationTime();
    float react = behaviour();

    float density = setting(uniforms.smokeDensity, 0.0, 5.0, 1.1);
    float coverage = setting(uniforms.smokeCoverage, 0.0, 1.0, 0.65);
    float clouds = setting(uniforms.smokeCloudDominance, 0.0, 5.0, 1.0);
    clouds = clouds / (clouds + 0.6);
    float softness = setting(uniforms.smokeSoftness, 0.05, 3.0, 0.8);
    float turbulence = setting(uniforms.smokeTurbulence, 0.0, 3.0, 0.95);
    float glow = setting(uniforms.smokeGlow, 0.0, 4.0, 1.0);
    float particleCoverage = setting(uniforms.smokeParticleCoverage, 0.0, 1.0, 0.7);
    float particleVisibility = setting(uniforms.smokeParticleVisibility, 0.0, 3.0, 0.9);

    // The field carries the smoke: it is pushed down the wake's slope and
    // thinned where the wake is strong; fresh force lights it.
    float field = fieldAt(share);
    float force = forceAt(share);
    float window = windowAt(share);
    vec2 carried = p - 0.0025 * react * (0.4 + turbulence) * gridSlopeUnits(fieldTexture, share, 64.0);
    Smoke smoke = smokeAt(carried, t, turbulence, clouds);
    float body = smoke.body - 0.03 * react * abs(field);

    float threshold = mix(0.42, -0.42, coverage);
    float edge = 0.06 + 0.36 * softness;
    float amount = smoothstep(threshold - edge, threshold + edge, body);
    amount *= 1.0 - 0.5 * window;

    // Thick smoke is pale, thin smoke and deep folds dusky; it is lit from
    // above and glows warm around the cursor (the glow), brightest on its
    // thinning edges.
    vec2 toCursor = p - cursorUnits();
    float nearCursor = exp(-dot(toCursor, toCursor) / 0.05);
    float stirred = clamp(0.08 * abs(force) + 0.04 * abs(field), 0.0, 1.0) * react;
    float fromAbove = clamp(1.0 - 0.35 * share.y, 0.0, 1.0);
    float tone = clamp(0.25 + 0.5 * amount + 0.3 * smoke.curl * amount, 0.0, 1.0) * (0.75 + 0.25 * fromAbove);
    vec3 dusk = vec3(0.13, 0.15, 0.23);
    vec3 pale = vec3(0.82, 0.85, 0.92);
    vec3 glowColor = vec3(1.0, 0.62, 0.38);
    float rim = amount * (1.0 - amount) * 4.0;
    float warm = glow * (0.8 * nearCursor * (0.5 + rim) + 0.35 * stirred);
    vec3 folds = vec3(0.46, 0.5, 0.68);
    // The glow is the cursor's own light: the tint colours it only half.
    vec3 lamp = glowColor * mix(tint(), vec3(1.0), 0.5);
    vec3 smokeColor = mix(mix(dusk, folds, 0.5 * smoke.curl), pale, tone * tone) * tint() + lamp * warm;
    float opacity = (1.0 - exp(-amount * density * 1.3)) * (0.7 + 0.3 * tone);

    // Particles in two layers (near ones larger and faster), brighter inside
    // the smoke and near the cursor.
    float pixel = 1.0 / pixelsPerUnit();
    float motes = particles(carried, t, 0.06, 0.4 * particleCoverage, 0.03, 21u, pixel)
                + 0.6 * particles(carried + vec2(3.7, 1.1), t, 0.035, 0.3 * particleCoverage, 0.018, 22u, pixel);
    float moteAlpha = clamp(motes * particleVisibility * (0.12 + 0.88 * amount + 0.8 * nearCursor * glow), 0.0, 1.0);
    vec3 moteColor = mix(vec3(0.95, 0.97, 1.0) * tint(), lamp, 0.5 * nearCursor);

    float bright = brightness(1.35);
    float smokeAlpha = clamp(opacity * min(bright, 1.5), 0.0, 1.0);
    smokeColor *= bright;
    moteAlpha = clamp(moteAlpha * min(bright, 1.5), 0.0, 1.0);
    // The cursor's light is felt in thin air too.
    float airAlpha = clamp(glow * 0.12 * nearCursor * bright, 0.0, 0.4);

    float alpha = moteAlpha + smokeAlpha * (1.0 - moteAlpha);
    vec3 color = (moteColor * moteAlpha + smokeColor * smokeAlpha * (1.0 - moteAlpha)) / max(alpha, 1.0e-4);
    float total = alpha + airAlpha * (1.0 - alpha);
    color = (color * alpha + lamp * airAlpha * (1.0 - alpha)) / max(total, 1.0e-4);
    fragColor = vec4(clamp(color, 0.0, 1.0), clamp(total, 0.0, 1.0));
}
