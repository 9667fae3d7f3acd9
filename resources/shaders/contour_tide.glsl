// contour_tide.glsl - the tide theme: a beach seen from above. The sea
// fills the upper part of the screen, deep blue far out and turquoise over
// the sand; swell lines roll in towards a meandering shore, break into foam
// and run up the sand, and the whole waterline rises and falls with a slow
// tide. Wet sand darkens where the water reached and foam lingers there.
//
// What steers it (all from the block):
//   tidePrimaryPeriod, tideSecondaryPeriod   the periods of two swells, in
//       tenths of their wavelength's travel; together they beat into sets
//       of larger waves, and they set the tide's slow period
//   tideBeatSharpness                        how sharply the sets stand out
//   tideWaveAmplitude                        wave height and run-up
//   tidePhaseOffset                          shifts the swells' phase
//   tideMoonPull                             how far the tide moves the shore
//   tideShorelineDamping                     how fast waves lose height in the
//                                            shallows
//   tideFoamThreshold                        wave height at which foam forms
//   tideFoamPersistence                      how long foam and wet sand last
//   tideRefractionStrength                   bending of light over the sand
//                                            (caustics, distortion)
//   tideDepthGradient                        how quickly the water deepens in
//                                            colour
//   tideLongshoreDrift                       sideways travel of the swell and
//                                            foam along the beach
//   tideBreathingSync                        run-up follows a calm breathing
//                                            rhythm instead of the swell
//   lineDensity, lineWidth                   spacing and width of swell lines
//   masterIntensity, lineBrightness, tint    water opacity, brightness of
//                                            crests and foam, water colour
// The time in the block already runs two minutes ahead for this theme, so
// the first frame shows the sea in motion rather than at rest.

//@shared tide_sea
// The sea's settings and the waterline, which depends on the column alone:
// the tide_shore kernel works it out once a column for the fragment
// function to read (four noise values a pixel would otherwise repeat down
// every column).
//@include contour_noise

struct Sea {
    float primary;        // swell periods, seconds
    float secondary;
    float amplitude;
    float phase;
    float damping;
    float foamThreshold;
    float refraction;
    float sharpness;
    float depthGradient;
    float drift;
    float moonPull;
    float persistence;
    bool breathing;
};

Sea readSea()
{
    Sea sea;
    sea.primary = setting(uniforms.tidePrimaryPeriod, 0.5, 600.0, 20.0) * 0.4;
    sea.secondary = setting(uniforms.tideSecondaryPeriod, 0.5, 600.0, 18.2) * 0.4;
    sea.amplitude = setting(uniforms.tideWaveAmplitude, 0.0, 10.0, 2.0);
    sea.phase = setting(uniforms.tidePhaseOffset, -1000.0, 1000.0, 0.0);
    sea.damping = setting(uniforms.tideShorelineDamping, 0.0, 10.0, 0.55);
    sea.foamThreshold = setting(uniforms.tideFoamThreshold, 0.0, 2.0, 0.62);
    sea.refraction = setting(uniforms.tideRefractionStrength, 0.0, 5.0, 0.5);
    sea.sharpness = setting(uniforms.tideBeatSharpness, 0.1, 12.0, 1.43);
    sea.depthGradient = setting(uniforms.tideDepthGradient, 0.0, 10.0, 1.15);
    sea.drift = setting(uniforms.tideLongshoreDrift, -10.0, 10.0, 0.0);
    sea.moonPull = setting(uniforms.tideMoonPull, 0.0, 4.0, 0.4);
    sea.persistence = setting(uniforms.tideFoamPersistence, 0.0, 4.0, 0.2);
    sea.breathing = uniforms.tideBreathingSync != 0u;
    return sea;
}

// The resting shoreline: a gentle bay across the lower third, y measured
// from the top in units of the screen height.
float restingShore(float x)
{
    return 0.69 + 0.045 * sin(1.9 * x + 0.6) + 0.02 * sin(4.3 * x + 2.0) + 0.025 * fbm(vec2(x * 1.4, 3.7), 3);
}

// The beat of the two swells, 0 ... 1: high while they arrive in step.
float swellSet(Sea sea, float t)
{
    float beat = 0.5 + 0.5 * cos(kTau * t * (1.0 / sea.primary - 1.0 / sea.secondary) + sea.phase);
    return pow(beat, sea.sharpness);
}

