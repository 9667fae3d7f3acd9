// weather_common.glsl - what the weather kernels and draws share: the
// particle record of the rain and snow buffers, the lightning state, the
// wind, numbers made safe, and the random and noise functions.
//
// Space: the weather works in the display's own coordinates, (0, 0) at the
// top-left corner and (1, 1) at the bottom-right (y grows downwards, as in
// every texture and render target of the engine). Speeds are given in
// display heights per second, so a drop takes the same time to cross a small
// preview as a large desktop; sizes that the settings call screen-space
// (drop thickness, flake size, splash droplets, bolt width) are in points.
//
// Settings reach the block unchecked (any float a scene or a panel holds):
// every value is made finite and kept to a usable range before it steers a
// position, a loop or a division.

//@shared weather_numbers
#ifndef WEATHER_NUMBERS
#define WEATHER_NUMBERS
const float kWeatherPi = 3.14159265;
const float kWeatherTau = 6.28318531;

bool weatherIsFinite(float value)
{
    return !(isnan(value) || isinf(value));
}

float weatherFinite(float value, float fallback)
{
    return weatherIsFinite(value) ? value : fallback;
}

// A setting as the simulation may use it: `fallback` when it is not a
// number, else kept within [low, high].
float weatherSetting(float value, float low, float high, float fallback)
{
    return weatherIsFinite(value) ? clamp(value, low, high) : fallback;
}

vec3 weatherSettingColor(vec4 value, vec3 fallback)
{
    vec3 rgb = value.rgb;
    if (!weatherIsFinite(rgb.r) || !weatherIsFinite(rgb.g) || !weatherIsFinite(rgb.b))
        return fallback;
    return clamp(rgb, 0.0, 1.0);
}

// A texel that may hold anything (a half float overflows to infinity):
// finite and within [0, 1].
float weatherUnit(float value)
{
    return weatherIsFinite(value) ? clamp(value, 0.0, 1.0) : 0.0;
}
#endif

//@shared weather_random
// Integer hashing (PCG-style) so every particle, cell and strike has its own
// stable random numbers, independent of float precision.
#ifndef WEATHER_RANDOM
#define WEATHER_RANDOM
uint weatherHash(uint value)
{
    uint state = value * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

uint weatherHash(uint a, uint b)
{
    return weatherHash(a ^ weatherHash(b + 0x9e3779b9u));
}

// Uniform in [0, 1).
float weatherUnitFloat(uint hashed)
{
    return float(hashed >> 8u) * (1.0 / 16777216.0);
}

// The next number of a little random stream.
float weatherNextRandom(inout uint stream)
{
    stream = weatherHash(stream);
    return weatherUnitFloat(stream);
}

float weatherCellRandom(ivec2 cell, uint salt)
{
    return weatherUnitFloat(weatherHash(weatherHash(uint(cell.x) + salt) ^ (uint(cell.y) * 0x85ebca6bu)));
}

// Smooth value noise in one and two dimensions, in [0, 1].
float weatherNoise(float x, uint salt)
{
    float i = floor(x);
    float f = x - i;
    float u = f * f * (3.0 - 2.0 * f);
    float a = weatherUnitFloat(weatherHash(uint(int(i)) + salt));
    float b = weatherUnitFloat(weatherHash(uint(int(i) + 1) + salt));
    return mix(a, b, u);
}

float weatherNoise(vec2 p, uint salt)
{
    vec2 i = floor(p);
    vec2 f = p - i;
    vec2 u = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(i);
    float a = weatherCellRandom(c, salt);
    float b = weatherCellRandom(c + ivec2(1, 0), salt);
    float d = weatherCellRandom(c + ivec2(0, 1), salt);
    float e = weatherCellRandom(c + ivec2(1, 1), salt);
    return mix(mix(a, b, u.x), mix(d, e, u.x), u.y);
}

// Fractal noise: `octaves` layers, each twice as fine and half as strong,
// turned a little so the layers do not line up. About [0, 1].
float weatherFbm(vec2 p, int octaves, uint salt)
{
    const mat2 turn = mat2(0.8, -0.6, 0.6, 0.8);
    float sum = 0.0;
    float weight = 0.5;
    float total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * weatherNoise(p, salt + uint(octave) * 131u);
        total += weight;
        p = turn * p * 2.03 + vec2(17.1, 9.7);
        weight *= 0.5;
    }
    return sum / max(total, 1e-4);
}

float weatherFbm(float x, int octaves, uint salt)
{
    float sum = 0.0;
    float weight = 0.5;
    float total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * weatherNoise(x, salt + uint(octave) * 977u);
        total += weight;
        x = x * 2.07 + 3.3;
        weight *= 0.5;
    }
    return sum / max(total, 1e-4);
}
#endif

