// net.glsl - the net theme: a net stretched over the desktop that gives way
// under the cursor.
//
// The net is a height field seen from above: the cursor presses a dent into
// it (its depth the cursor influence, its reach the neighbour coupling), a
// moving cursor sets the strands around the dent ringing (the damping settles
// them) and leaves the shared field's wake in the mesh, and slow waves sway
// the whole net. The strands are drawn where the pressed, swayed surface puts
// them: a dent pulls the mesh in and shows more of it, deeper parts fade,
// slopes facing the light from the upper left shine. Distances are measured
// in the mesh and turned into pixels through the screen derivatives, so a
// strand keeps its width however the mesh is stretched.
//
// The inputs and helpers are the field themes' own (magnetic.glsl).

//@vertex net_vertex
//@include full_screen_triangle

//@fragment net_fragment
//@include field_theme_inputs
//@include field_theme_cursor_input
//@include field_theme_noise

const float kSqrt3 = 1.7320508;

// Each mesh gives, in mesh units, the distance to its nearest strand (x)
// and to its nearest knot, where strands meet (y).

vec2 squareMesh(vec2 q, float pitch)
{
    vec2 f = abs(fract(q / pitch + 0.5) - 0.5);
    return vec2(min(f.x, f.y), length(f)) * pitch;
}

// A honeycomb: hexagonal holes `pitch` across their flats.
vec2 hexagonMesh(vec2 q, float pitch)
{
    vec2 p = q / pitch;
    const vec2 period = vec2(1.0, kSqrt3);
    vec2 a = mod(p, period) - 0.5 * period;
    vec2 b = mod(p - 0.5 * period, period) - 0.5 * period;
    vec2 c = abs(dot(a, a) < dot(b, b) ? a : b);
    float inner = max(dot(c, vec2(0.5, 0.5 * kSqrt3)), c.x);
    float knot = min(length(c - vec2(0.0, 1.0 / kSqrt3)), length(c - vec2(0.5, 0.5 / kSqrt3)));
    return vec2(max(0.5 - inner, 0.0), knot) * pitch;
}

// Three families of parallel strands at 60 degrees: triangular holes with
// sides of `pitch`.
vec2 triangleMesh(vec2 q, float pitch)
{
    float spacing = pitch * 0.5 * kSqrt3;
    float d = abs(fract(q.y / spacing + 0.5) - 0.5);
    d = min(d, abs(fract(dot(q, vec2(0.5 * kSqrt3, 0.5)) / spacing + 0.5) - 0.5));
    d = min(d, abs(fract(dot(q, vec2(-0.5 * kSqrt3, 0.5)) / spacing + 0.5) - 0.5));
    // Knots on the lattice (pitch, 0), (pitch / 2, spacing).
    float row = floor(q.y / spacing);
    float knot = 1.0e3;
    for (int dy = 0; dy < 2; ++dy) {
        float j = row + float(dy);
        float column = floor((q.x - j * 0.5 * pitch) / pitch);
        for (int dx = 0; dx < 2; ++dx) {
            vec2 vertex = vec2((column + float(dx)) * pitch + j * 0.5 * pitch, j * spacing);
            knot = min(knot, length(q - vertex));
        }
    }
    return vec2(d * spacing, knot);
}

// An orb web around the display's centre: straight spokes and a spiral of
// threads that sag towards the hub between them. Its threads are glued,
// not knotted.
vec2 spiderMesh(vec2 q, vec2 hub, float pitch, float spanUnits)
{
    vec2 d = q - hub;
    float r = length(d);
    float spokes = clamp(floor(kTau * 0.5 * spanUnits / (2.6 * pitch)), 8.0, 48.0);
    float sector = kTau / spokes;
    float angle = atan(d.y, d.x) + kPi;
    float index = floor(angle / sector);
    float fromSpoke = angle - index * sector;
    float spokeDistance = r * sin(min(fromSpoke, sector - fromSpoke));

    float within = (fromSpoke - 0.5 * sector) / (0.5 * sector); // -1 ... 1 across the sector
    float along = r * cos(fromSpoke - 0.5 * sector);            // towards the chord
    float sag = 0.22 * pitch * (1.0 - within * within);
    float turns = (along + sag) / pitch + index / spokes;       // one spiral turn per pitch
    float threadDistance = abs(fract(turns + 0.5) - 0.5) * pitch;
    // No spiral in the hub, where the spokes meet.
    if (r < 1.2 * pitch)
        threadDistance = 1.0e3;
    return vec2(min(spokeDistance, threadDistance), 1.0e3);
}

