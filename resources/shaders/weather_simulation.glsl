// weather_simulation.glsl - the weather state of one display, advanced once a
// frame by up to five kernels, in this order:
//   weather_update_particles            rain drops and snow flakes move, land,
//                                       splash and come back at the top
//   weather_update_precip_texture       how thick the falling snow is around
//                                       each cell (the composite's snow veil)
//   weather_update_bottom_accumulation  snow settles along the bottom, piles up
//                                       where flakes land and melts in patches
//   weather_update_fog_field            the clouds drift with the wind and
//                                       slowly change shape
//   weather_update_Lightning_state      strikes come and go at the set rate
// The grid kernels run one thread per cell (row 0 at the top); dispatches are
// rounded up to whole groups, so each checks its cell against the texture.
// Every texture is r16f: every value read is made finite and every value
// written is kept within [0, 1].

//@compute weather_update_particles local_size(64)
#define SIMULATION_UNIFORMS_INDEX 2
//@include simulation_uniforms
//@include weather_scene
//@include weather_particles
//@include weather_splash
layout(std430, binding = HL_BUFFER(0)) buffer RainDrops {
    WeatherParticle drops[];
};
layout(std430, binding = HL_BUFFER(1)) buffer SnowFlakes {
    WeatherParticle flakes[];
};
layout(std140, binding = HL_BUFFER(3)) uniform RainCount {
    uint rainCount;
};
layout(std140, binding = HL_BUFFER(4)) uniform SnowCount {
    uint snowCount;
};

// A new random stream for particle `index`, different at every respawn.
uint particleStream(uint index, float oldSeed, uint salt)
{
    uint timeBits = floatBitsToUint(weatherTime());
    return weatherHash(weatherHash(index * 9781u + salt, timeBits), floatBitsToUint(oldSeed));
}

// Converts a speed in display heights per second into display units.
vec2 inDisplayUnits(vec2 heightsPerSecond)
{
    return vec2(heightsPerSecond.x / weatherAspect(), heightsPerSecond.y);
}

// ---- Rain ----

float rainFallSpeed(WeatherParticle drop)
{
    float fall = 0.55 + weatherSetting(uniforms.weatherRainFallSpeed, 0.0, 20.0, 5.0) * 0.22;
    fall *= mix(0.75, 1.1, drop.depth);
    // Wind from above drives the rain down faster; wind from below holds it
    // up, but rain always falls.
    fall += weatherWindDirection().y * weatherWindSpeed() * 0.2;
    return max(fall, 0.3);
}

vec2 rainVelocity(WeatherParticle drop)
{
    float across = weatherWindDirection().x * weatherWindSpeed() * 0.5 * mix(0.8, 1.1, drop.depth);
    across += weatherGust(drop.seed, 0.9) * 0.3;
    return inDisplayUnits(vec2(across, rainFallSpeed(drop)));
}

// A drop starts again: above the top edge, or anywhere on the display when
// the buffer is new, so the first frame is already full of rain.
void spawnDrop(inout WeatherParticle drop, uint index, bool anywhere)
{
    uint stream = particleStream(index, drop.seed, 17u);
    drop.seed = weatherNextRandom(stream);
    drop.depth = weatherNextRandom(stream);
    drop.size = 0.7 + 0.6 * weatherNextRandom(stream);
    drop.position.x = weatherNextRandom(stream);
    drop.position.y = anywhere ? mix(-0.1, 1.0, weatherNextRandom(stream)) : -0.02 - 0.3 * weatherNextRandom(stream);
    drop.state = kParticleFalling;
    drop.age = 0.0;
    drop.surface = 0.0;
    drop.velocity = rainVelocity(drop);
}

