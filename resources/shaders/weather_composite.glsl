// weather_composite.glsl - the full-screen weather picture under the rain and
// the snow: the dimmed air, the sun, the drifting clouds with their specks,
// the lightning (the lit sky and the bolt), the veil of falling snow and the
// snow settled along the bottom.
//
// Whether the sun and the snow are drawn is fixed per fragment function (the
// sections at the end; the engine draws with the one its settings name, and
// the block's sun and snow switches are not read here): the software
// rasteriser works out both sides of every `if` for every pixel, so one
// function for every case drew the sun's disc, its light through the clouds
// and the settled snow's noise under every pixel while both were off.
//
// Each weather_render_composite function receives the simulation block at bytes 0, the
// drawable's size in pixels at bytes 1, the tint at bytes 2, the snow veil at
// texture 0, the settled snow at texture 1, the clouds at texture 2 and the
// lightning state at buffer 3. It builds the picture back to front as
// premultiplied colour and writes it straight (not premultiplied): the
// pipeline blends with source alpha over the cleared drawable, so what is
// not weather stays transparent and the desktop shows through.

//@vertex weather_vertex
// One triangle from the vertex index alone: (-1, -1), (3, -1), (-1, 3) cover
// the whole clip square.
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}

//@shared weather_composite_draw
// Defined by each fragment function before it includes this section:
//   WEATHER_SUN   true where the sun is drawn
//   WEATHER_SNOW  true where the snow veil and the settled snow are drawn
//@include simulation_uniforms
//@include weather_scene
//@include weather_lightning_state
layout(std140, binding = HL_BUFFER(1)) uniform WeatherDrawableSize {
    vec2 drawableSize; // pixels
};
layout(std140, binding = HL_BUFFER(2)) uniform WeatherTint {
    vec4 tintColor; // rgb; the fourth lane is padding
};
layout(binding = HL_TEXTURE(0)) uniform sampler2D snowVeil;
layout(binding = HL_TEXTURE(1)) uniform sampler2D settledSnow;
layout(binding = HL_TEXTURE(2)) uniform sampler2D clouds;
layout(std430, binding = HL_BUFFER(3)) readonly buffer LightningState {
    float lightning[8];
};
layout(location = 0) out vec4 fragColor;

// ---- Compositing ----

vec4 scene = vec4(0.0); // premultiplied; each layer goes in front

void over(vec3 colour, float alpha)
{
    alpha = clamp(alpha, 0.0, 1.0);
    scene = vec4(clamp(colour, 0.0, 1.0) * alpha, alpha) + scene * (1.0 - alpha);
}

// Light that adds to what is behind it: on a dark desktop it is exactly
// added; on a bright one it covers a little of it.
void glow(vec3 light)
{
    light = max(light, vec3(0.0));
    float alpha = clamp(max(light.r, max(light.g, light.b)), 0.0, 1.0);
    if (alpha > 1e-4)
        over(light / alpha, alpha);
}

// ---- What the frame sees ----

struct Frame {
    vec2 uv;        // display coordinates (0..1, y down)
    vec2 p;         // display heights, x stretched by the aspect
    float pixel;    // one pixel in display heights
    float points;   // points per display height
    float aspect;
};

Frame frame;

// How much cloud lies in front of the sun at this point (0 without clouds).
float cloudCover = 0.0;

float lightningValue(int index)
{
    return weatherSetting(lightning[index], 0.0, 1.0, 0.0);
}

float flashIntensity()
{
    return weatherSetting(uniforms.weatherLightningFlashIntensity, 0.0, 3.0, 0.8);
}

// The sky's light from the current strike, 0 when none.
float skyFlash()
{
    return lightningValue(kLightningFlash) * flashIntensity();
}

// ---- Sun ----

bool sunOn()
{
    return WEATHER_SUN;
}

vec2 sunPoint()
{
    vec2 at = vec2(weatherSetting(uniforms.weatherSunPosition.x, -0.5, 1.5, 0.88),
                   weatherSetting(uniforms.weatherSunPosition.y, -0.5, 1.5, 0.12));
    return vec2(at.x * frame.aspect, at.y);
}

float sunRadius()
{
    return weatherSetting(uniforms.weatherSunRadius, 0.02, 1.5, 0.28);
}

