// pulse.glsl - the pulse theme: rings of light that spread from the cursor.
//
// The cursor sends out a ring at a steady beat (the ring density); each ring
// grows at the propagation speed and fades as it ages (the damping). A ring
// is a sharp front with a glow around it and a soft body of light behind it
// (the fill). Rings sent out while the cursor moved started from where it
// was then, so a moving cursor leaves squeezed rings ahead and stretched ones
// behind, and its motion gives the young rings more energy (the cursor
// response). Turbulence roughens the circles, the shared field's wake bends
// them. Under autopilot the cursor is the autopilot's point (or the
// display's centre), and two more points wander about sending rings of
// their own.
//
// The inputs and helpers are the field themes' own (magnetic.glsl).

//@vertex pulse_vertex
//@include full_screen_triangle

//@fragment pulse_fragment
//@include field_theme_inputs
//@include field_theme_cursor_input
//@include field_theme_noise

struct Rings {
    float spacing;     // between two rings, units
    float speed;       // units per second
    float damping;     // per second of age
    float halfWidth;   // of a ring's sharp front, units
    float glow;
    float fill;
    float response;
    float roughness;   // units the circles are pushed in or out here
    float time;
    float pixel;       // units
};

struct Light {
    float energy;
    vec3 color;        // weighted by energy
};

void addLight(inout Light light, float energy, vec3 color)
{
    light.energy += energy;
    light.color += color * energy;
}

// The rings of one source at `origin`, moving at `velocity` (units per
// second), of strength `strength`; `beat` shifts its rings against the
// others' so the sources do not pulse in step.
void addRings(inout Light light, vec2 p, vec2 origin, vec2 velocity, float strength, float beat, Rings rings)
{
    vec2 d = p - origin;
    // The ring through p left the source `radius / speed` seconds ago, from
    // where the source was then: |d + u r| = r with u = velocity / speed.
    vec2 u = velocity / rings.speed;
    float uu = dot(u, u);
    if (uu > 0.36) {
        u *= sqrt(0.36 / uu);
        uu = 0.36;
    }
    float du = dot(d, u);
    float radius = (du + sqrt(max(du * du + (1.0 - uu) * dot(d, d), 0.0))) / (1.0 - uu);
    radius = max(radius + rings.roughness * (0.3 + 0.7 * clamp(radius * 2.0, 0.0, 1.0)), 0.0);
    float age = radius / rings.speed;

    // Fronts at whole phases; `behind` runs from 0 at a front to 1 at the
    // next one in.
    float phase = (rings.time * rings.speed - radius) / rings.spacing + beat;
    float behind = fract(phase);
    float gap = min(behind, 1.0 - behind) * rings.spacing;
    float front = 1.0 - smoothstep(rings.halfWidth - rings.pixel, rings.halfWidth + rings.pixel, gap);
    float halo = exp(-gap / (0.1 * rings.spacing + rings.halfWidth));
    float body = pow(1.0 - behind, 2.0);

    float speed = length(velocity);
    float energy = strength * exp(-rings.damping * age)
                 * (1.0 + rings.response * clamp(0.6 * speed, 0.0, 2.0) * exp(-2.0 * age))
                 * smoothstep(0.0, 0.02, radius);
    float aged = clamp(age * 0.25, 0.0, 1.0);
    vec3 frontColor = mix(vec3(0.55, 0.9, 1.0), vec3(0.78, 0.52, 1.0), aged);
    vec3 bodyColor = mix(vec3(0.2, 0.45, 0.95), vec3(0.45, 0.25, 0.85), aged);
    addLight(light, energy * (front + 0.55 * rings.glow * halo), frontColor);
    addLight(light, energy * 0.8 * rings.fill * body, bodyColor);

    // The source itself glows.
    float core = exp(-dot(d, d) / 0.0006);
    addLight(light, strength * rings.glow * 0.8 * core, vec3(0.85, 0.95, 1.0));
}

// The two points that wander under autopilot, in display shares: the same
// paths as the field's own autopilot companions, so each sends its rings
// from where it stirs the field.
vec2 wanderer(float phase, float t)
{
    return vec2(0.5 + 0.36 * sin(0.23 * t + phase) * cos(0.11 * t + 1.3 * phase),
                0.5 + 0.34 * cos(0.19 * t + 2.1 * phase) * sin(0.07 * t + phase + 0.8));
}

void main()
{
    vec2 p = unitPosition();
    vec2 share = screenShare();
    float t = animationTime();
    float react = behaviour();

    Rings rings;
    float density = setting(uniforms.pulseDensity, 0.05, 4.0, 1.05);
    rings.spacing = 0.15 / density;
    rings.speed = 0.06 + 0.42 * setting(uniforms.pulsePropagationSpeed, 0.02, 5.0, 0.53);
    rings.damping = 1.6 * setting(uniforms.pulseDamping, 0.0, 4.0, 0.47);
    rings.halfWidth = 0.5 * rings.spacing * 0.6 * setting(uniforms.pulseThickness, 0.0, 3.0, 0.15);
    rings.glow = setting(uniforms.pulseGlow, 0.0, 4.0, 0.68);
    rings.fill = setting(uniforms.pulseFill, 0.0, 2.0, 0.37);
    rings.response = setting(uniforms.pulseCursorResponse, 0.0, 6.0, 1.34) * react;
    rings.time = t;
    rings.pixel = 1.0 / pixelsPerUnit();
    rings.halfWidth = max(rings.halfWidth, 0.6 * rings.pixel);

    float turbulence = setting(uniforms.pulseTurbulence, 0.0, 2.0, 0.7);
    float field = fieldAt(share);
    rings.roughness = turbulence * 0.028 * fbm(p * 9.0 + vec2(0.0, 0.2 * t), 3)
                    + 0.004 * rings.response * field;

    Light light;
    light.energy = 0.0;
    light.color = vec3(0.0);
    addRings(light, p, cursorUnits(), cursorVelocityUnits(), 1.0, 0.0, rings);
    if (autopilot()) {
        vec2 span = displayPoints() / pointsPerUnit();
        float pace = 0.85 * setting(uniforms.autoPilotSpeed, 0.0, 10.0, 0.5) + 0.25;
        float wander = mod(setting(uniforms.time, -1.0e9, 1.0e9, 0.0), 86400.0) * pace;
        for (int i = 0; i < 2; ++i) {
            float phase = 1.7 + 2.9 * float(i);
            vec2 here = wanderer(phase, wander) * span;
            vec2 before = wanderer(phase, wander - 0.1 * pace) * span;
            addRings(light, p, here, (here - before) * 10.0, 0.6, 0.33 + 0.33 * float(i), rings);
        }
    }

    // The cursor's push flashes where it lands; windows catch the rings.
    float windowResponse = setting(uniforms.pulseWindowResponse, 0.0, 4.0, 0.0);
    float flash = 0.04 * rings.response * abs(forceAt(share)) + 0.4 * rings.glow * cursorInfluenceAt(share) * react;
    addLight(light, flash, vec3(0.8, 0.92, 1.0));
    light.energy *= 1.0 + windowAt(share) * (0.25 + windowResponse);

    float energy = light.energy * brightness(1.35);
    vec3 color = light.color / max(light.energy, 1.0e-5) * tint();
    // Overlaps turn whiter as they saturate.
    color = mix(color, vec3(1.0) * tint(), clamp(energy - 1.0, 0.0, 1.0) * 0.5);
    float alpha = 1.0 - exp(-1.6 * energy);
    fragColor = vec4(clamp(color, 0.0, 1.0), clamp(alpha, 0.0, 1.0));
}