vec2 meshDistances(vec2 q, uint shape, float pitch)
{
    if (shape == 1u)
        return hexagonMesh(q, pitch);
    if (shape == 2u)
        return triangleMesh(q, pitch);
    if (shape == 3u) {
        vec2 span = displayPoints() / pointsPerUnit();
        return spiderMesh(q, displayCentreUnits(), pitch, length(span));
    }
    return squareMesh(q, pitch);
}

// The slow swell, its height and slope (both in units).
vec3 swell(vec2 p, float t, float speed)
{
    vec2 k1 = vec2(4.1, 1.3), k2 = vec2(-2.2, 5.3), k3 = vec2(7.9, -3.1);
    float w1 = 1.1 * speed, w2 = 1.6 * speed, w3 = 2.3 * speed;
    float height = sin(dot(k1, p) - w1 * t) + 0.6 * sin(dot(k2, p) - w2 * t + 1.7)
                 + 0.3 * sin(dot(k3, p) - w3 * t + 4.2);
    vec2 slope = k1 * cos(dot(k1, p) - w1 * t) + 0.6 * k2 * cos(dot(k2, p) - w2 * t + 1.7)
               + 0.3 * k3 * cos(dot(k3, p) - w3 * t + 4.2);
    return vec3(height, slope) * 0.025;
}

