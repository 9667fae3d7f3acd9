// contour_helix.glsl - the helix theme: double helices turning on the
// screen, drawn as shaded tubes with base-pair rungs between them.
//
// The renderer draws once per helix instance and blends each over the ones
// before it; the block then carries that instance's shape (radius, pitch,
// strand thickness, twist speed, phase, depth shading, wobble, rotation,
// strand colour) and its place in helixInstancePosition.xy: -1.2 ... 1.2 across the
// screen, (0, 0) at the centre and y growing downwards. helixCameraDistance is the
// camera distance the helices share. Everything outside one helix and its
// soft halo is left transparent, so instances layer cleanly.
//
// Geometry, in units of half the screen height: s runs along the helix's
// axis (turned by the rotation, 0 pointing right, positive angles clockwise
// as on the screen), u across it. Strand A sits at u = R sin θ, depth
// z = R cos θ, with θ growing along s; strand B trails it by a fixed angle.
// A point's distance to a strand is |u - uA| divided by the strand's slope
// factor, close enough to the true distance for tubes this thin.

//@fragment helix_fragment
//@include contour_draw_inputs
//@include contour_field_inputs
//@include contour_noise

const float kStrandGap = 2.65;      // radians between the two strands (grooves)
const float kRungsPerTurn = 10.0;

struct Tube {
    float coverage;  // 0 ... 1, anti-aliased
    float across;    // -1 ... 1 over the tube's width
    float depth;     // -1 (back) ... 1 (front)
    float distance;  // to the centre line, in units
    float radius;    // tube radius at this point, in units
};

Tube strandAt(float s, float u, float angle, float radius, float wavenumber, float tubeRadius,
              float perspective, float pixel)
{
    Tube tube;
    float centre = radius * sin(angle);
    float slope = radius * wavenumber * cos(angle);
    tube.depth = cos(angle);
    tube.radius = tubeRadius * (1.0 + perspective * tube.depth);
    tube.distance = abs(u - centre) / sqrt(1.0 + slope * slope);
    tube.across = clamp((u - centre) / max(tube.radius * sqrt(1.0 + slope * slope), 1.0e-5), -1.0, 1.0);
    tube.coverage = 1.0 - smoothstep(tube.radius - pixel, tube.radius + pixel, tube.distance);
    return tube;
}

// A lit cylinder seen side on: bright down the middle, a highlight towards
// the light (upper left of the tube), darker at the back of the helix.
vec3 shadeTube(vec3 color, float across, float depth, float depthShading)
{
    float body = sqrt(max(1.0 - across * across, 0.0));
    float diffuse = 0.35 + 0.65 * body;
    float lit = (across + 0.38) * 3.2;
    float highlight = exp(-lit * lit) * 0.75;
    float distanceShade = 1.0 - clamp(depthShading * 0.32 * (1.0 - depth), 0.0, 0.9);
    return (color * diffuse + vec3(highlight) * (0.4 + 0.6 * distanceShade)) * distanceShade;
}

vec4 over(vec4 top, vec4 below)
{
    float alpha = top.a + below.a * (1.0 - top.a);
    vec3 color = (top.rgb * top.a + below.rgb * below.a * (1.0 - top.a)) / max(alpha, 1.0e-5);
    return vec4(color, alpha);
}

// The colour of rung k's half nearer strand A (.rgb) and nearer B: the four
// bases in two complementary pairs, softened towards the tint.
void basePairColors(float k, vec3 tintColor, out vec3 nearA, out vec3 nearB)
{
    float pick = hash12(vec2(k, 17.0));
    vec3 adenine = vec3(1.0, 0.55, 0.38);
    vec3 thymine = vec3(1.0, 0.86, 0.4);
    vec3 guanine = vec3(0.5, 1.0, 0.66);
    vec3 cytosine = vec3(0.78, 0.56, 1.0);
    vec3 first = pick < 0.25 ? adenine : pick < 0.5 ? thymine : pick < 0.75 ? guanine : cytosine;
    vec3 second = pick < 0.25 ? thymine : pick < 0.5 ? adenine : pick < 0.75 ? cytosine : guanine;
    nearA = mix(first, tintColor, 0.35);
    nearB = mix(second, tintColor, 0.35);
}