void updateDrop(uint index, float dt)
{
    WeatherParticle drop = drops[index];
    if (particleIs(drop, kParticleUnborn) || !weatherIsFinite(drop.position.x) || !weatherIsFinite(drop.position.y)) {
        spawnDrop(drop, index, true);
        drops[index] = drop;
        return;
    }
    if (particleIs(drop, kParticleSplashing)) {
        drop.age += dt;
        if (!(drop.age <= weatherSplashLifetime(weatherSplash())))
            spawnDrop(drop, index, false);
        drops[index] = drop;
        return;
    }

    drop.velocity = rainVelocity(drop);
    drop.position += drop.velocity * dt;
    drop.position.x = fract(drop.position.x);
    drop.age += dt;

    // The ground is a band seen in depth: far drops meet it higher up the
    // display than near ones.
    float ground = weatherSetting(uniforms.weatherBottomCollisionY, 0.5, 1.0, 0.9985)
                   - (1.0 - drop.depth) * weatherSetting(uniforms.weatherBottomBandHeight, 0.0, 0.2, 0.052);
    if (drop.position.y >= ground) {
        uint stream = particleStream(index, drop.seed, 29u);
        bool splashes = weatherFinite(uniforms.weatherRainSplashEnabled, 0.0) > 0.5
                        && weatherNextRandom(stream) * 100.0 < weatherSetting(uniforms.weatherRainSplash, 0.0, 100.0, 0.0);
        if (splashes) {
            drop.state = kParticleSplashing;
            drop.position.y = ground;
            drop.age = 0.0;
            drop.seed = weatherNextRandom(stream);
        } else {
            spawnDrop(drop, index, false);
        }
    } else if (drop.position.y > 1.5) {
        spawnDrop(drop, index, false);
    }
    drops[index] = drop;
}

// ---- Snow ----

// A flake's radius in points: the set particle size, smaller far away.
float flakeRadius(float depth, float variation)
{
    float size = weatherSetting(uniforms.weatherSnowParticleSize, 0.0, 6.4, 1.28);
    return (size * 1.8 + 0.7) * mix(0.55, 1.25, depth) * mix(0.85, 1.15, variation);
}

vec2 flakeTargetVelocity(WeatherParticle flake)
{
    float fall = (0.02 + weatherSetting(uniforms.weatherSnowFallSpeed, 0.0, 10.0, 2.6) * 0.045) * mix(0.6, 1.15, flake.depth);
    fall += weatherWindDirection().y * weatherWindSpeed() * 0.05;
    fall = max(fall, 0.01);

    // Flutter: each flake sways on its own slow swing, with a faster wobble.
    float flutter = weatherSetting(uniforms.weatherSnowFlutter, 0.0, 3.0, 0.3);
    float swing = 1.3 + 1.4 * flake.seed;
    float phase = flake.seed * kWeatherTau;
    float sway = flutter * 0.07 * (sin(flake.age * swing + phase) + 0.4 * sin(flake.age * swing * 2.3 + phase * 3.0));

    float across = weatherWindDirection().x * weatherWindSpeed() * 0.16 * mix(0.7, 1.1, flake.depth);
    across += weatherGust(flake.seed, 0.5) * 0.18 + sway;
    float bob = flutter * 0.012 * cos(flake.age * swing * 1.7 + phase);
    return inDisplayUnits(vec2(across, fall + bob));
}

void spawnFlake(inout WeatherParticle flake, uint index, bool anywhere)
{
    uint stream = particleStream(index, flake.seed, 53u);
    flake.seed = weatherNextRandom(stream);
    flake.depth = weatherNextRandom(stream);
    flake.size = flakeRadius(flake.depth, weatherNextRandom(stream));
    flake.position.x = weatherNextRandom(stream);
    flake.position.y = anywhere ? mix(-0.05, 0.95, weatherNextRandom(stream)) : -0.02 - 0.15 * weatherNextRandom(stream);
    flake.state = kParticleFalling;
    flake.age = 0.0;
    flake.velocity = flakeTargetVelocity(flake);
}

void updateFlake(uint index, float dt)
{
    WeatherParticle flake = flakes[index];
    bool broken = !weatherIsFinite(flake.position.x) || !weatherIsFinite(flake.position.y)
                  || !weatherIsFinite(flake.velocity.x) || !weatherIsFinite(flake.velocity.y)
                  || !weatherIsFinite(flake.age);
    if (particleIs(flake, kParticleUnborn) || broken) {
        flake.surface = 0.0;
        spawnFlake(flake, index, true);
        flakes[index] = flake;
        return;
    }
    // A flake that landed last frame has been added to the settled snow.
    if (particleIs(flake, kParticleLanded)) {
        spawnFlake(flake, index, false);
        flakes[index] = flake;
        return;
    }

    flake.age += dt;
    // Flakes are light: they take a moment to follow a change of the wind.
    vec2 target = flakeTargetVelocity(flake);
    flake.velocity = mix(flake.velocity, target, 1.0 - exp(-dt * 3.0));
    flake.position += flake.velocity * dt;
    flake.position.x = fract(flake.position.x);
    flake.size = flakeRadius(flake.depth, fract(flake.seed * 7.0));

    // The flake comes to rest on the snow already lying under it.
    float ground = weatherSetting(uniforms.weatherBottomCollisionY, 0.5, 1.0, 0.9985);
    float surface = weatherSetting(flake.surface, 0.0, kMaxSnowHeight, 0.0);
    float restY = min(ground, 1.0 - surface);
    if (flake.position.y >= restY) {
        flake.position.y = restY;
        flake.state = kParticleLanded;
    } else if (flake.position.y > 1.5) {
        spawnFlake(flake, index, false);
    }
    flakes[index] = flake;
}

