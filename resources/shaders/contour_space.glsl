// contour_space.glsl - the space theme: a black hole with a glowing
// accretion disk, seen against drifting gas clouds and layers of stars whose
// light it bends.
//
// The lensing is drawn, not traced: a pixel at angle r from the hole looks
// at the sky at r - a(r), with a(r) = k rs (rs / r)^f (strength k, falloff
// f); past the Einstein ring a(r) exceeds r and the sky behind the hole
// appears mirrored around it. The disk is a flat ring seen at an
// inclination, its far side lifted over the shadow as a lensed arc, its
// near side crossing in front. Everything the hole does not hide sits on a
// background whose opacity the settings choose, so the desktop may show
// through empty space.
//
// Positions are in units of the screen height with y growing downwards;
// spaceBlackHolePosition gives the hole's centre in shares of the screen and
// spaceBlackHoleRadius the shadow's radius in screen heights. The disk's
// radii are in shadow radii.
//
// Cost: the gas is a few noise octaves chosen by the quality setting (fewer
// far from the hole when adaptive quality is on); stars are one hash per
// layer; the disk's texture is only computed where the disk can be, and the
// arc's swirl only where the arc shows. A software rasteriser runs both
// sides of every branch for every pixel but ends a loop once no pixel of
// its block needs another turn, so work that only some pixels need is given
// to them as a loop count (a noise octave count of 0 elsewhere), not as an
// `if`.

//@fragment space_fragment
//@include contour_draw_inputs
//@include contour_noise

struct Hole {
    vec2 centre;
    float radius;
    float strength;
    float falloff;
    float ring;
    float inner;
    float outer;
    float thickness;
    float spin;
    float turbulence;
    float tilt;       // minor / major axis of the disk's ellipse
    float roll;       // turn of the disk in the picture
    float arcIntensity;
    float arcThickness;
};

struct Sky {
    float cloudDensity;
    float cloudScale;
    float starDensity;
    float starSize;    // star radius in pixels at size 1, already times the backing scale
    float starStretch;
    float disappear;
    vec3 starColor;
    vec3 cloudColor;
    float depthTravel; // how far the camera has moved through the star layers
    int octaves;
    int layers;
};

// Black-body-ish colour for a temperature from 0 (deep red) to 1 (blue white).
vec3 glowColor(float temperature)
{
    temperature = clamp(temperature, 0.0, 1.0);
    vec3 cool = vec3(1.0, 0.28, 0.06);
    vec3 warm = vec3(1.0, 0.68, 0.32);
    vec3 hot = vec3(1.0, 0.95, 0.86);
    vec3 blue = vec3(0.72, 0.84, 1.0);
    return temperature < 0.33 ? mix(cool, warm, temperature / 0.33)
         : temperature < 0.66 ? mix(warm, hot, (temperature - 0.33) / 0.33)
                              : mix(hot, blue, (temperature - 0.66) / 0.34);
}

// Four fbm sums at once, each exactly as fbm makes it (the same octaves,
// summed in the same order), in one loop over all their octaves. A pixel
// gives a sum no octaves where it cannot show; a software rasteriser runs
// every loop at least once for a block, so four loops would cost the block
// four octaves even where none is wanted, and one loop costs it one.
vec4 fbmTogether(vec2 p0, vec2 p1, vec2 p2, vec2 p3, ivec4 octaves)
{
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    ivec4 counts = clamp(octaves, 0, 8);
    // Octave k belongs to the sum whose range of k it falls in.
    ivec3 ends = ivec3(counts.x, counts.x + counts.y, counts.x + counts.y + counts.z);
    int total = ends.z + counts.w;
    vec4 sums = vec4(0.0);
    if (total > 0) {
        vec2 p = p0;
        float amplitude = 0.55;
        int k = 0;
        do {
            int which = int(k >= ends.x) + int(k >= ends.y) + int(k >= ends.z);
            int first = which == 0 ? 0 : which == 1 ? ends.x : which == 2 ? ends.y : ends.z;
            if (k == first) {
                p = which == 0 ? p0 : which == 1 ? p1 : which == 2 ? p2 : p3;
                amplitude = 0.55;
            }
            sums += vec4(equal(ivec4(which), ivec4(0, 1, 2, 3))) * (amplitude * gradientNoise(p));
            p = turn * p * 2.03 + vec2(17.3, -9.1);
            amplitude *= 0.5;
        } while (++k < total);
    }
    return sums;
}