// The sun's colour, pulled towards gold by the warmth.
vec3 sunColour()
{
    vec3 base = weatherSettingColor(uniforms.weatherSunColor, vec3(1.0, 0.93, 0.8));
    vec3 golden = base * vec3(1.0, 0.72, 0.4) + vec3(0.1, 0.04, 0.0);
    return mix(base, golden, weatherSetting(uniforms.weatherSunWarmth, 0.0, 1.5, 0.62) * 0.8);
}

// How much of the sun's glow reaches the point: 1 at the centre.
float sunReach()
{
    float d = length(frame.p - sunPoint());
    float softness = weatherSetting(uniforms.weatherSunSoftness, 0.02, 2.0, 0.82);
    return exp(-pow(d / sunRadius(), 2.0) * 2.2 / (0.15 + 0.85 * softness));
}

// The sun's halo and the warm scatter round it, behind the clouds.
void drawSun()
{
    vec2 offset = frame.p - sunPoint();
    float d = length(offset);
    float radius = sunRadius();
    float softness = weatherSetting(uniforms.weatherSunSoftness, 0.02, 2.0, 0.82);
    float brightness = weatherSetting(uniforms.weatherSunBrightness, 0.0, 4.0, 1.0);
    vec3 colour = sunColour();

    // The disc itself is drawn after the clouds (drawSunThroughClouds).
    float core = radius * 0.2;
    // Faint slow rays in the halo.
    float angle = atan(offset.y, offset.x);
    float time = weatherTime();
    float rays = 0.5 + 0.5 * sin(angle * 7.0 + time * 0.03) * sin(angle * 11.0 - time * 0.05);
    float halo = sunReach() * (0.85 + 0.3 * rays * smoothstep(core, radius, d));
    // The wide scatter that warms the sky around it.
    float scatter = exp(-d / (radius * (1.5 + 2.0 * softness)));

    glow(colour * (halo * brightness * 0.5 + scatter * brightness * 0.16));
}

// The sun's disc as it shines through the clouds in front of it: dimmed by
// thick cloud, hardly by thin.
float sunDisc()
{
    float d = length(frame.p - sunPoint());
    float core = sunRadius() * 0.2;
    float softness = weatherSetting(uniforms.weatherSunSoftness, 0.02, 2.0, 0.82);
    float edge = frame.pixel * 1.5 + core * 0.3 * softness;
    return 1.0 - smoothstep(core - edge, core + edge, d);
}

void drawSunThroughClouds()
{
    float intensity = weatherSetting(uniforms.weatherSunIntensity, 0.0, 4.0, 0.75);
    float through = exp(-cloudCover * 2.2);
    // The disc is hot, nearly white at its centre.
    float d = length(frame.p - sunPoint()) / (sunRadius() * 0.2);
    vec3 colour = mix(sunColour(), vec3(1.0, 0.98, 0.94), 0.5 * (1.0 - clamp(d, 0.0, 1.0)));
    glow(colour * sunDisc() * intensity * 1.6 * through);
}

// ---- Clouds ----

bool cloudsOn()
{
    return uniforms.weatherFogEnabled != 0u;
}

vec3 cloudColour()
{
    return weatherSettingColor(uniforms.weatherFogColor, vec3(0.7, 0.8, 0.92));
}