void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    uint index = gl_GlobalInvocationID.x;
    float dt = weatherStep();
    if (index < min(rainCount, uint(drops.length())))
        updateDrop(index, dt);
    if (index < min(snowCount, uint(flakes.length())))
        updateFlake(index, dt);
}

//@compute weather_update_precip_texture local_size(16, 16)
#define SIMULATION_UNIFORMS_INDEX 2
//@include simulation_uniforms
//@include weather_scene
//@include weather_particles
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D precipitation;
layout(std430, binding = HL_BUFFER(0)) readonly buffer RainDrops {
    WeatherParticle drops[];
};
layout(std430, binding = HL_BUFFER(1)) readonly buffer SnowFlakes {
    WeatherParticle flakes[];
};
layout(std140, binding = HL_BUFFER(3)) uniform RainCount {
    uint rainCount;
};
layout(std140, binding = HL_BUFFER(4)) uniform SnowCount {
    uint snowCount;
};

// Each cell looks at every fourth particle a frame, a different quarter each
// frame, and keeps a running average: the veil is smooth without every cell
// visiting every particle every frame.
const uint kStride = 4u;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(precipitation);
    if (HL_THREAD_OUTSIDE_GRID || any(greaterThanEqual(cell, size)))
        return;
    vec2 uv = (vec2(cell) + 0.5) / vec2(size);
    float aspect = weatherAspect();
    // Each particle's reach: several cells, so the veil is a haze, not trails.
    float reach = 8.0 / float(max(size.y, 1));
    float reach2 = reach * reach;

    uint phase = uint(mod(max(weatherTime(), 0.0) * 60.0, float(kStride)));
    float density = 0.0;
    uint flakeCount = min(snowCount, uint(flakes.length()));
    for (uint i = phase; i < flakeCount; i += kStride) {
        WeatherParticle flake = flakes[i];
        if (!particleIs(flake, kParticleFalling))
            continue;
        vec2 d = vec2((flake.position.x - uv.x) * aspect, flake.position.y - uv.y);
        d.x -= round(d.x / aspect) * aspect; // the display wraps sideways
        float weight = weatherSetting(flake.size, 0.0, 20.0, 0.0) * (0.4 + 0.6 * weatherSetting(flake.depth, 0.0, 1.0, 0.0));
        density += weight * exp(-dot(d, d) / reach2);
    }
    uint dropCount = min(rainCount, uint(drops.length()));
    for (uint i = phase; i < dropCount; i += kStride) {
        WeatherParticle drop = drops[i];
        if (!particleIs(drop, kParticleFalling))
            continue;
        vec2 d = vec2((drop.position.x - uv.x) * aspect, drop.position.y - uv.y);
        d.x -= round(d.x / aspect) * aspect;
        density += 0.6 * exp(-dot(d, d) / reach2);
    }
    density = 1.0 - exp(-density * float(kStride) * 0.12);

    float previous = weatherUnit(imageLoad(precipitation, cell).r);
    float blend = 1.0 - exp(-weatherStep() * 6.0);
    imageStore(precipitation, cell, vec4(clamp(mix(previous, density, blend), 0.0, 1.0), 0.0, 0.0, 0.0));
}

//@compute weather_update_bottom_accumulation local_size(16, 16)
#define SIMULATION_UNIFORMS_INDEX 1
//@include simulation_uniforms
//@include weather_scene
//@include weather_particles
// The settled snow as a picture: every cell holds how much of it is snow, so
// a column's snow is a run of full cells from the bottom with one partly
// filled cell on top. The composite samples it directly.
//
// One thread of the first row works on a whole column, bottom to top, so no
// cell is read by one thread while another writes it; the other threads of
// the grid have nothing to do.
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D settledSnow;
layout(std430, binding = HL_BUFFER(0)) buffer SnowFlakes {
    WeatherParticle flakes[];
};
layout(std140, binding = HL_BUFFER(2)) uniform SnowCount {
    uint snowCount;
};