// The light at cellP of the star that lives in `cell`, if it has one: a
// crisp point with a faint halo, stretched along `streak` when the camera
// rushes through the stars. `fenced` keeps the light inside its own cell
// (when only that cell is looked at); streaks reach into the neighbours,
// which then are looked at too.
vec3 starOf(vec2 cell, vec2 cellP, float depth, float layerSeed, Sky settings, vec2 streak, float t,
            float pixelsPerCell, float stretch, bool fenced)
{
    float presence = hash12(cell + layerSeed * 3.1 + 9.0);
    float chance = settings.starDensity * settings.starDensity * 0.55;
    if (presence > chance)
        return vec3(0.0);
    vec2 jitter = hash22(cell + layerSeed);
    vec2 inCell = cellP - cell;
    vec2 offset = (inCell - (0.2 + 0.6 * jitter)) * pixelsPerCell;   // pixels
    float along = dot(offset, streak);
    vec2 across = offset - along * streak;
    float dim = hash12(cell + 13.0 + layerSeed);
    float magnitude = dim * dim * dim;                                   // few bright, many faint
    float radius = max(settings.starSize * (0.45 + 0.9 * depth) * (0.6 + 0.8 * magnitude), 0.05);
    float d = length(across + along * streak / stretch);
    float core = exp(-d * d / (radius * radius));
    float halo = exp(-d / (radius * 2.5)) * 0.2 * magnitude;
    // Two cross-shaped spikes, each one exponential of the summed falloffs.
    vec2 falloff = abs(offset) / radius;
    float spikes = magnitude > 0.6 && stretch < 1.5
                 ? exp(-falloff.x - falloff.y * 0.2) + exp(-falloff.y - falloff.x * 0.2)
                 : 0.0;
    if (fenced) {
        vec2 border = min(inCell, 1.0 - inCell);
        float inside = smoothstep(0.0, 0.12, min(border.x, border.y));
        halo *= inside;
        spikes *= inside;
    }
    float twinkle = 0.7 + 0.3 * sin(t * (1.3 + 3.5 * jitter.x) + jitter.y * kTau);
    float temperature = hash12(cell + 21.0 + layerSeed);
    vec3 color = settings.starColor * mix(vec3(1.0, 0.78, 0.6), vec3(0.72, 0.84, 1.0), temperature);
    float brightness = mix(0.4, 1.0, depth) * (0.25 + 1.1 * magnitude) / sqrt(stretch);
    return color * (core + halo + 0.25 * spikes) * brightness * twinkle;
}

// Whether the pixel's own cell of a layer holds a star, or the layer's
// stars are streaks, which reach in from the neighbours: otherwise the layer
// adds nothing here (starOf's own test, made first so that the layers
// without a star cost no star).
bool layerMayShine(vec2 sky, float depth, float layerSeed, Sky settings)
{
    float cells = mix(30.0, 10.0, depth);
    vec2 cell = floor(sky * cells + layerSeed * 37.0);
    float stretch = 1.0 + settings.starStretch * 8.0 * depth;
    float chance = settings.starDensity * settings.starDensity * 0.55;
    return stretch >= 1.05 || hash12(cell + layerSeed * 3.1 + 9.0) <= chance;
}