// How far up the sand the water runs now, 0 ... 1 of the reach: each
// arriving wave surges quickly and drains slowly; breathing sync trades
// that for a smooth six-second breath.
float runUp(Sea sea, float t, float x)
{
    if (sea.breathing)
        return 0.5 - 0.5 * cos(kTau * t / 6.0 + 0.4 * sin(0.8 * x));
    float cycle = fract(t / sea.primary + 0.08 * sin(1.3 * x + 0.4) + sea.phase / kTau);
    float surge = smoothstep(0.0, 0.22, cycle);
    float drain = 1.0 - smoothstep(0.22, 1.0, cycle);
    return surge * drain * drain;
}

// The slow tide's lift of the shore, in screen heights.
float tideLift(Sea sea, float t)
{
    float tidePeriod = (sea.primary + sea.secondary) * 8.0;
    return sea.moonPull * 0.09 * sin(kTau * t / tidePeriod + sea.phase * 0.1);
}

// How far the water runs up the sand at its highest, in screen heights.
float runUpReach(Sea sea, float sets)
{
    return (0.02 + 0.035 * sea.amplitude) * (0.55 + 0.45 * sets);
}

// The waterline at x (screen heights from the left): the resting shore
// raised and lowered by the tide, and the edge, which adds the run-up of
// the current wave.
vec2 waterline(Sea sea, float t, float x)
{
    float tide = tideLift(sea, t);
    float reach = runUpReach(sea, swellSet(sea, t));
    float shore = restingShore(x) - tide;
    float driftTravel = sea.drift * 0.02 * t;
    float edge = shore + reach * runUp(sea, t, x) + 0.006 * gradientNoise(vec2(x * 9.0 + driftTravel * 9.0, t * 0.35));
    return vec2(shore, edge);
}

//@compute tide_shore local_size(64)
// One thread a column of the drawable: its shore and edge, as the fragment
// function of that column would work them out.
//@include theme_measures
//@include tide_sea
layout(std430, binding = HL_BUFFER(3)) writeonly buffer TideWaterline {
    vec2 columnWaterline[];
};

void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    uint column = gl_GlobalInvocationID.x;
    vec2 size = pixelSize();
    float aspect = size.x / size.y;
    float x = (float(column) + 0.5) / size.x * aspect;
    columnWaterline[column] = waterline(readSea(), animationTime(), x);
}

//@fragment tide_fragment
//@include contour_draw_inputs
//@include contour_field_inputs
//@include tide_sea
// Each column's shore and edge (the tide_shore kernel), one a pixel column.
layout(std430, binding = HL_BUFFER(3)) readonly buffer TideWaterline {
    vec2 columnWaterline[];
};

// Sand at p: dunes, grain and ripple marks. `dunes` is
// fbm(p * vec2(3.0, 9.0) + 4.0, 2) and `rippleNoise` is
// gradientNoise(p * vec2(6.0, 3.0)) (see main).
vec3 sandAt(vec2 p, float dunes, float rippleNoise)
{
    float ripples = 0.5 + 0.5 * sin(p.y * 140.0 + 6.0 * rippleNoise);
    float grain = hash12(floor(p * 900.0));
    vec3 light = vec3(0.95, 0.87, 0.7);
    vec3 dark = vec3(0.8, 0.68, 0.52);
    return mix(dark, light, 0.55 + 0.35 * dunes) * (0.94 + 0.04 * ripples + 0.04 * grain);
}

// The noise sums that only some pixels see, all in one loop over their
// octaves: sum i starts at at[i] with amplitude first[i] and takes
// octaves[i] turns, each as fbm takes it (a single gradientNoise is one
// octave of amplitude 1), added in the same order, so each comes out as
// its own fbm would. A software rasteriser runs every loop of a block at
// least once, masked where no pixel needs it, and for as long as any pixel
// needs another turn: apart, each sum a block does not see would cost it a
// turn; together the block pays only for the octaves its pixels see, and a
// pixel that sees none costs it one turn in all. (Tested at the top, the
// loop measured a little cheaper than tested at the bottom inside an `if`.)
const int kSeenSums = 10;