// The snow of a column, in display heights.
float columnHeight(int column, ivec2 size)
{
    float rowHeight = 1.0 / float(size.y);
    float height = 0.0;
    int rows = min(size.y, int(ceil(kMaxSnowHeight * float(size.y))) + 2);
    for (int i = 0; i < rows; ++i)
        height += weatherUnit(imageLoad(settledSnow, ivec2(column, size.y - 1 - i)).r) * rowHeight;
    return height;
}

void writeColumn(int column, ivec2 size, float height)
{
    float rowHeight = 1.0 / float(size.y);
    int rows = min(size.y, int(ceil(kMaxSnowHeight * float(size.y))) + 2);
    for (int i = 0; i < rows; ++i) {
        float fill = clamp((height - float(i) * rowHeight) / rowHeight, 0.0, 1.0);
        imageStore(settledSnow, ivec2(column, size.y - 1 - i), vec4(fill, 0.0, 0.0, 0.0));
    }
}

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(settledSnow);
    if (HL_THREAD_OUTSIDE_GRID || cell.y != 0 || cell.x >= size.x || size.y <= 0)
        return;
    int column = cell.x;
    float dt = weatherStep();
    float aspect = weatherAspect();
    vec2 display = weatherDisplayPoints();
    float columnWidth = 1.0 / float(size.x);
    float centre = (float(column) + 0.5) * columnWidth;

    // How much snow lies here may grow to: more where it is set to stay.
    float accumulate = weatherSetting(uniforms.weatherSnowAccumulate, 0.0, 5.0, 0.8);
    float band = weatherSetting(uniforms.weatherBottomBandHeight, 0.0, 0.2, 0.052);
    // The wind leaves drifts: the snow may lie deeper in some stretches of
    // the bottom than in others.
    float drift = 0.7 + 0.6 * weatherNoise(centre * aspect * 2.2 + 5.0, 617u);
    float maxHeight = min(band * (0.6 + 0.8 * accumulate) * drift, kMaxSnowHeight);

    float height = columnHeight(column, size);

    // Every flake that landed since the last pass leaves a little heap, wider
    // than the flake, centred where it came down.
    uint count = min(snowCount, uint(flakes.length()));
    float deposit = 0.0;
    for (uint i = 0u; i < count; ++i) {
        WeatherParticle flake = flakes[i];
        if (!particleIs(flake, kParticleLanded))
            continue;
        float radius = weatherSetting(flake.size, 0.0, 20.0, 0.0) / display.x;
        float spread = max(3.0 * radius, 1.2 * columnWidth);
        float dx = flake.position.x - centre;
        dx -= round(dx);
        float volume = accumulate * 5.5e-5 * pow(weatherSetting(flake.size, 0.0, 20.0, 0.0) / 3.0, 2.0);
        deposit += volume / (spread * 1.7724539) * exp(-(dx * dx) / (spread * spread));
    }

    // Melting works in patches that wander slowly along the bottom, so the
    // snow thins in places instead of sinking evenly.
    float melt = weatherSetting(uniforms.weatherSnowMelt, 0.0, 3.0, 0.1);
    float meltPatch = smoothstep(0.45, 0.75, weatherNoise(vec2(centre * aspect * 9.0, weatherTime() * 0.05), 613u));
    float melting = melt * 0.004 * (0.15 + meltPatch) * dt;
    float next = height + deposit - melting;
    // Snow above the limit slumps away within a second or so.
    if (next > maxHeight)
        next = maxHeight + (next - maxHeight) * exp(-dt * 2.0);
    next = clamp(next, 0.0, kMaxSnowHeight);
    writeColumn(column, size, next);

    // Tell the flakes above this column where the snow's surface is now.
    for (uint i = 0u; i < count; ++i) {
        float x = weatherFinite(flakes[i].position.x, 0.0);
        if (int(clamp(floor(x * float(size.x)), 0.0, float(size.x - 1))) == column)
            flakes[i].surface = next;
    }
}