void main()
{
    vec2 size = pixelSize();
    vec2 share = screenShare();
    float t = animationTime();
    float unit = 0.5 * size.y;            // pixels per unit
    float pixel = 1.0 / unit;             // one pixel, in units

    float radius = setting(uniforms.helixRadius, 0.0, 3.0, 0.3);
    float pitch = setting(uniforms.helixPitch, 0.05, 40.0, 2.8);
    float thickness = setting(uniforms.helixStrandThickness, 0.0, 4.0, 0.22);
    float twist = setting(uniforms.helixTwistSpeed, -50.0, 50.0, 0.8);
    float phase = setting(uniforms.helixPhaseOffset, -1000.0, 1000.0, 0.0);
    float depthShading = setting(uniforms.helixDepthShading, 0.0, 10.0, 1.2);
    float wobble = setting(uniforms.helixWobble, -2.0, 2.0, 0.03);
    float rotation = setting(uniforms.helixRotation, -1000.0, 1000.0, 1.0);
    float cameraDistance = setting(uniforms.helixCameraDistance, 0.0, 20.0, 0.5);
    vec2 place = vec2(setting(uniforms.helixInstancePosition.x, -1.2, 1.2, 0.0), setting(uniforms.helixInstancePosition.y, -1.2, 1.2, 0.0));
    vec3 strandColor = settingColor(uniforms.helixStrandColor.rgb, vec3(0.38, 0.84, 0.98));
    vec3 tintColor = tint();
    float rungWidth = setting(uniforms.lineWidth, 0.05, 10.0, 0.88);

    // A nearer camera shows the helix larger and with more depth.
    float zoom = 1.5 / (1.0 + cameraDistance);
    float perspective = min(0.32 / (0.3 + cameraDistance), 0.7);

    vec2 centre = (place / 2.4 + 0.5) * size;
    vec2 q = (gl_FragCoord.xy - centre) / unit / zoom;
    pixel /= zoom;
    vec2 axis = vec2(cos(rotation), sin(rotation));
    float s = dot(q, axis);
    float u = dot(q, vec2(-axis.y, axis.x));

    // The axis sways gently, and the shared field pushes the helix aside
    // where the cursor stirs it.
    float sway = wobble * (sin(1.7 * s + 0.9 * t) + 0.45 * sin(4.1 * s - 1.3 * t + 1.0));
    u -= sway + 0.012 * clamp(fieldAt(share), -6.0, 6.0);
    float window = windowInfluenceAt(share);

    float wavelength = 0.3 * pitch;
    float wavenumber = kTau / wavelength;
    float angleA = wavenumber * s + phase + t * twist;
    float angleB = angleA + kStrandGap;
    float tubeRadius = 0.085 * thickness + 0.004;

    Tube a = strandAt(s, u, angleA, radius, wavenumber, tubeRadius, perspective, pixel);
    Tube b = strandAt(s, u, angleB, radius, wavenumber, tubeRadius, perspective, pixel);
    vec3 colorA = strandColor;
    vec3 colorB = mix(strandColor, tintColor, 0.6) * vec3(0.92, 0.96, 1.0);

    // Rungs: one every tenth of a turn, from strand A to strand B at the
    // same s, drawn as thin cylinders whose depth runs from A's to B's.
    float spacing = wavelength / kRungsPerTurn;
    float k = floor(s / spacing);
    float rungS = (k + 0.5) * spacing;
    float rungAngleA = wavenumber * rungS + phase + t * twist;
    float rungAngleB = rungAngleA + kStrandGap;
    float uA = radius * sin(rungAngleA);
    float uB = radius * sin(rungAngleB);
    float along = clamp((u - uA) / (uB - uA + (abs(uB - uA) < 1.0e-5 ? 1.0e-5 : 0.0)), 0.0, 1.0);
    float rungDepth = mix(cos(rungAngleA), cos(rungAngleB), along);
    float rungRadius = (0.006 + 0.011 * rungWidth) * (1.0 + perspective * rungDepth);
    float rungAcross = (s - rungS) / max(rungRadius, 1.0e-5);
    float insideSpan = step(min(uA, uB), u) * step(u, max(uA, uB));
    float rungCoverage = insideSpan * (1.0 - smoothstep(rungRadius - pixel, rungRadius + pixel, abs(s - rungS)));
    // Rungs thin out where they would be shorter than the tubes are thick.
    rungCoverage *= smoothstep(tubeRadius * 0.5, tubeRadius * 2.0, abs(uB - uA));
    vec3 rungNearA, rungNearB;
    basePairColors(k, tintColor, rungNearA, rungNearB);
    vec3 rungColor = along < 0.5 ? rungNearA : rungNearB;
    vec4 rung = vec4(shadeTube(rungColor, clamp(rungAcross, -1.0, 1.0), rungDepth, depthShading), rungCoverage);

    vec4 strandA = vec4(shadeTube(colorA, a.across, a.depth, depthShading), a.coverage);
    vec4 strandB = vec4(shadeTube(colorB, b.across, b.depth, depthShading), b.coverage);
    bool aInFront = a.depth >= b.depth;
    vec4 back = aInFront ? strandB : strandA;
    vec4 front = aInFront ? strandA : strandB;

    vec4 picture = over(front, over(rung, back));

    // A soft halo around both strands, brighter in front, so the helix
    // glows a little against a dark desktop.
    // Beyond the helix's envelope the nearest strand is at least |u| - R
    // away, whatever the slope suggests.
    float envelope = abs(u) - radius;
    float haloA = max(a.distance, envelope);
    float haloB = max(b.distance, envelope);
    float halo = 0.22 * (exp(-haloA / (tubeRadius * 2.5 + 0.02)) * (0.6 + 0.4 * a.depth)
                        + exp(-haloB / (tubeRadius * 2.5 + 0.02)) * (0.6 + 0.4 * b.depth));
    picture = over(picture, vec4(mix(colorA, colorB, 0.5), clamp(halo, 0.0, 0.6)));

    // Sparks drifting along the axis, like solvent around the molecule.
    vec2 sparkCell = floor(vec2(s - t * 0.05 * sign(twist + 1.0e-4), u) * vec2(9.0, 9.0));
    vec2 sparkJitter = hash22(sparkCell);
    vec2 sparkCentre = (sparkCell + 0.2 + 0.6 * sparkJitter) / 9.0;
    float sparkDistance = length(vec2(s - t * 0.05 * sign(twist + 1.0e-4), u) - sparkCentre);
    float sparkLife = hash12(sparkCell + 31.0);
    float sparkAlpha = step(0.82, sparkLife) * (1.0 - smoothstep(0.0, 3.0 * pixel, sparkDistance))
                     * (0.5 + 0.5 * sin(t * 1.7 + sparkLife * 40.0))
                     * (1.0 - smoothstep(radius * 1.3, radius * 2.2 + 0.1, abs(u))) * 0.55;
    picture = over(picture, vec4(mix(tintColor, strandColor, 0.5), sparkAlpha));

    float intensity = masterIntensity() * (1.0 - 0.4 * window);
    vec3 color = picture.rgb * lineBrightness();
    fragColor = vec4(clamp(color, 0.0, 1.0), clamp(picture.a * intensity, 0.0, 1.0));
}