float[kSeenSums] seenSums(vec2 at[kSeenSums], float first[kSeenSums], int octaves[kSeenSums])
{
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    int ends[kSeenSums];
    int total = 0;
    for (int i = 0; i < kSeenSums; ++i) {
        total += clamp(octaves[i], 0, 8);
        ends[i] = total;
    }
    float sums[kSeenSums];
    for (int i = 0; i < kSeenSums; ++i)
        sums[i] = 0.0;
    vec2 p = at[0];
    float amplitude = first[0];
    for (int k = 0; k < total; ++k) {
        // The sum this turn belongs to (the first whose turns reach past
        // k; one without turns never is) and the turn it starts on.
        int which = kSeenSums - 1;
        int begins = ends[kSeenSums - 2];
        vec2 start = at[kSeenSums - 1];
        float startAmplitude = first[kSeenSums - 1];
        for (int i = kSeenSums - 2; i >= 0; --i) {
            bool here = k < ends[i];
            which = here ? i : which;
            begins = here ? (i == 0 ? 0 : ends[max(i - 1, 0)]) : begins;
            start = here ? at[i] : start;
            startAmplitude = here ? first[i] : startAmplitude;
        }
        p = k == begins ? start : p;
        amplitude = k == begins ? startAmplitude : amplitude;
        float layer = amplitude * gradientNoise(p);
        for (int i = 0; i < kSeenSums; ++i)
            sums[i] += which == i ? layer : 0.0;
        p = turn * p * 2.03 + vec2(17.3, -9.1);
        amplitude *= 0.5;
    }
    return sums;
}

