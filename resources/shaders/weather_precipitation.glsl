// weather_precipitation.glsl - the rain and the snow, drawn over the weather
// composite as one quad (six vertices) per particle.
//
// The vertex functions receive the particle buffer at buffer 0, the
// simulation block at bytes 1 and the drawable's size in pixels at bytes 2;
// the fragment functions the block at bytes 0. A particle that is not in use
// (not born, past the buffer, or a splash that is over) makes an empty quad.
//
// Rain is drawn with additive colour (the rain pipeline keeps the colour
// behind it whole), so crossing streaks and splashes add up to brighter
// light; snow is drawn over what is behind it.

//@shared weather_quad
// The corner of a particle's quad for this vertex: (0, 0), (1, 0), (0, 1),
// (1, 0), (1, 1), (0, 1) - two triangles.
#ifndef WEATHER_QUAD
#define WEATHER_QUAD
vec2 quadCorner(int vertex)
{
    int i = vertex % 6;
    return vec2((i == 1 || i == 3 || i == 4) ? 1.0 : 0.0, (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
}

// A pixel position (y down from the top) as a clip position (y up).
vec4 clipPosition(vec2 pixel, vec2 drawable)
{
    vec2 ndc = pixel / drawable * 2.0 - 1.0;
    return vec4(ndc.x, -ndc.y, 0.0, 1.0);
}

// Outside the clip volume: the triangle is dropped.
const vec4 kNowhere = vec4(2.0, 2.0, 2.0, 1.0);

// How bright the particles are drawn: the theme's line brightness, 1 at its
// default of 1.35.
float particleBrightness()
{
    return weatherSetting(uniforms.lineBrightness, 0.0, 4.0, 1.35) / 1.35;
}
#endif

//@vertex weather_rain_vertex
#define SIMULATION_UNIFORMS_INDEX 1
//@include simulation_uniforms
//@include weather_scene
//@include weather_particles
//@include weather_splash
//@include weather_quad
layout(std430, binding = HL_BUFFER(0)) readonly buffer RainDrops {
    WeatherParticle drops[];
};
layout(std140, binding = HL_BUFFER(2)) uniform RainDrawableSize {
    vec2 drawableSize; // pixels
};
layout(location = 0) out vec2 local;        // falling: along (0 tail .. 1 head), across in pixels; splash: points from the impact, y up
layout(location = 1) flat out vec4 drop;    // falling: half width in pixels, depth, 0, 0; splash: age, seed, points per pixel, 1 + depth

void main()
{
    gl_Position = kNowhere;
    local = vec2(0.0);
    drop = vec4(0.0);
    uint index = uint(gl_InstanceID);
    if (index >= uint(drops.length()))
        return;
    WeatherParticle particle = drops[index];
    vec2 drawable = max(drawableSize, vec2(1.0));
    vec2 display = weatherDisplayPoints();
    float pixelsPerPoint = drawable.y / display.y;
    vec2 corner = quadCorner(gl_VertexID);
    vec2 head = vec2(weatherFinite(particle.position.x, -10.0), weatherFinite(particle.position.y, -10.0)) * drawable;

    if (particleIs(particle, kParticleSplashing)) {
        WeatherSplash splash = weatherSplash();
        float life = weatherSplashLifetime(splash);
        float age = weatherSetting(particle.age, 0.0, 10.0, 10.0);
        if (age > life)
            return;
        // A box round every droplet's path: as wide as the sideways throw,
        // as tall as the highest droplet climbs.
        float sideThrow = 1.2 * splash.launchSpeed * splash.sideways * life;
        float ring = 5.0 + 40.0 * splash.sideways * life;
        float width = max(sideThrow, ring) + splash.dropletRadius * 4.0 + 2.0;
        float rise = pow(splash.launchSpeed * splash.upwards * 1.15, 2.0) / (2.0 * splash.gravity)
                     + splash.dropletRadius * 4.0 + 3.0;
        // Far splashes are smaller: the fragment traces the splash at full
        // size in a quad scaled down with the distance.
        float depth = weatherSetting(particle.depth, 0.0, 1.0, 1.0);
        float scale = mix(0.45, 1.0, depth);
        vec2 fromImpact = vec2(mix(-width, width, corner.x), mix(rise, -4.0, corner.y)); // points, y up
        local = fromImpact;
        drop = vec4(age, particle.seed, 1.0 / (pixelsPerPoint * scale), 1.0 + depth);
        gl_Position = clipPosition(head + vec2(fromImpact.x, -fromImpact.y) * pixelsPerPoint * scale, drawable);
        return;
    }
    if (!particleIs(particle, kParticleFalling))
        return;

    // A streak behind the drop as long as its motion blur: longer for longer
    // set drops and faster falls.
    vec2 velocity = vec2(weatherFinite(particle.velocity.x, 0.0), weatherFinite(particle.velocity.y, 1.0)) * drawable;
    float speed = length(velocity);
    vec2 along = speed > 1e-3 ? velocity / speed : vec2(0.0, 1.0);
    vec2 across = vec2(-along.y, along.x);
    float heightsPerSecond = speed / drawable.y;
    float dropLength = weatherSetting(uniforms.weatherRainDropLength, 0.1, 8.0, 1.2);
    float streak = dropLength * 0.03 * sqrt(max(heightsPerSecond, 0.05) / 1.65) * weatherSetting(particle.size, 0.2, 2.0, 1.0)
                   * drawable.y;
    float depth = weatherSetting(particle.depth, 0.0, 1.0, 0.5);
    float halfWidth = 0.5 * weatherSetting(uniforms.weatherRainDropThickness, 0.1, 6.0, 1.0) * pixelsPerPoint
                      * mix(0.6, 1.15, depth);
    float margin = halfWidth + 1.0;
    vec2 tail = head - along * streak;
    vec2 at = mix(tail - along * margin, head + along * margin, corner.y) + across * mix(-margin, margin, corner.x);
    local = vec2(mix(-margin / max(streak, 1.0), 1.0 + margin / max(streak, 1.0), corner.y), mix(-margin, margin, corner.x));
    drop = vec4(halfWidth, depth, 0.0, 0.0);
    gl_Position = clipPosition(at, drawable);
}

//@fragment weather_rain_fragment
//@include simulation_uniforms
//@include weather_scene
//@include weather_splash
//@include weather_quad
layout(location = 0) in vec2 local;
layout(location = 1) flat in vec4 drop;
layout(location = 0) out vec4 fragColor;

const vec3 kRainColour = vec3(0.7, 0.8, 0.95);

// A splash: each droplet flies on its own arc; a ring spreads at its foot.
float splashLight(vec2 fromImpact, float age, float seed, float pointsPerPixel)
{
    WeatherSplash splash = weatherSplash();
    float life = weatherSplashLifetime(splash);
    float t = age / life;
    float light = 0.0;
    for (int i = 0; i < kSplashDroplets; ++i) {
        vec2 launch = weatherSplashLaunch(splash, i, seed);
        vec2 at = launch * age + vec2(0.0, -0.5 * splash.gravity * age * age);
        if (at.y < -splash.dropletRadius)
            continue; // back on the ground
        // Each droplet is drawn with the short trail of its motion, so the
        // splash reads as a crown of arcs.
        float earlier = max(age - 0.03, 0.0);
        vec2 from = launch * earlier + vec2(0.0, -0.5 * splash.gravity * earlier * earlier);
        vec2 path = at - from;
        float along = clamp(dot(fromImpact - from, path) / max(dot(path, path), 1e-6), 0.0, 1.0);
        float d = length(fromImpact - from - path * along);
        float radius = splash.dropletRadius * (1.0 - 0.5 * t) + pointsPerPixel * 0.5;
        light += (1.0 - smoothstep(radius * 0.4, radius + pointsPerPixel, d)) * (0.35 + 0.65 * along) * (1.0 - t);
    }
    // The ring: a flat ellipse opening on the ground, fading fast.
    float ring = 3.0 + 40.0 * splash.sideways * age;
    vec2 q = vec2(fromImpact.x / ring, fromImpact.y / (ring * 0.18));
    float edge = abs(length(q) - 1.0) * ring;
    light += (1.0 - smoothstep(0.0, 1.0 + pointsPerPixel, edge)) * 0.2 * (1.0 - smoothstep(0.0, 0.6, t));
    return light;
}

void main()
{
    float strength = weatherSetting(uniforms.masterIntensity, 0.0, 1.0, 1.0) * particleBrightness();
    float alpha;
    if (drop.w > 0.5) {
        float depth = drop.w - 1.0;
        alpha = splashLight(local, drop.x, drop.y, drop.z) * mix(0.2, 0.45, depth);
    } else {
        float halfWidth = drop.x;
        float depth = drop.y;
        // Across: a soft-edged line of the set thickness, never thinner than
        // a faint pixel. Along: brightest at the drop, fading up the streak.
        float across = clamp(halfWidth + 0.5 - abs(local.y), 0.0, 1.0) * min(1.0, halfWidth * 2.0 + 0.35);
        float t = clamp(local.x, 0.0, 1.0);
        float alongFade = pow(t, 1.6) * (1.0 - smoothstep(1.0, 1.08, local.x)) * step(0.0, local.x);
        alpha = across * alongFade * mix(0.2, 0.5, depth);
    }
    alpha = clamp(alpha * strength, 0.0, 1.0);
    if (alpha <= 0.001)
        discard;
    fragColor = vec4(kRainColour, alpha);
}

//@vertex weather_snow_vertex
#define SIMULATION_UNIFORMS_INDEX 1
//@include simulation_uniforms
//@include weather_scene
//@include weather_particles
//@include weather_quad
layout(std430, binding = HL_BUFFER(0)) readonly buffer SnowFlakes {
    WeatherParticle flakes[];
};
layout(std140, binding = HL_BUFFER(2)) uniform SnowDrawableSize {
    vec2 drawableSize; // pixels
};
layout(location = 0) out vec2 local;        // in flake radii from the centre
layout(location = 1) flat out vec4 flake;   // radius in pixels, depth, turn, 0

// The quad reaches this many radii out, for the glow round the flake.
const float kReach = 2.4;

void main()
{
    gl_Position = kNowhere;
    local = vec2(0.0);
    flake = vec4(0.0);
    uint index = uint(gl_InstanceID);
    if (index >= uint(flakes.length()))
        return;
    WeatherParticle particle = flakes[index];
    if (!particleIs(particle, kParticleFalling) && !particleIs(particle, kParticleLanded))
        return;
    vec2 drawable = max(drawableSize, vec2(1.0));
    float pixelsPerPoint = drawable.y / weatherDisplayPoints().y;
    float radius = max(weatherSetting(particle.size, 0.0, 20.0, 0.0) * pixelsPerPoint, 0.6);
    vec2 centre = vec2(weatherFinite(particle.position.x, -10.0), weatherFinite(particle.position.y, -10.0)) * drawable;
    vec2 corner = quadCorner(gl_VertexID) * 2.0 - 1.0;
    local = corner * kReach;
    float turn = weatherFinite(particle.seed, 0.0) * kWeatherTau + weatherFinite(particle.age, 0.0) * (particle.seed - 0.5);
    flake = vec4(radius, weatherSetting(particle.depth, 0.0, 1.0, 0.5), turn, 0.0);
    gl_Position = clipPosition(centre + corner * kReach * radius, drawable);
}

//@fragment weather_snow_fragment
//@include simulation_uniforms
//@include weather_scene
//@include weather_quad
layout(location = 0) in vec2 local;
layout(location = 1) flat in vec4 flake;
layout(location = 0) out vec4 fragColor;

void main()
{
    float radius = flake.x;
    float depth = flake.y;
    float r = length(local);
    // A soft round flake with a faint halo; large near flakes show the six
    // arms of a crystal.
    float edge = 1.0 / max(radius, 0.6);
    float core = 1.0 - smoothstep(0.55 - edge * 0.5, 1.0 + edge, r);
    float halo = exp(-r * r * 1.3) * 0.3;
    float arms = 0.0;
    if (radius > 2.5) {
        float angle = atan(local.y, local.x) + flake.z;
        arms = pow(abs(cos(3.0 * angle)), 16.0) * (1.0 - smoothstep(0.3, 1.7, r)) * 0.55 * smoothstep(2.5, 5.0, radius);
    }
    float brightness = weatherSetting(uniforms.weatherSnowBrightness, 0.0, 4.0, 1.0) * particleBrightness();
    float strength = weatherSetting(uniforms.masterIntensity, 0.0, 1.0, 1.0);
    float alpha = clamp((core + halo + arms) * mix(0.45, 0.95, depth) * min(brightness, 1.0) * strength, 0.0, 1.0);
    if (alpha <= 0.002)
        discard;
    vec3 colour = vec3(0.93, 0.96, 1.0) * clamp(brightness, 0.5, 1.6);
    fragColor = vec4(min(colour, vec3(1.0)), alpha);
}