void drawClouds()
{
    float field = weatherUnit(texture(clouds, frame.uv).r);
    float fieldAbove = weatherUnit(texture(clouds, frame.uv - vec2(0.0, 0.035)).r);
    float brightness = weatherSetting(uniforms.weatherFogBrightness, 0.0, 4.0, 0.9);
    float glowAmount = weatherSetting(uniforms.weatherFogGlow, 0.0, 4.0, 0.1);
    vec3 colour = cloudColour();

    // The field is coarse: finer billows ride on it, moving with it, wider
    // than they are tall like the cloud body itself.
    vec2 cloudSpace = weatherCloudSpace(frame.uv);
    float detail = weatherFbm(cloudSpace * vec2(4.5, 9.0), 4, 71u);
    float density = smoothstep(0.0, 0.9, clamp(field * (0.6 + 0.8 * detail) - 0.04, 0.0, 1.0));
    float rim = clamp(density * (1.0 - density) * 4.0, 0.0, 1.0);
    cloudCover = density;

    // Lit from above: cloud tops and thin cloud are bright, the undersides
    // of thick cloud darker.
    float top = clamp(0.55 + 1.4 * (field - fieldAbove), 0.0, 1.0);
    float shade = mix(0.74, 1.06, top) * mix(1.0, 0.84, smoothstep(0.55, 1.0, density));
    // Billows inside the cloud body catch more or less of the light.
    float billow = weatherFbm(cloudSpace * vec2(3.2, 6.4) + 4.0, 4, 73u);
    shade *= 0.72 + 0.5 * billow;
    vec3 lit = colour * brightness * shade;
    lit += colour * glowAmount * (0.45 * rim + 0.15);
    if (sunOn()) {
        // The sun lights the cloud round it and shines through thin cloud,
        // brightest at the edges: silver linings.
        // Cloud scatters the light further than clear air does.
        float d = length(frame.p - sunPoint()) / (sunRadius() * 1.6);
        float reach = exp(-d * d * 1.6);
        float sunBrightness = weatherSetting(uniforms.weatherSunBrightness, 0.0, 4.0, 1.0);
        lit += sunColour() * sunBrightness * reach * (0.5 + 0.8 * rim + 0.3 * (1.0 - density));
    }
    float flash = skyFlash();
    if (flash > 0.0) {
        float boltX = lightningValue(kLightningBoltX) * frame.aspect;
        float near = exp(-abs(frame.p.x - boltX) * 3.5) * (1.0 - 0.5 * frame.uv.y);
        lit += vec3(0.7, 0.76, 1.0) * flash * (0.18 + 0.75 * near) * (0.6 + 0.4 * top);
    }
    // Thin cloud is veil-like, thick cloud nearly hides what is behind it.
    float opacity = clamp(0.55 + 0.35 * brightness, 0.2, 0.95);
    over(lit, (1.0 - exp(-2.6 * density)) / (1.0 - exp(-2.6)) * opacity);

    // A soft glow spills past the cloud edges.
    glow(colour * glowAmount * 0.18 * smoothstep(0.0, 0.5, field) * (1.0 - density));

    // Specks of mist inside the clouds, drifting a little faster than the body.
    float specksCoverage = weatherSetting(uniforms.weatherFogParticleCoverage, 0.0, 1.0, 0.35);
    float specksVisibility = weatherSetting(uniforms.weatherFogParticleVisibility, 0.0, 4.0, 0.3);
    if (specksCoverage > 0.0 && specksVisibility > 0.0) {
        vec2 speckSpace = (cloudSpace * 1.3 + vec2(0.0, weatherTime() * 0.004)) * (frame.points / 5.0);
        ivec2 cell = ivec2(floor(speckSpace));
        float chance = weatherCellRandom(cell, 5u);
        vec2 centre = vec2(weatherCellRandom(cell, 6u), weatherCellRandom(cell, 7u)) * 0.6 + 0.2;
        vec2 f = fract(speckSpace) - centre;
        // Wider coverage lets specks into thinner cloud.
        float within = smoothstep(0.42 - 0.4 * specksCoverage, 0.85 - 0.45 * specksCoverage, field);
        float present = step(chance, 0.12 + 0.3 * specksCoverage);
        float twinkle = 0.55 + 0.45 * sin(weatherTime() * (1.5 + 3.0 * chance) + chance * 40.0);
        float speck = exp(-dot(f, f) * 30.0) * present * within * twinkle * specksVisibility;
        glow(colour * (brightness * 0.5 + 0.4) * speck * 0.7);
    }
}

// ---- Distant rain ----