//@shared weather_scene
// The display, the wind and the frame step as every weather function reads
// them from the simulation block. Include simulation_uniforms first.
//@include weather_numbers
//@include weather_random
#ifndef WEATHER_SCENE
#define WEATHER_SCENE
// The display in points; a block without one falls back to a 16:9 desktop so
// the numbers stay finite.
vec2 weatherDisplayPoints()
{
    vec2 size = vec2(weatherFinite(uniforms.displaySize.x, 0.0), weatherFinite(uniforms.displaySize.y, 0.0));
    return (size.x >= 1.0 && size.y >= 1.0) ? size : vec2(1920.0, 1080.0);
}

// Width over height: a speed in display heights moves x by speed / aspect.
float weatherAspect()
{
    vec2 size = weatherDisplayPoints();
    return size.x / size.y;
}

// The time step the kernels integrate with: finite and never so long that a
// drop jumps across the screen after a stall.
float weatherStep()
{
    return weatherSetting(uniforms.dt, 0.0, 0.1, 0.0);
}

float weatherTime()
{
    return weatherFinite(uniforms.time, 0.0);
}

// Where the wind blows, on screen: 0 degrees to the right, 90 straight down,
// 270 straight up (the wind angle knob's own convention).
vec2 weatherWindDirection()
{
    float degrees = weatherFinite(uniforms.weatherSharedWindDirection, 80.0);
    float angle = mod(degrees, 360.0) * (kWeatherPi / 180.0);
    return vec2(cos(angle), sin(angle));
}

float weatherWindSpeed()
{
    return weatherSetting(uniforms.weatherSharedWindSpeed, 0.0, 6.0, 1.0);
}

float weatherTurbulence()
{
    return weatherSetting(uniforms.weatherSharedTurbulence, 0.0, 3.0, 0.0);
}

// A gust for one particle: smooth in time, different for every particle,
// zero when the air is calm. Display heights per second.
float weatherGust(float seed, float rate)
{
    float t = weatherTime() * rate + seed * 37.0;
    return (weatherFbm(t, 2, 911u) * 2.0 - 1.0) * weatherTurbulence();
}

// How fast the clouds drift, in display heights per second: along the wind,
// faster with the cloud speed and the wind, never quite still.
vec2 weatherCloudDrift()
{
    float speed = weatherSetting(uniforms.weatherFogSpeed, 0.0, 2.0, 0.1);
    return weatherWindDirection() * speed * (0.35 + 0.45 * weatherWindSpeed());
}

// The point at which a point of the display sits in the clouds' own space:
// display heights, moved back along the drift so the pattern travels with
// the wind.
vec2 weatherCloudSpace(vec2 uv)
{
    vec2 p = vec2(uv.x * weatherAspect(), uv.y);
    return p - weatherCloudDrift() * weatherTime();
}

// How much of the display the clouds cover, and where: the cloud body hangs
// from the top and reaches further down as the coverage grows.
float weatherCloudCoverage()
{
    return weatherSetting(uniforms.weatherFogCoverage, 0.0, 1.0, 0.18);
}

// The cloud density the drifting field relaxes to at `uv`, in [0, 1].
float weatherCloudTarget(vec2 uv)
{
    float coverage = weatherCloudCoverage();
    // Clouds are wider than they are tall.
    vec2 p = weatherCloudSpace(uv) * vec2(1.2, 2.6);
    float evolve = weatherTime() * weatherSetting(uniforms.weatherFogSpeed, 0.0, 2.0, 0.1) * 0.35;
    vec2 warp = vec2(weatherFbm(p + vec2(evolve, 3.1), 3, 41u), weatherFbm(p + vec2(7.3, -evolve), 3, 43u));
    float turbulence = 0.55 + 0.35 * weatherTurbulence();
    float body = weatherFbm(p + (warp - 0.5) * turbulence + vec2(0.0, evolve * 0.5), 5, 47u);
    // Clouds gather under the top of the display; full coverage fills it.
    float reach = 0.22 + 1.1 * coverage;
    // A ragged cloud base, not a ruled line.
    float y = uv.y + (weatherFbm(p.x * 0.9 + 11.0, 3, 53u) - 0.5) * 0.5 * reach;
    float aloft = 1.0 - smoothstep(0.0, reach, y);
    float threshold = mix(0.62, 0.22, coverage);
    float density = smoothstep(threshold, threshold + 0.28, body + 0.2 * aloft - 0.06);
    float hang = mix(1.0 - smoothstep(reach * 0.45, reach, y), 1.0, smoothstep(0.7, 1.0, coverage));
    // Thick cover leaves no clear sky between the clouds, only thinner mist.
    float mist = smoothstep(0.45, 1.0, coverage) * (0.25 + 0.2 * body);
    return clamp(max(density, mist) * hang, 0.0, 1.0);
}
#endif