// One layer of stars at `depth` (0 far ... 1 near), at most one star per
// cell, twinkling.
vec3 starLayer(vec2 sky, float depth, float layerSeed, Sky settings, vec2 streak, float t, float pixel)
{
    float cells = mix(30.0, 10.0, depth);
    vec2 cellP = sky * cells + layerSeed * 37.0;
    vec2 cell = floor(cellP);
    float pixelsPerCell = 1.0 / max(cells * pixel, 1.0e-6);
    float stretch = 1.0 + settings.starStretch * 8.0 * depth;
    // Unstretched stars stay in their own cell; streaks reach into the
    // neighbours. One loop serves both, its bounds chosen per layer, since a
    // software rasteriser runs both sides of a branch for every pixel. The
    // loops test at the bottom: one tested at the top costs such a
    // rasteriser one more, masked, turn of its body (here a whole star).
    bool alone = stretch < 1.05;
    int around = alone ? 0 : 1;
    float drawnStretch = alone ? 1.0 : min(stretch, 0.8 * pixelsPerCell);
    vec3 light = vec3(0.0);
    int y = -around;
    do {
        int x = -around;
        do {
            light += starOf(cell + vec2(x, y), cellP, depth, layerSeed, settings, streak, t, pixelsPerCell,
                            drawnStretch, alone);
        } while (++x <= around);
    } while (++y <= around);
    // Layers fade in at the far end and out at the near end of their
    // travel; the threshold sets how soon.
    float fade = smoothstep(0.0, settings.disappear + 0.02, depth)
               * (1.0 - smoothstep(1.0 - settings.disappear - 0.02, 1.0, depth));
    return light * fade;
}

float starLayerDepth(int layer, Sky settings)
{
    return fract(float(layer) / float(settings.layers) + settings.depthTravel + 0.13);
}

// Where the pixel, looking at skyP, lies on the star layer at `depth`.
vec2 starLayerPoint(float depth, vec2 skyP, float aspect, vec2 look, float t)
{
    // Layers nearer the camera spread out from the centre as it moves.
    float zoom = exp2(depth * 2.0 - 1.0);
    // The sky drifts slowly past the hole, nearer layers faster, so stars
    // slide behind it and are bent into arcs on the way.
    vec2 drift = vec2(0.006, 0.0022) * t * (0.35 + depth);
    return (skyP - vec2(0.5 * aspect, 0.5)) / zoom + vec2(0.5 * aspect, 0.5) - look * depth - drift;
}