// Rain too far away to be drops of its own: faint streaks in slanted lanes,
// falling along the same wind as the near rain, as dense as the rain rate.
void drawDistantRain()
{
    float fall = 0.55 + weatherSetting(uniforms.weatherRainFallSpeed, 0.0, 20.0, 5.0) * 0.22 * 0.75;
    fall = max(fall + weatherWindDirection().y * weatherWindSpeed() * 0.2, 0.3);
    float across = weatherWindDirection().x * weatherWindSpeed() * 0.5 * 0.8;
    vec2 velocity = vec2(across, fall);
    vec2 down = normalize(velocity);
    vec2 side = vec2(down.y, -down.x);
    float rate = clamp((weatherSetting(uniforms.weatherRainRate, 0.0, 10.0, 1.6) - 0.5) / 3.5, 0.0, 1.0);
    float dropLength = weatherSetting(uniforms.weatherRainDropLength, 0.1, 8.0, 1.2);
    float strength = 0.0;
    for (int layer = 0; layer < 2; ++layer) {
        float lane = (9.0 + 6.0 * float(layer)) / frame.points;
        vec2 q = vec2(dot(frame.p, side), dot(frame.p, down));
        float column = floor(q.x / lane);
        uint salt = weatherHash(uint(int(column)) + uint(layer) * 7919u);
        float r = weatherUnitFloat(salt);
        float speed = length(velocity) * (0.5 + 0.25 * r) * (1.0 - 0.2 * float(layer));
        float streak = dropLength * 0.026 * (0.7 + 0.5 * r) * (1.0 - 0.3 * float(layer));
        float period = streak * (2.5 + 7.0 * (1.0 - rate) + 3.0 * r);
        float phase = (q.y - weatherTime() * speed) / period + r * 17.0;
        float cell = floor(phase);
        float present = step(weatherUnitFloat(weatherHash(salt + uint(int(cell)))), 0.25 + 0.55 * rate);
        float along = fract(phase) * period / streak; // 0 at the tail, 1 at the head
        float body = along <= 1.0 ? pow(along, 1.5) : 0.0;
        float offset = (0.25 + 0.5 * weatherUnitFloat(weatherHash(salt))) * lane;
        float distancePixels = abs(q.x - column * lane - offset) / frame.pixel;
        float line = clamp(0.9 - distancePixels, 0.0, 1.0);
        strength += line * body * present * (0.16 - 0.06 * float(layer));
    }
    glow(vec3(0.7, 0.8, 0.95) * strength * weatherSetting(uniforms.lineBrightness, 0.0, 4.0, 1.35) / 1.35);
}

// ---- Lightning ----

// A zig-zag: random values joined by straight lines, three octaves.
float jag(float x, uint salt)
{
    float sum = 0.0;
    float amplitude = 1.0;
    for (int octave = 0; octave < 3; ++octave) {
        float i = floor(x);
        float a = weatherUnitFloat(weatherHash(uint(int(i)) + salt)) - 0.5;
        float b = weatherUnitFloat(weatherHash(uint(int(i) + 1) + salt)) - 0.5;
        sum += mix(a, b, x - i) * amplitude;
        x = x * 2.7 + 1.3;
        amplitude *= 0.42;
        salt = weatherHash(salt);
    }
    return sum;
}

struct Bolt {
    float x;      // where it leaves the cloud, display heights from the left
    float top;    // display heights
    float length; // display heights
    uint salt;
    float width;  // half the core, display heights
};

// The trunk's x at height y.
float trunkX(Bolt bolt, float y)
{
    float t = clamp((y - bolt.top) / bolt.length, 0.0, 1.0);
    float wander = 0.05 + 0.07 * t;
    return bolt.x + jag(y * 9.0, bolt.salt) * wander * 2.0 + jag(y * 45.0, bolt.salt + 7u) * 0.012;
}

struct Branch {
    float start;  // display heights
    float reach;  // display heights, downwards
    float slope;  // sideways per downwards
    float startX;
    uint salt;
};

float branchX(Branch branch, float y)
{
    float s = clamp((y - branch.start) / branch.reach, 0.0, 1.0);
    return branch.startX + branch.slope * (y - branch.start) + jag(y * 24.0, branch.salt) * 0.045 * s;
}

// Distance from p to the segment a-b, and where along it the nearest point is.
vec2 toSegment(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-12), 0.0, 1.0);
    return vec2(length(p - a - ab * t), t);
}

// The bolt is traced as a polyline running downwards, so only the segments
// within `window` of the point's height can be nearer than `window`.
const int kTrunkSegments = 40;
const int kBranchSegments = 14;
const float kWindow = 0.08;

// Distance to the trunk and how far down it the nearest point lies (0..1).
vec2 trunkDistance(Bolt bolt, vec2 p)
{
    float spacing = bolt.length / float(kTrunkSegments);
    int first = clamp(int(floor((p.y - kWindow - bolt.top) / spacing)), 0, kTrunkSegments - 1);
    int last = clamp(int(ceil((p.y + kWindow - bolt.top) / spacing)), 0, kTrunkSegments - 1);
    vec2 nearest = vec2(kWindow, 1.0);
    float y0 = bolt.top + float(first) * spacing;
    vec2 a = vec2(trunkX(bolt, y0), y0);
    for (int i = first; i <= last; ++i) {
        float y1 = bolt.top + float(i + 1) * spacing;
        vec2 b = vec2(trunkX(bolt, y1), y1);
        vec2 d = toSegment(p, a, b);
        if (d.x < nearest.x)
            nearest = vec2(d.x, (float(i) + d.y) / float(kTrunkSegments));
        a = b;
    }
    return nearest;
}