void main()
{
    Sea sea = readSea();
    vec2 size = pixelSize();
    vec2 share = screenShare();
    float aspect = size.x / size.y;
    vec2 p = vec2(share.x * aspect, share.y);
    float t = animationTime();
    float pixel = 1.0 / size.y;

    // The software rasteriser runs both sides of every `if` for every pixel;
    // only a loop is left early once no pixel of its block needs another
    // turn. So the noise sums that only some pixels see (multiplied by an
    // exact 0, or in a branch not taken, elsewhere) are worked out together
    // before the branches, each with no octaves where it is not seen (see
    // seenSums). A count is taken over bounds a little wider than its
    // branch's own (a wider count changes nothing, only costs).
    vec3 tintColor = tint();
    float intensity = masterIntensity();
    float brightness = lineBrightness();
    float lineSpacing = 0.055 / setting(uniforms.lineDensity, 0.1, 4.0, 1.0);
    float lineWidth = setting(uniforms.lineWidth, 0.1, 6.0, 1.0);

    // The cursor's wake: the shared field ripples the surface.
    vec2 slope = fieldSlope(share);
    float field = fieldAt(share);
    float window = windowInfluenceAt(share);

    // The waterline: resting shore, raised and lowered by the tide, plus
    // the run-up of the current wave, worked out once for this column.
    float sets = swellSet(sea, t);
    float reach = runUpReach(sea, sets);
    vec2 line = columnWaterline[clamp(int(gl_FragCoord.x), 0, columnWaterline.length() - 1)];
    float shore = line.x;
    float edge = line.y;
    float driftTravel = sea.drift * 0.02 * t;
    float depth = edge - p.y;          // > 0 in the water, in screen heights
    float fromShore = shore - p.y;

    // Swell: two trains of crests moving shorewards, slightly oblique when
    // the drift pushes them along the beach. Distances are measured from
    // the shore so the crests bend to follow it, as real swell does.
    float bend = 0.9 * fbm(vec2(p.x * 2.2 - driftTravel, fromShore * 3.0 + 11.0), 2);
    float k1 = kTau / lineSpacing;
    float phase1 = k1 * (fromShore + 0.008 * sea.drift * p.x) + bend + kTau * t / sea.primary + sea.phase;
    float phase2 = k1 * 1.13 * (fromShore - 0.05 * p.x) - 0.6 * bend + kTau * t / sea.secondary + 1.7 + sea.phase;
    float swell = (cos(phase1) + 0.7 * cos(phase2)) / 1.7;

    // Breaking: a wave breaks once it is higher than the threshold times
    // the water's depth; the surf zone then spends its energy at a rate
    // set by the shoreline damping.
    float waveHeight = sea.amplitude * 0.05 * (0.55 + 0.45 * sets);
    float breakDepth = waveHeight / max(sea.foamThreshold, 0.05) + 1.0e-4; // never 0: it bounds smoothsteps
    float inSurf = (1.0 - smoothstep(breakDepth * 0.8, breakDepth * 1.2, depth)) * step(0.0, depth);
    float spent = exp(-sea.damping * 2.5 * (1.0 - clamp(depth / max(breakDepth, 1.0e-4), 0.0, 1.0)));

    // Surface slope for light: the swell, fine ripples and the cursor.
    vec2 ripple = vec2(fbm(p * vec2(14.0, 22.0) + vec2(t * 0.25 + driftTravel, -t * 0.4), 2),
                       fbm(p * vec2(14.0, 22.0) + vec2(5.2 - t * 0.2, 1.3 + t * 0.33), 2));
    vec2 normal2 = vec2(0.0, -sin(phase1) - 0.7 * sin(phase2)) * 0.1 * sea.amplitude
                 + ripple * 0.35 + clamp(slope * 0.003, vec2(-1.0), vec2(1.0));

    // The sums seen only here and there: the weed on the deeper floor; the
    // swell lines' breaks; the foam's lace and its detail; the beach's dunes
    // and ripple marks; and in the shallows two caustic layers and the
    // dunes and ripple marks of the sand seen through the water.
    vec2 bent = p + normal2 * 0.006 * sea.refraction;
    vec2 cp = bent * vec2(11.0, 16.0) + vec2(t * 0.15, -t * 0.22);
    vec2 foamP = p * vec2(26.0, 44.0) + vec2(driftTravel * 40.0 + t * 0.2, t * 0.15);
    bool shallowSeen = depth > -0.021 && depth < 0.301;
    bool foamSeen = depth > -0.251 && depth < breakDepth * 1.4 + 0.021;
    bool beachSeen = depth < 0.011;
    bool linesSeen = depth > breakDepth && depth < 0.38;
    float seen[kSeenSums] = seenSums(
        vec2[kSeenSums](p * 2.6 + vec2(7.0, 1.0), vec2(p.x * 4.0 - driftTravel * 3.0, fromShore * 14.0 + 3.0),
                        foamP, foamP * 2.7, p * vec2(3.0, 9.0) + 4.0, p * vec2(6.0, 3.0), cp,
                        cp * 1.7 + vec2(t * 0.2, 3.0), bent * vec2(3.0, 9.0) + 4.0, bent * vec2(6.0, 3.0)),
        float[kSeenSums](0.55, 0.55, 0.55, 1.0, 0.55, 1.0, 1.0, 1.0, 0.55, 1.0),
        int[kSeenSums](depth > 0.04 ? 3 : 0, linesSeen ? 2 : 0, foamSeen ? 3 : 0, foamSeen ? 1 : 0,
                       beachSeen ? 2 : 0, beachSeen ? 1 : 0, shallowSeen ? 1 : 0, shallowSeen ? 1 : 0,
                       shallowSeen ? 2 : 0, shallowSeen ? 1 : 0));
    float weed = seen[0], lineBreaks = seen[1], laceSum = seen[2], laceDetail = seen[3];
    float beachDunes = seen[4], beachRipples = seen[5], causticNear = seen[6], causticFar = seen[7];
    float shallowDunes = seen[8], shallowRipples = seen[9];

    // Water colour with depth: turquoise over the sand, the tint further
    // out, a deep shade of it at the top of the screen. Patches of weed and
    // rock darken the floor here and there.
    float deepening = 1.0 - exp(-max(depth, 0.0) * (1.0 + 6.0 * sea.depthGradient));
    vec3 shallow = mix(vec3(0.3, 0.88, 0.82), tintColor, 0.3);
    vec3 deep = tintColor * vec3(0.14, 0.24, 0.4);
    float patches = smoothstep(0.1, 0.5, weed) * smoothstep(0.04, 0.2, depth);
    vec3 waterBody = mix(shallow, mix(tintColor * 0.72, deep, smoothstep(0.2, 0.65, depth)), deepening);
    waterBody *= 1.0 - 0.1 * patches;
    waterBody *= 1.0 + 0.06 * swell * (1.0 - deepening * 0.5);

    vec3 color;
    if (depth > -0.02 && depth < 0.3) {
        // Shallows: sand seen through the water, bent by the surface, with
        // caustics where the bent light gathers on the floor.
        // Powers by multiplying: a pow per pixel is a logarithm and an
        // exponential on a software rasteriser.
        float gathered = max(1.0 - abs(causticNear + causticFar), 0.0);
        float gathered2 = gathered * gathered;
        float caustic = gathered2 * gathered2 * gathered2 * gathered;
        float clarity = exp(-max(depth, 0.0) * (5.0 + 10.0 * sea.depthGradient));
        vec3 floorColor = sandAt(bent, shallowDunes, shallowRipples) * (0.62 + 0.9 * caustic * sea.refraction);
        color = mix(waterBody, floorColor, clarity * 0.8);
    } else {
        color = waterBody;
    }

    // Sky glint on the slopes facing the light.
    float facing = clamp(0.5 + 0.5 * dot(normalize(vec3(normal2, 1.0)), normalize(vec3(0.35, -0.6, 0.72))), 0.0, 1.0);
    float facing2 = facing * facing;
    float facing4 = facing2 * facing2;
    float facing8 = facing4 * facing4;
    float glint = facing8 * facing8 * facing8;   // the 24th power
    color += vec3(0.8, 0.9, 1.0) * glint * 0.6 * brightness * deepening;

    // Swell lines: thin sheens on the crests, broken into lengths, fading
    // out to sea and strongest as the waves steepen near the surf.
    float crest = max(cos(phase1), 0.0);
    float crestWidth = 0.04 + 0.07 * lineWidth;
    float broken = smoothstep(-0.3, 0.3, lineBreaks);
    float crestLine = smoothstep(1.0 - crestWidth, 1.0, crest) * (0.35 + 0.65 * sets) * broken;
    float lineVisibility = (1.0 - smoothstep(0.05, 0.38, depth)) * smoothstep(breakDepth, breakDepth * 2.0, depth);
    color += vec3(0.85, 0.95, 1.0) * crestLine * lineVisibility * brightness * 1.2;

    // Foam. Whitewater trails each breaking crest through the surf zone; a
    // bright lace marks the leading edge of the run-up; and as the water
    // drains, foam and a dark, glossy wet band stay on the sand for as long
    // as the persistence allows.
    float foam = 0.0;
    float wetReach = shore + reach + 0.008 + 0.03 * sea.persistence;
    float wet = 0.0;
    if (depth > -0.25 && depth < breakDepth * 1.4 + 0.02) {
        float lace = smoothstep(-0.1, 0.35, laceSum + 0.3 * laceDetail);
        float behindCrest = fract((phase1 - 0.4) / kTau);
        float trail = exp(-behindCrest * 5.0) * smoothstep(0.0, 0.03, behindCrest + 0.03);
        float whitewater = inSurf * (0.3 + 0.7 * spent) * trail * (0.35 + 0.65 * lace) * 1.9;
        float edgeWidth = 0.004 + 0.003 * sea.amplitude;
        float edgeFoam = exp(-abs(depth) / edgeWidth) * (0.65 + 0.35 * sets) * (0.5 + 0.5 * lace);
        float belowEdge = max(p.y - edge, 0.0);
        wet = step(edge, p.y) * (1.0 - smoothstep(wetReach - 0.03, wetReach, p.y));
        float drainFade = exp(-belowEdge / (0.01 + 0.05 * sea.persistence));
        float lingering = wet * drainFade * clamp(sea.persistence * 2.0, 0.0, 1.0) * smoothstep(0.3, 0.7, lace) * 0.7;
        foam = clamp(whitewater + edgeFoam + lingering + 0.12 * inSurf * lace, 0.0, 1.0);
    }

    // Dry sand above the reach; damp sand darkens towards the water, wet
    // sand is darker still and catches the light.
    vec3 beach = vec3(0.0);
    if (depth < 0.01) {
        beach = sandAt(p, beachDunes, beachRipples);
        float damp = exp(-max(p.y - wetReach, 0.0) / 0.06) * 0.1;
        float wetness = wet * (0.55 + 0.45 * exp(-max(p.y - edge, 0.0) / 0.03));
        beach *= (1.0 - damp) * mix(1.0, 0.68, wetness);
        beach += vec3(0.9, 0.95, 1.0) * glint * 0.35 * wetness;
    }

    float inWater = smoothstep(-1.2 * pixel, 1.2 * pixel, depth);
    color = mix(beach, color, inWater);
    color = mix(color, vec3(0.96, 0.98, 1.0), foam * clamp(0.6 + 0.5 * brightness, 0.0, 1.0));
    color += tintColor * clamp(abs(field) * 0.04, 0.0, 0.2) * inWater;
    color *= 1.0 - 0.25 * window;

    fragColor = vec4(clamp(color, 0.0, 1.0), clamp(intensity, 0.0, 1.0));
}