void main()
{
    vec2 size = pixelSize();
    vec2 share = screenShare();
    float aspect = size.x / size.y;
    vec2 p = vec2(share.x * aspect, share.y);
    float pixel = 1.0 / size.y;

    float timeScale = setting(uniforms.spaceTimeScale, -20.0, 20.0, 0.3);
    float t = animationTime() * timeScale;
    float clock = animationTime();

    Hole hole;
    hole.centre = vec2(setting(uniforms.spaceBlackHolePosition.x, -2.0, 3.0, 0.72) * aspect,
                       setting(uniforms.spaceBlackHolePosition.y, -2.0, 3.0, 0.48));
    hole.radius = setting(uniforms.spaceBlackHoleRadius, 0.0, 2.0, 0.16) * 0.6;
    hole.strength = setting(uniforms.spaceLensingStrength, 0.0, 20.0, 2.78);
    hole.falloff = setting(uniforms.spaceLensingFalloff, 0.2, 8.0, 2.3);
    hole.ring = setting(uniforms.spacePhotonRingIntensity, 0.0, 40.0, 3.5);
    hole.inner = setting(uniforms.spaceDiskInnerRadius, 0.0, 40.0, 1.02);
    hole.outer = max(setting(uniforms.spaceDiskOuterRadius, 0.0, 60.0, 3.2), hole.inner + 0.05);
    hole.thickness = setting(uniforms.spaceDiskThickness, 0.0, 10.0, 0.6);
    hole.spin = setting(uniforms.spaceDiskSpin, -40.0, 40.0, 1.26);
    hole.turbulence = setting(uniforms.spaceDiskTurbulence, 0.0, 10.0, 1.2);
    float inclination = setting(uniforms.spaceDiskInclination, -3.2, 3.2, 0.8);
    float elevation = setting(uniforms.spaceViewElevation, -3.2, 3.2, 0.0);
    float azimuth = setting(uniforms.spaceViewAzimuth, -1000.0, 1000.0, 0.0);
    hole.tilt = clamp(abs(sin(inclination * 0.3 + elevation * 0.5)), 0.03, 1.0);
    hole.roll = 0.12 * sin(azimuth) - 0.06;
    hole.arcIntensity = setting(uniforms.spaceLensedArcIntensity, 0.0, 40.0, 2.2);
    hole.arcThickness = setting(uniforms.spaceLensedArcThickness, 0.0, 10.0, 0.55);

    Sky sky;
    sky.cloudDensity = setting(uniforms.spaceGasCloudDensity, 0.0, 10.0, 0.7);
    sky.cloudScale = setting(uniforms.spaceGasCloudScale, 0.05, 40.0, 2.3);
    sky.starDensity = setting(uniforms.spaceStarDensity, 0.0, 1.5, 0.44);
    sky.starSize = setting(uniforms.spaceStarSize, 0.0, 25.0, 1.06) * backingScale();
    sky.starStretch = setting(uniforms.spaceStarStretch, 0.0, 10.0, 0.0);
    sky.disappear = setting(uniforms.spaceStarDisappearThreshold, 0.0, 0.6, 0.14);
    sky.starColor = settingColor(uniforms.spaceStarColor.rgb, vec3(1.0, 0.99, 0.97));
    sky.cloudColor = settingColor(uniforms.spaceCloudColor.rgb, vec3(0.4, 0.55, 0.88));
    float infall = setting(uniforms.spaceInfallSpeed, -20.0, 20.0, 0.0)
                 * (setting(uniforms.spaceInfallDirection, -1.0, 1.0, 1.0) < 0.0 ? -1.0 : 1.0);
    sky.depthTravel = clock * infall * 0.23;
    float quality = setting(uniforms.spaceQuality, 0.0, 1.0, 0.62);
    sky.octaves = 2 + int(round(quality * 4.0));
    sky.layers = 2 + int(round(quality * 3.0));

    float exposure = setting(uniforms.spaceExposure, 0.0, 20.0, 0.75);
    float bloom = setting(uniforms.spaceBloom, 0.0, 10.0, 0.55);
    float temperature = setting(uniforms.spaceColorTemperature, 0.0, 1.0, 0.45);
    float backgroundOpacity = setting(uniforms.spaceBackgroundOpacity, 0.0, 1.0, 1.0);
    vec3 tintColor = tint();

    // Where this pixel looks, once the hole has bent its light.
    vec2 fromHole = p - hole.centre;
    float r = max(length(fromHole), 1.0e-5);
    vec2 radial = fromHole / r;
    float rs = max(hole.radius, 1.0e-4);
    float bendBy = hole.strength * 0.5 * rs * pow(rs / max(r, rs * 0.3), hole.falloff - 1.0) * (rs / max(r, rs * 0.3));
    vec2 skyP = hole.centre + radial * (r - bendBy);
    // A little parallax from the cursor, deeper layers moving less.
    vec2 points = displayPoints();
    vec2 look = (cursorPoints() / points - 0.5) * 0.04;

    // Background: gas clouds and star layers, both seen through the lens.
    vec3 background = vec3(0.0);
    float wisps;
    vec2 dustP;
    int dustOctaves;
    {
        float far = length(p - hole.centre);
        int octaves = sky.octaves;
        if (uniforms.spaceAdaptiveQualityEnabled != 0u)
            octaves = max(octaves - int(far * 1.6), 2);
        vec2 gasP = skyP * sky.cloudScale * 0.6 + vec2(t * 0.02, -t * 0.01) - look * 0.5;
        float gas = fbm(gasP + 0.8 * vec2(fbm(gasP * 0.7 + 3.0, 2), fbm(gasP * 0.7 - 5.0, 2)), octaves);
        wisps = smoothstep(-0.35, 0.6, gas);
        dustP = gasP * 2.1 + 17.0;
        // Where no wisp shows the dust darkens nothing, so it needs no octaves.
        dustOctaves = wisps > 0.0 ? max(octaves - 2, 2) : 0;
    }

    // The disk: a flat ring turned by the roll and squashed by the tilt.
    // Its near half (below the centre on screen) passes in front of the
    // shadow; its far half is hidden behind it but shows again as the
    // lensed arc above and a faint one below.
    float c = cos(hole.roll), s = sin(hole.roll);
    vec2 local = mat2(c, -s, s, c) * fromHole;
    // A thick disk is seen as the thin one widened above and below its
    // plane by the thickness.
    float spread = hole.thickness * 0.22 * rs;
    float lifted = sign(local.y) * max(abs(local.y) - spread, 0.0);
    vec2 diskP = vec2(local.x, lifted / hole.tilt);
    float rho = length(diskP) / rs;
    float angle = atan(diskP.y, diskP.x + 1.0e-7);   // atan(0, 0) is undefined
    // The disk's edges are exactly 0 inside 0.92 of the inner radius and
    // past 1.05 of the outer one, so the disk is nothing there.
    bool onDisk = rho > hole.inner * 0.92 && rho < hole.outer * 1.05;
    int diskOctaves = onDisk ? 4 : 0;
    // Kepler: the inner gas turns fastest. Differential turning would
    // wind the pattern ever tighter, so two copies, each turned through
    // one short cycle, take turns (a flow-map cross-fade).
    float turning = max(rho, 0.3);
    float omega = hole.spin * 1.6 / (turning * sqrt(turning));   // rho^1.5, without a pow per pixel
    const float kCycle = 3.0;
    float phaseA = fract(t / kCycle);
    float phaseB = fract(t / kCycle + 0.5);
    float swirlA = angle + phaseA * kCycle * omega;
    float swirlB = angle + phaseB * kCycle * omega;

    // The lensed arc: the far side of the disk seen over the top of the
    // shadow (and, fainter, under it), hugging the photon ring.
    float arcRadius = rs * (1.1 + 0.3 * hole.arcThickness);
    float arcWidth = rs * (0.05 + 0.3 * hole.arcThickness);
    float arcOffset = (r - arcRadius) / arcWidth;
    // The swirl moves the arc's light by at most 0.8 of it; once that,
    // through the exposure, stays under a quarter of a level of 255 the
    // swirl is left out (no octaves).
    float arcGain = 0.8 * hole.arcIntensity * 0.55 * exposure * 1.6 * masterIntensity();
    int arcOctaves = arcOffset * arcOffset < log(max(arcGain * 1020.0, 1.0)) ? 3 : 0;
    float around = atan(fromHole.x, 1.0e-7 - fromHole.y);   // 0 straight up

    vec4 noise = fbmTogether(vec2(cos(swirlA), sin(swirlA)) * rho * 1.4 + vec2(rho * 2.2, 3.0),
                             vec2(cos(swirlB), sin(swirlB)) * rho * 1.4 + vec2(rho * 2.2, -7.0),
                             vec2(around * 2.5 + t * hole.spin * 0.8, r / rs * 4.0), dustP,
                             ivec4(diskOctaves, diskOctaves, arcOctaves, dustOctaves));

    {
        float dust = smoothstep(0.1, 0.6, noise.w);
        vec3 gasColor = mix(sky.cloudColor, sky.cloudColor.bgr * vec3(0.9, 0.6, 1.0), dust * 0.5);
        background += gasColor * wisps * wisps * sky.cloudDensity * 0.5 * mix(vec3(1.0), tintColor, 0.35);
        background *= 1.0 - 0.45 * dust * sky.cloudDensity * 0.5;

        vec2 streak = normalize(p - vec2(0.5 * aspect, 0.5) + vec2(1.0e-4));
        // Most cells hold no star: the layers are looked at twice, first
        // whether a star can shine here, then drawn only where one can, in
        // their order (the rest would add exactly nothing).
        int layers = clamp(sky.layers, 1, 5);
        uint shining = 0u;
        int i = 0;
        do {
            float layerDepth = starLayerDepth(i, sky);
            vec2 layerP = starLayerPoint(layerDepth, skyP, aspect, look, t);
            shining |= uint(layerMayShine(layerP, layerDepth, float(i) * 7.3 + 1.0, sky)) << uint(i);
        } while (++i < layers);
        if (shining != 0u) do {
            int layer = findLSB(shining);
            shining &= shining - 1u;
            float layerDepth = starLayerDepth(layer, sky);
            float zoom = exp2(layerDepth * 2.0 - 1.0);
            vec2 layerP = starLayerPoint(layerDepth, skyP, aspect, look, t);
            background += starLayer(layerP, layerDepth, float(layer) * 7.3 + 1.0, sky, streak,
                                    clock, pixel / zoom) * lineBrightness() * 0.9;
        } while (shining != 0u);
    }

    vec3 diskLight = vec3(0.0);
    float diskCover = 0.0;
    if (onDisk) {
        float radial01 = clamp((rho - hole.inner) / (hole.outer - hole.inner), 0.0, 1.0);
        float edges = smoothstep(hole.inner * 0.92, hole.inner * 1.1 + 1.0e-3, rho) * (1.0 - smoothstep(hole.outer * 0.7, hole.outer * 1.05, rho));
        float weightA = 1.0 - abs(2.0 * phaseA - 1.0);
        float streaks = mix(noise.y, noise.x, weightA) * hole.turbulence;
        float lanes = 0.85 + 0.15 * sin(rho * 5.0 + streaks * 3.0);
        float density = clamp(0.75 + 0.7 * streaks, 0.2, 1.8) * lanes * edges;
        // Doppler: the side turning towards us is brighter and bluer.
        float approach = -cos(angle - 0.2 * azimuth) * sign(hole.spin + 1.0e-4);
        float beaming = clamp(1.0 + 0.6 * approach, 0.25, 2.0);
        vec3 hue = glowColor(temperature + 0.5 * (1.0 - radial01) - 0.28 + 0.12 * approach);
        // The thick part fades away from the plane.
        float offPlane = clamp(abs(local.y) / max(spread + hole.tilt * rs * 0.2, 1.0e-4), 0.0, 1.0);
        float cooling = 1.0 - radial01;
        float heat = cooling * sqrt(cooling) * 3.0 + 0.7;
        diskLight = hue * density * beaming * heat * (1.0 - 0.35 * offPlane);
        diskCover = clamp(density * 1.2, 0.0, 1.0) * edges;
    }
    bool nearHalf = local.y > 0.0;

    float arcBand = exp(-arcOffset * arcOffset);
    float arcSwirl = noise.z * hole.turbulence;
    float overTop = smoothstep(-0.2, 0.8, -local.y / rs);
    vec3 arcLight = glowColor(temperature + 0.2) * arcBand * clamp(0.7 + 0.6 * arcSwirl, 0.2, 1.5)
                  * hole.arcIntensity * 0.55 * mix(0.3, 1.0, overTop);

    // Photon ring: a thin, bright circle just outside the shadow.
    float ringWidth = rs * 0.03 + pixel * 1.2;
    float ringOffset = (r - rs * 1.03) / ringWidth;
    float photon = exp(-ringOffset * ringOffset) * hole.ring * 0.3;
    vec3 ringLight = glowColor(temperature + 0.35) * photon;

    // Bloom: the disk and ring bleed a wide, soft light around the hole.
    float outside = max(r - rs, 0.0) / rs;
    vec3 bloomLight = glowColor(temperature) * bloom * 0.3
                    * (exp(-outside * 1.2) * 0.55 + exp(-abs(local.y) / (rs * 0.5)) * exp(-outside * 0.35) * 0.3);

    // Compose: background, the far half of the disk, the shadow, arc, ring
    // and bloom, then the near half of the disk in front of everything.
    float shadow = smoothstep(rs * 0.97, rs * 1.01, r);   // 0 inside the horizon's shadow
    vec3 color = background;
    float alpha = backgroundOpacity;
    if (!nearHalf) {
        color = mix(color, diskLight, diskCover);
        alpha = max(alpha, diskCover);
    }
    color += (arcLight + ringLight + bloomLight);
    color *= shadow;
    alpha = mix(1.0, alpha, shadow);
    if (nearHalf) {
        color = mix(color, diskLight + ringLight * 0.3, diskCover);
        alpha = max(alpha, diskCover);
    }

    // Exposure and a filmic shoulder, then the master intensity.
    vec3 exposed = color * exposure * 1.6 * masterIntensity();
    vec3 mapped = 1.0 - exp(-exposed);
    float lightAlpha = max(mapped.r, max(mapped.g, mapped.b));
    alpha = clamp(max(alpha, lightAlpha), 0.0, 1.0);
    fragColor = vec4(clamp(mapped / max(alpha, 1.0e-4), 0.0, 1.0), alpha);
}