vec2 branchDistance(Branch branch, vec2 p)
{
    float spacing = branch.reach / float(kBranchSegments);
    int first = clamp(int(floor((p.y - kWindow - branch.start) / spacing)), 0, kBranchSegments - 1);
    int last = clamp(int(ceil((p.y + kWindow - branch.start) / spacing)), 0, kBranchSegments - 1);
    vec2 nearest = vec2(kWindow, 1.0);
    float y0 = branch.start + float(first) * spacing;
    vec2 a = vec2(branchX(branch, y0), y0);
    for (int i = first; i <= last; ++i) {
        float y1 = branch.start + float(i + 1) * spacing;
        vec2 b = vec2(branchX(branch, y1), y1);
        vec2 d = toSegment(p, a, b);
        if (d.x < nearest.x)
            nearest = vec2(d.x, (float(i) + d.y) / float(kBranchSegments));
        a = b;
    }
    return nearest;
}

// Adds one stroke of the bolt: a white core and a violet glow that fades
// out before the tracing window ends.
void stroke(inout vec2 light, float d, float halfWidth, float fade)
{
    float core = 1.0 - smoothstep(halfWidth * 0.5, halfWidth + frame.pixel, d);
    float halo = exp(-d / (halfWidth * 6.0 + 0.003)) * (1.0 - smoothstep(kWindow * 0.5, kWindow, d));
    light += vec2(core, halo * 0.6) * fade;
}

void drawLightning()
{
    float flash = skyFlash();
    if (flash > 0.0)
        glow(vec3(0.6, 0.66, 0.9) * flash * (0.06 + 0.16 * (1.0 - frame.uv.y)));

    float boltGlow = lightningValue(kLightningBolt) * flashIntensity();
    if (boltGlow < 0.002)
        return;
    Bolt bolt;
    bolt.x = lightningValue(kLightningBoltX) * frame.aspect;
    bolt.top = 0.02;
    bolt.salt = weatherHash(uint(lightningValue(kLightningSeed) * 16777216.0));
    bolt.length = weatherSetting(uniforms.weatherLightningBoltLength, 0.05, 1.2, 0.55)
                  * (0.85 + 0.15 * weatherUnitFloat(bolt.salt));
    float thickness = weatherSetting(uniforms.weatherLightningThickness, 0.2, 6.0, 1.8);
    bolt.width = thickness * 1.1 / frame.points + frame.pixel * 0.5;
    vec2 p = frame.p;
    if (p.y < bolt.top - kWindow || p.y > bolt.top + bolt.length + kWindow)
        return;

    vec2 light = vec2(0.0); // core, glow
    vec2 trunk = trunkDistance(bolt, p);
    float t = trunk.y;
    stroke(light, trunk.x, bolt.width * mix(1.0, 0.4, t), smoothstep(0.0, 0.04, t) * (1.0 - smoothstep(0.85, 1.0, t)));

    // Side branches fork off the trunk and run down and away from it.
    float complexity = weatherSetting(uniforms.weatherLightningBranchComplexity, 0.0, 1.0, 0.5);
    int branches = int(round(complexity * 7.0));
    for (int k = 0; k < branches; ++k) {
        uint stream = weatherHash(bolt.salt + uint(k) * 4099u);
        Branch branch;
        branch.start = bolt.top + bolt.length * (0.1 + 0.65 * weatherNextRandom(stream));
        float side = weatherNextRandom(stream) < 0.5 ? -1.0 : 1.0;
        branch.slope = side * (0.3 + 0.7 * weatherNextRandom(stream));
        branch.reach = bolt.length * (0.12 + 0.3 * weatherNextRandom(stream)) * (0.5 + 0.5 * complexity);
        branch.salt = weatherHash(stream);
        if (p.y < branch.start - kWindow || p.y > branch.start + branch.reach + kWindow)
            continue;
        branch.startX = trunkX(bolt, branch.start);
        vec2 d = branchDistance(branch, p);
        stroke(light, d.x, bolt.width * 0.55 * (1.0 - 0.65 * d.y), (1.0 - d.y) * 0.85);
    }
    glow((vec3(1.0) * min(light.x, 1.0) + vec3(0.55, 0.62, 1.0) * min(light.y, 1.5)) * boltGlow);
}

// ---- Snow ----