//@shared weather_particles
// One rain drop or snow flake: 40 bytes, ten floats, the same record in both
// buffers (640 drops, 512 flakes at the most). A zero-filled record is a
// particle not yet born; the particle pass places it at once.
//
//   position  where it is, display coordinates (0..1, y down)
//   velocity  display widths and heights per second
//   age       seconds in its current state
//   seed      its own random number in [0, 1), new at every respawn
//   size      rain: streak length factor; snow: radius in points
//   state     0 unborn, 1 falling, 2 splashing (rain) or landed (snow)
//   depth     0 far .. 1 near: far particles are smaller, slower and fainter
//   surface   snow: height of the settled snow under the flake, in display
//             heights, written by the accumulation pass; rain: unused
#ifndef WEATHER_PARTICLES
#define WEATHER_PARTICLES
struct WeatherParticle {
    vec2 position;
    vec2 velocity;
    float age;
    float seed;
    float size;
    float state;
    float depth;
    float surface;
};

const float kParticleUnborn = 0.0;
const float kParticleFalling = 1.0;
const float kParticleSplashing = 2.0; // rain
const float kParticleLanded = 2.0;    // snow

bool particleIs(WeatherParticle particle, float state)
{
    return abs(particle.state - state) < 0.5;
}

// Settled snow is never taller than this share of the display.
const float kMaxSnowHeight = 0.35;
#endif

//@shared weather_splash
// A rain splash: droplets thrown up and sideways from the point of impact,
// falling back under their own gravity. The particle pass times a splash
// with weatherSplashLifetime; the rain draw traces the same droplets.
// Include simulation_uniforms first.
//@include weather_numbers
//@include weather_random
#ifndef WEATHER_SPLASH
#define WEATHER_SPLASH
const int kSplashDroplets = 6;

struct WeatherSplash {
    float launchSpeed;   // points per second
    float sideways;      // share of the launch speed thrown sideways
    float upwards;       // share thrown upwards
    float gravity;       // points per second squared
    float dropletRadius; // points
};

WeatherSplash weatherSplash()
{
    float size = weatherSetting(uniforms.weatherRainSplashSize, 0.1, 6.0, 1.7);
    WeatherSplash splash;
    splash.launchSpeed = 55.0 * weatherSetting(uniforms.weatherRainSplashSpeed, 0.1, 4.0, 1.2) * sqrt(size);
    splash.sideways = weatherSetting(uniforms.weatherRainSplashSpread, 0.05, 4.0, 0.8);
    splash.upwards = weatherSetting(uniforms.weatherRainSplashVerticalSpread, 0.05, 4.0, 1.2);
    splash.gravity = 1100.0 * weatherSetting(uniforms.weatherRainSplashGravity, 0.1, 4.0, 0.6);
    splash.dropletRadius = 0.6 * sqrt(size);
    return splash;
}

// Droplet `index` of the splash with `seed`: its launch velocity (x right,
// y up), points per second.
vec2 weatherSplashLaunch(WeatherSplash splash, int index, float seed)
{
    uint stream = weatherHash(uint(seed * 16777216.0) + uint(index) * 7919u);
    float across = (float(index) + 0.5) / float(kSplashDroplets) * 2.0 - 1.0;
    across += (weatherNextRandom(stream) - 0.5) * 0.3;
    float up = 0.55 + 0.45 * weatherNextRandom(stream);
    return vec2(across * splash.sideways, up * splash.upwards) * splash.launchSpeed
           * (0.75 + 0.25 * weatherNextRandom(stream));
}

// Seconds until the highest droplet is back on the ground.
float weatherSplashLifetime(WeatherSplash splash)
{
    return clamp(2.0 * splash.launchSpeed * splash.upwards / splash.gravity, 0.05, 1.2);
}
#endif

//@shared weather_lightning_state
// The lightning state: 32 bytes, eight floats, one record per display.
//   [0] countdown    seconds until the next strike
//   [1] flash        how bright the sky is lit now, 0..1
//   [2] boltX        where the bolt comes down, display x (0..1)
//   [3] seed         the bolt's shape
//   [4] age          seconds since the last strike
//   [5] strikes      strikes so far
//   [6] bolt         how bright the bolt channel glows now, 0..1
//   [7] started      1 once the first countdown has been drawn
#ifndef WEATHER_LIGHTNING_STATE
#define WEATHER_LIGHTNING_STATE
const int kLightningCountdown = 0;
const int kLightningFlash = 1;
const int kLightningBoltX = 2;
const int kLightningSeed = 3;
const int kLightningAge = 4;
const int kLightningStrikes = 5;
const int kLightningBolt = 6;
const int kLightningStarted = 7;

// The mean time between strikes: from about fourteen seconds at frequency 0
// to about one second at frequency 1. Each gap is drawn between 0.4 and 1.6
// times the mean (WeatherTheme::longestLightningGap says the same in C++).
float weatherLightningMeanGap(float frequency)
{
    return 14.0 * pow(0.08, clamp(frequency, 0.0, 1.0));
}
#endif