void main()
{
    vec2 p = unitPosition();
    vec2 share = screenShare();
    float t = animationTime();
    float unit = pointsPerUnit();
    float react = behaviour();

    float density = setting(uniforms.netDensity, 0.05, 6.0, 0.91);
    float holeSize = setting(uniforms.netHoleSize, 0.1, 6.0, 1.944);
    float thickness = setting(uniforms.netLineThickness, 0.0, 6.0, 0.1);
    float variation = setting(uniforms.netHoleVariation, 0.0, 2.0, 0.0);
    float coupling = setting(uniforms.netNeighborEffect, 0.0, 4.0, 1.25);
    float influence = setting(uniforms.netCursorInfluence, 0.0, 6.0, 1.1);
    float damping = setting(uniforms.netDamping, 0.05, 6.0, 1.125);
    float waveIntensity = setting(uniforms.netAutoWaveIntensity, 0.0, 4.0, 0.35);
    float waveSpeed = setting(uniforms.netAutoWaveSpeed, 0.0, 8.0, 0.9);
    uint shape = min(uniforms.netHoleShape, 3u);

    // Hole size and strand density together set the mesh: 46 points at the
    // defaults, coarser with bigger holes, finer with more strands.
    float pitch = 46.0 * (0.35 + 0.65 * holeSize / 1.944) / sqrt(density / 0.91) / unit;

    // The dent: its reach grows with the coupling between neighbours.
    vec2 cursor = cursorUnits();
    vec2 fromCursor = p - cursor;
    float reach = 0.07 + 0.09 * coupling;
    float r = length(fromCursor) / reach;
    float dent = exp(-r * r);
    float depth = 0.06 * influence * react;
    // A moving cursor sets the strands around the dent ringing; the damping
    // settles the ring close to the dent.
    float speed = length(cursorVelocityUnits());
    float ringing = 0.35 * clamp(speed * 1.5, 0.0, 1.5) * cos(4.5 * r - 6.0 * t) * exp(-damping * 1.2 * r);
    float field = fieldAt(share);
    float push = forceAt(share);
    float window = windowAt(share);
    vec3 waves = swell(p, t, waveSpeed) * waveIntensity;

    // The pressed surface and the swell, kept apart for the shading: the
    // swell is shallow, so its slopes are drawn steeper than they are.
    float pressed = -depth * (dent + ringing * (1.0 - dent))
                  - 0.003 * react * (0.5 + 0.5 * coupling) * field
                  - 0.0015 * react * push * cursorInfluenceAt(share)
                  + 0.03 * window;
    float height = pressed + waves.x;

    // Where the surface puts each strand: the dent draws the mesh in
    // towards it, the swell and the wake shift it sideways.
    vec2 q = p + fromCursor * (1.2 * depth / reach) * dent
           - 0.6 * waves.yz
           - 0.00012 * react * (0.5 + 0.5 * coupling) * gridSlopeUnits(fieldTexture, share, 64.0);
    // Irregular holes: the mesh itself wanders a little.
    if (variation > 0.0) {
        vec2 n = q / pitch * 0.55;
        q += variation * pitch * 0.4 * vec2(gradientNoise(n), gradientNoise(n + vec2(31.7, 12.9)));
    }

    vec2 gaps = meshDistances(q, shape, pitch);
    // Mesh units per pixel here, so a strand keeps its width in pixels.
    float meshPerPixel = max(0.7071 * length(vec2(length(dFdx(q)), length(dFdy(q)))), 1.0e-6);
    vec2 gapsPx = gaps / meshPerPixel;
    float scale = backingScale();
    float deeper = clamp(-height / 0.08, 0.0, 1.0);
    float halfWidth = 0.5 * (1.0 + 1.8 * thickness) * scale * (1.0 - 0.3 * deeper);
    float strand = 1.0 - smoothstep(halfWidth - 0.6, halfWidth + 0.6, gapsPx.x);
    float knotRadius = 1.9 * halfWidth + 0.3 * scale;
    float knot = 1.0 - smoothstep(knotRadius - 0.6, knotRadius + 0.6, gapsPx.y);
    float cover = max(strand, knot);
    // Strands closer than about three pixels turn to a grey wash: let them go.
    cover *= 1.0 - smoothstep(0.35, 0.6, meshPerPixel / pitch * 3.0);

    // Light from the upper left on the surface's slope.
    float pixelsUnit = pixelsPerUnit();
    vec2 slope = (2.5 * vec2(dFdx(pressed), dFdy(pressed)) + 9.0 * vec2(dFdx(waves.x), dFdy(waves.x))) * pixelsUnit;
    vec3 normal = normalize(vec3(-slope, 1.0));
    vec3 light = normalize(vec3(-0.45, -0.6, 0.66));
    float diffuse = max(dot(normal, light), 0.0);
    float specular = pow(max(dot(reflect(-light, normal), vec3(0.0, 0.0, 1.0)), 0.0), 24.0);
    float stretched = clamp(dent * (1.0 - dent) * 4.0, 0.0, 1.0) * clamp(depth * 12.0, 0.0, 1.0);

    vec3 base = settingColor(uniforms.netColor.rgb, vec3(0.32)) * tint();
    // The cursor lights the strands around the dent.
    float lamp = exp(-dot(fromCursor, fromCursor) / 0.09) * clamp(0.4 + 0.6 * react, 0.0, 2.0);
    vec3 color = base * (0.3 + 1.5 * diffuse * diffuse) * (1.0 - 0.25 * deeper) * (1.0 + 0.35 * knot)
               + (base * 0.6 + 0.25) * (0.8 * specular + 0.35 * stretched)
               + base * (1.4 * lamp + 0.3 * cursorInfluenceAt(share) + 0.4 * window);
    float bright = brightness(1.35);
    // Lit strands glow a little into the holes around them.
    float halo = exp(-max(gapsPx.x - halfWidth, 0.0) / (3.0 * scale)) * clamp(0.6 * lamp + 0.5 * specular, 0.0, 1.0);
    float strength = max(cover, 0.3 * halo);
    float alpha = clamp(strength * min(bright * (0.75 + 0.25 * diffuse), 1.0), 0.0, 1.0);
    fragColor = vec4(clamp(color * bright, 0.0, 1.0), alpha);
}