bool snowOn()
{
    return WEATHER_SNOW;
}

float snowBrightness()
{
    return weatherSetting(uniforms.weatherSnowBrightness, 0.0, 4.0, 1.0);
}

void drawSnowVeil()
{
    float veil = weatherUnit(texture(snowVeil, frame.uv).r);
    glow(vec3(0.85, 0.9, 1.0) * veil * 0.035 * snowBrightness());
}

void drawSettledSnow()
{
    // The snow's surface is the half-full line of the settled snow picture,
    // roughened so it does not follow the cells.
    float rough = (weatherFbm(vec2(frame.p.x * 20.0, 0.5), 3, 97u) - 0.5) * 0.012;
    vec2 at = frame.uv + vec2(0.0, rough);
    float here = weatherUnit(texture(settledSnow, at).r);
    float snow = smoothstep(0.4, 0.6, here);
    if (snow <= 0.0)
        return;
    // Deeper snow, further below the surface, is in blue shadow.
    vec2 texel = 1.0 / vec2(textureSize(settledSnow, 0));
    float depth = smoothstep(0.3, 1.0, weatherUnit(texture(settledSnow, at - vec2(0.0, 1.3 * texel.y)).r));
    vec3 colour = mix(vec3(0.98, 0.99, 1.0), vec3(0.74, 0.81, 0.93), depth * 0.65);
    colour *= 0.93 + 0.1 * weatherFbm(frame.p * 30.0, 3, 101u);
    if (sunOn())
        colour = mix(colour, colour * sunColour() * 1.1, 0.3);
    colour = colour * snowBrightness() + vec3(0.8, 0.85, 1.0) * skyFlash() * 0.3;

    // Glints that come and go near the surface.
    vec2 glintSpace = frame.p * (frame.points / 3.0);
    ivec2 cell = ivec2(floor(glintSpace));
    float chance = weatherCellRandom(cell, 211u);
    float glint = step(chance, 0.04) * (1.0 - depth)
                  * pow(max(sin(weatherTime() * (0.8 + 2.0 * chance) + chance * 60.0), 0.0), 8.0)
                  * exp(-dot(fract(glintSpace) - 0.5, fract(glintSpace) - 0.5) * 18.0);
    over(colour, snow * 0.97);
    glow(vec3(1.0) * glint * snowBrightness());
}

void main()
{
    vec2 size = max(drawableSize, vec2(1.0));
    frame.uv = gl_FragCoord.xy / size;
    frame.aspect = weatherAspect();
    frame.p = vec2(frame.uv.x * frame.aspect, frame.uv.y);
    frame.pixel = 1.0 / size.y;
    frame.points = weatherDisplayPoints().y;

    // The air: the desktop dimmed towards a deep storm blue, lighter aloft.
    float dim = weatherSetting(uniforms.weatherAmbientDimness, 0.0, 1.0, 0.25);
    vec3 air = mix(vec3(0.05, 0.066, 0.092), vec3(0.012, 0.016, 0.026), frame.uv.y);
    over(air, dim);

    if (sunOn())
        drawSun();
    if (uniforms.weatherRainEnabled != 0u)
        drawDistantRain();
    if (cloudsOn())
        drawClouds();
    if (sunOn())
        drawSunThroughClouds();
    drawLightning();
    if (snowOn()) {
        drawSnowVeil();
        drawSettledSnow();
    }

    vec3 tint = weatherSettingColor(tintColor, vec3(1.0));
    float strength = weatherSetting(uniforms.masterIntensity, 0.0, 1.0, 1.0);
    vec3 colour = scene.a > 1e-4 ? scene.rgb / scene.a : vec3(0.0);
    fragColor = vec4(clamp(colour * tint, 0.0, 1.0), clamp(scene.a * strength, 0.0, 1.0));
}

// The fragment functions: neither the sun nor the snow, the sun, the snow,
// both.
//@fragment weather_render_composite
#define WEATHER_SUN false
#define WEATHER_SNOW false
//@include weather_composite_draw

//@fragment weather_render_composite_sun
#define WEATHER_SUN true
#define WEATHER_SNOW false
//@include weather_composite_draw

//@fragment weather_render_composite_snow
#define WEATHER_SUN false
#define WEATHER_SNOW true
//@include weather_composite_draw

//@fragment weather_render_composite_sun_snow
#define WEATHER_SUN true
#define WEATHER_SNOW true
//@include weather_composite_draw