//@compute weather_update_fog_field local_size(16, 16)
//@include simulation_uniforms
//@include weather_scene
// The clouds: the current field (texture 0) is carried along by the drift
// and eased towards the drifting cloud pattern, written into texture 1. The
// time step is the frame's, multiplied by the number of frames since the
// field was last moved (slow clouds are moved every second or third frame).
layout(binding = HL_TEXTURE(0)) uniform sampler2D currentFog;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D nextFog;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(nextFog);
    if (HL_THREAD_OUTSIDE_GRID || any(greaterThanEqual(cell, size)))
        return;
    vec2 uv = (vec2(cell) + 0.5) / vec2(size);
    float dt = weatherSetting(uniforms.dt, 0.0, 0.3, 0.0);

    vec2 drift = weatherCloudDrift();
    vec2 from = uv - vec2(drift.x / weatherAspect(), drift.y) * dt;
    float carried = weatherUnit(textureLod(currentFog, from, 0.0).r);
    float target = weatherCloudTarget(uv);
    float settle = 1.0 - exp(-dt * 1.2);
    imageStore(nextFog, cell, vec4(clamp(mix(carried, target, settle), 0.0, 1.0), 0.0, 0.0, 0.0));
}

//@compute weather_update_Lightning_state local_size(1)
#define SIMULATION_UNIFORMS_INDEX 1
//@include simulation_uniforms
//@include weather_scene
//@include weather_lightning_state
// One thread: counts down to the next strike, strikes, and lets the flash
// and the bolt fade. With lightning off no new strike comes, the countdown
// waits, and what is lit fades as usual.
layout(std430, binding = HL_BUFFER(0)) buffer LightningState {
    float state[8];
};

float stateValue(int index, float low, float high)
{
    return weatherSetting(state[index], low, high, 0.0);
}

// The flash of a strike `age` seconds old: a main stroke that fades at the
// set decay, with two or three quick return strokes that flicker.
vec2 strikeBrightness(float age, float seed)
{
    float decay = weatherSetting(uniforms.weatherLightningDecay, 0.02, 3.0, 0.4);
    float rate = 1.5 + decay * 9.0;
    float fade = exp(-age * rate);
    float flicker = 0.0;
    uint stream = weatherHash(uint(seed * 16777216.0));
    float strokeTime = 0.0;
    for (int stroke = 0; stroke < 3; ++stroke) {
        if (age >= strokeTime)
            flicker = max(flicker, exp(-(age - strokeTime) * 22.0));
        strokeTime += 0.05 + 0.09 * weatherNextRandom(stream);
    }
    float flash = fade * (0.5 + 0.5 * flicker);
    float bolt = exp(-age * rate * 1.6) * (0.35 + 0.65 * flicker);
    return vec2(flash, bolt);
}

void main()
{
    if (HL_THREAD_OUTSIDE_GRID)
        return;
    float dt = weatherStep();
    bool enabled = uniforms.weatherLightningEnabled != 0u;
    float meanGap = weatherLightningMeanGap(weatherSetting(uniforms.weatherLightningFrequency, 0.0, 1.0, 0.6));

    float countdown = stateValue(kLightningCountdown, 0.0, 60.0);
    float boltX = stateValue(kLightningBoltX, 0.0, 1.0);
    float seed = stateValue(kLightningSeed, 0.0, 1.0);
    float age = stateValue(kLightningAge, 0.0, 1.0e6);
    float strikes = stateValue(kLightningStrikes, 0.0, 1.0e7);
    bool started = stateValue(kLightningStarted, 0.0, 1.0) > 0.5;

    uint stream = weatherHash(floatBitsToUint(weatherTime()), floatBitsToUint(seed) + uint(strikes));
    if (!started) {
        // The first strike comes sooner than a full gap.
        countdown = meanGap * (0.15 + 0.35 * weatherNextRandom(stream));
        started = true;
        age = 1.0e3; // nothing lit yet
    }
    // A shorter gap set since the countdown began takes effect at once.
    countdown = min(countdown, meanGap * 1.6);

    age += dt;
    if (enabled) {
        countdown -= dt;
        if (countdown <= 0.0) {
            age = 0.0;
            boltX = 0.12 + 0.76 * weatherNextRandom(stream);
            seed = weatherNextRandom(stream);
            strikes += 1.0;
            countdown = meanGap * (0.4 + 1.2 * weatherNextRandom(stream));
        }
    }
    vec2 lit = strikes > 0.0 ? strikeBrightness(age, seed) : vec2(0.0);

    state[kLightningCountdown] = countdown;
    state[kLightningFlash] = clamp(lit.x, 0.0, 1.0);
    state[kLightningBoltX] = boltX;
    state[kLightningSeed] = seed;
    state[kLightningAge] = min(age, 1.0e6);
    state[kLightningStrikes] = strikes;
    state[kLightningBolt] = clamp(lit.y, 0.0, 1.0);
    state[kLightningStarted] = started ? 1.0 : 0.0;
}
