// contour_math.glsl - the math theme: a sampled parametric curve drawn as a
// glowing, anti-aliased polyline over faint graph paper.
//
// The curve arrives as points (x, y) in buffer 3, their count in bytes 4 and
// their extent (max |x|, max |y|, never below 1) in bytes 5; a point whose
// values are NaN ends one polyline and starts the next. After the points,
// from the first even point index on, the buffer holds one bounding box
// per chunk of kChunk segments (chunk k runs from point kChunk * k to point kChunk * k + kChunk), low
// corner then high corner in curve units, made from the chunk's finite
// points on the CPU; a chunk without any has its low corner above its high
// one. Then one box per group of kGroup chunks, holding its chunks' boxes.
// The count is trusted only as far as the buffer holds points and boxes
// and never beyond kMaxPoints, so the loops are bounded whatever arrives.
//
// Cost: a pixel takes the chunks 32 at a time; it reads their 8 groups'
// boxes, then the boxes of the chunks of the groups that come within the
// glow's reach of it, and marks the chunks whose box does; then it walks
// the segments of the marked chunks only, in the curve's order. Far from
// the curve a pixel reads a quarter of the boxes it would read chunk by
// chunk, and a group's box is never farther than its chunks', so the same
// chunks are marked. The walk's trip count is the number of marked
// chunks, so a pixel far from the curve pays for the group boxes alone (a skipped branch still costs a software rasteriser the
// whole body; a shorter loop does not). Nothing of the curve's light
// reaches past that reach, so skipping leaves no seam.

//@fragment math_fragment
//@include contour_draw_inputs
//@include contour_field_inputs
//@include contour_noise
layout(std430, binding = HL_BUFFER(3)) readonly buffer MathCurvePoints {
    vec2 curvePoints[];
};
const uint kMaxRows = 2688u; // 4096 points / 2 points' rows, then 512 chunks' and 128 groups' boxes
// The same buffer's boxes as 16-byte rows, row (count + 1) / 2 + k for
// chunk k (the boxes start at the first even point index). Every pixel
// reads every group's box, and a software rasteriser reads a storage buffer through
// a checked loop over the pixels it shades together, a uniform block with
// plain loads. The rows cover the most points and boxes the count is
// trusted for; the buffer bound holds only the curve's own.
layout(std140, binding = HL_BUFFER(3)) uniform MathCurveRows {
    vec4 curveRows[kMaxRows];
};
layout(std140, binding = HL_BUFFER(4)) uniform MathCurvePointCount {
    uint curvePointCount;
};
layout(std140, binding = HL_BUFFER(5)) uniform MathCurveDomain {
    vec2 curveDomain;
};

const uint kMaxPoints = 4096u;
const uint kChunk = 8u;
const uint kGroup = 4u; // chunks a group's box holds: 32 chunks are 8 groups

bool isBreak(vec2 point)
{
    return !isFinite(point.x) || !isFinite(point.y);
}

// Whether a box (low corner, high corner, in curve units) comes within
// `reach` pixels of the pixel at pCurve (main says why this measure holds).
bool withinReach(vec4 box, vec2 pCurve, vec2 axisScale, float reach)
{
    vec2 gap = max(max(box.xy - pCurve, pCurve - box.zw), vec2(0.0)) * axisScale;
    return dot(gap, gap) < reach * reach;
}

// Distance from p to the segment a-b, and where along it the nearest point
// lies (0 at a, 1 at b).
vec2 segmentDistance(vec2 p, vec2 a, vec2 b)
{
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1.0e-8), 0.0, 1.0);
    return vec2(length(pa - ba * h), h);
}

// Colour along the curve: the tint, turning gently through neighbouring
// hues from one end to the other. Each channel is the tint times
// 1 + 0.4875 cos(a + offset), a = the wheel's angle at that point and the
// offsets a third and two thirds of a turn apart, so a channel is linear in
// (cos a, sin a): a weighted mean of colours is the colour of the weighted
// mean of those pairs, and a segment adds its pair instead of a colour.
vec2 wheelAt(float along)
{
    float angle = kTau * (along * 0.7) + 2.4;
    return vec2(cos(angle), sin(angle));
}

vec3 colorOfWheel(vec2 wheel, vec3 base)
{
    const vec3 offset = kTau * vec3(0.0, 0.33, 0.67);
    return base * (1.0 + 0.4875 * (wheel.x * cos(offset) - wheel.y * sin(offset)));
}

// Light travels along the curve: soft pulses that follow the flow (the
// sixth power by products, not pow's logarithm and exponential).
float pulseAt(float along, float flowPhase)
{
    float wave = 0.5 + 0.5 * cos(kTau * (along * 3.0 - flowPhase));
    float square = wave * wave;
    return square * square * square;
}

void main()
{
    vec2 size = pixelSize();
    vec2 share = screenShare();
    float scale = backingScale();
    float t = animationTime();

    float curveScale = setting(uniforms.mathScale, 0.0, 4.0, 0.85);
    // The line width carries the thickness setting (twice it, never below 0.3).
    float thickness = setting(uniforms.lineWidth, 0.05, 10.0, 0.4);
    float contrast = setting(uniforms.mathContrast, 0.1, 6.0, 1.2);
    float flow = setting(uniforms.mathFlowSpeed, -20.0, 20.0, 1.0);
    float rotation = setting(uniforms.mathRotation, -1000.0, 1000.0, 0.0);
    vec2 domain = vec2(setting(curveDomain.x, 1.0, 1.0e4, 1.0), setting(curveDomain.y, 1.0, 1.0e4, 1.0));
    bool graph = uniforms.mathPreset == 0u; // y(x): stretch x across the screen

    // Curve units to pixels: the curve's extent fills 90 % of the screen at
    // scale 1 (the sine graph fills the width), turned by the rotation and
    // with y pointing up as in a plot.
    float fit = 0.9 * (0.35 + 0.65 * curveScale);
    vec2 half_ = 0.5 * size;
    float uniformFit = min(half_.x / domain.x, half_.y / domain.y) * fit;
    vec2 axisScale = graph ? vec2(half_.x / domain.x * fit * 1.02, uniformFit) : vec2(uniformFit);
    float c = cos(rotation), s = sin(rotation);
    mat2 turn = mat2(c, s, -s, c);
    mat2 toPixels = turn * mat2(axisScale.x, 0.0, 0.0, -axisScale.y);

    // The field nudges the pixel, so a passing cursor ripples the curve.
    vec2 slope = fieldSlope(share);
    float field = fieldAt(share);
    vec2 p = gl_FragCoord.xy - half_ - clamp(slope * 0.0006 * size.y, vec2(-24.0), vec2(24.0)) * scale;

    float coreRadius = (0.6 + 1.6 * thickness) * scale;
    float glowRadius = (7.0 + 9.0 * thickness) * scale;
    // Nothing of the curve's light reaches past this distance, so chunks
    // farther away can be skipped without a seam.
    float reach = glowRadius * 5.0;
    // The pixel in curve units: turning keeps lengths, so a point q of the
    // curve lies length(axisScale * (q - pCurve)) pixels from the pixel, and
    // no point of a box lies nearer than the box's corner or edge nearest to
    // the pixel.
    vec2 pCurve = vec2(dot(p, turn[0]), dot(p, turn[1])) / vec2(axisScale.x, -axisScale.y);

    uint count = min(curvePointCount, kMaxPoints);
    uint chunkCount = count < 2u ? 0u : (count - 2u) / kChunk + 1u;
    uint firstRow = (count + 1u) / 2u;
    uint firstGroupRow = firstRow + chunkCount;
    uint groupCount = (chunkCount + kGroup - 1u) / kGroup;
    if (2u * (firstGroupRow + groupCount) > uint(curvePoints.length()) || firstGroupRow + groupCount > kMaxRows)
        chunkCount = 0u; // the buffer does not hold what the count says: no curve
    float best = 1.0e9;
    // Colour and pulse are averaged over the nearby segments, weighted by
    // nearness, so the glow blends smoothly where the nearest segment
    // changes (where two strands of the curve cross, for one).
    vec3 shadeSum = vec3(0.0);   // colour wheel (cos, sin), pulse; weighted
    float weightSum = 0.0;
    float nearestAlong = 0.0;
    float blendReach = glowRadius * 4.6;  // beyond it a segment weighs under 1e-4
    vec3 base = tint();
    float flowPhase = t * 0.22 * flow;
    // Every loop tests at the bottom: a software rasteriser runs a loop
    // tested at the top once more with all of its block's pixels masked off,
    // which here would be a whole chunk or segment more per pixel.
    uint first = 0u;
    if (chunkCount > 0u) do {
        uint batch = min(chunkCount - first, 32u);
        uint groups = 0u;
        uint g = 0u;
        do {
            groups |= uint(withinReach(curveRows[firstGroupRow + first / kGroup + g], pCurve, axisScale, reach)) << g;
        } while (++g * kGroup < batch);
        uint nearby = 0u;
        if (groups != 0u) do {
            uint k = uint(findLSB(groups)) * kGroup;
            groups &= groups - 1u;
            uint end = min(k + kGroup, batch);
            do {
                nearby |= uint(withinReach(curveRows[firstRow + first + k], pCurve, axisScale, reach)) << k;
            } while (++k < end);
        } while (groups != 0u);
        if (nearby != 0u) do {
            uint start = (first + uint(findLSB(nearby))) * kChunk;
            nearby &= nearby - 1u;
            uint last = min(start + kChunk, count - 1u); // above start: a chunk starts before the last point
            vec2 a = curvePoints[start];
            vec2 qa = toPixels * a;
            bool brokenA = isBreak(a);
            uint i = start;
            do {
                vec2 b = curvePoints[i + 1u];
                vec2 qb = toPixels * b;
                bool brokenB = isBreak(b);
                if (!brokenA && !brokenB) {
                    vec2 hit = segmentDistance(p, qa, qb);
                    float along = (float(i) + hit.y) / float(max(count - 1u, 1u));
                    if (hit.x < best) {
                        best = hit.x;
                        nearestAlong = along;
                    }
                    if (hit.x < blendReach) {
                        float weight = exp(-2.0 * hit.x / glowRadius);
                        shadeSum += weight * vec3(wheelAt(along), pulseAt(along, flowPhase));
                        weightSum += weight;
                    }
                }
                qa = qb;
                brokenA = brokenB;
            } while (++i < last);
        } while (nearby != 0u);
        first += 32u;
    } while (first < chunkCount);

    float intensity = masterIntensity();
    float brightness = lineBrightness();
    vec3 shade = weightSum > 0.0 ? shadeSum / weightSum : vec3(wheelAt(nearestAlong), pulseAt(nearestAlong, flowPhase));
    vec3 color = colorOfWheel(shade.xy, base);
    float pulse = shade.z;

    float core = 1.0 - smoothstep(coreRadius - 0.7, coreRadius + 0.7, best);
    float fade = clamp(1.0 - best / reach, 0.0, 1.0);
    float glow = pow(exp(-best / glowRadius), contrast) * (0.55 + 0.45 * pulse) * fade;
    float halo = fade * fade * fade * 0.2 / contrast;
    float stir = clamp(abs(field) * 0.08, 0.0, 0.5);

    // Graph paper: faint lines every tenth of the fitted extent, turned with
    // the curve, the axes a little stronger.
    vec2 paper = transpose(turn) * p / max(uniformFit, 1.0);
    vec2 cell = abs(fract(paper * 5.0 + 0.5) - 0.5) / max(fwidth(paper * 5.0), vec2(1.0e-4));
    float grid = 1.0 - smoothstep(0.4, 1.2, min(cell.x, cell.y));
    vec2 axisPx = abs(paper) / max(fwidth(paper), vec2(1.0e-5));
    float axes = 1.0 - smoothstep(0.5, 1.4, min(axisPx.x, axisPx.y));
    float vignette = 1.0 - smoothstep(0.25, 1.1, length(paper) / 1.6);
    float paperAlpha = (0.07 * grid + 0.12 * axes) * vignette * intensity;

    vec3 light = color * (glow + halo) * brightness * 0.9 + mix(vec3(1.0), color, 0.45) * core * (0.55 + 0.45 * pulse) * brightness;
    light += color * stir * glow;
    // A soft shoulder instead of a hard clip keeps the glow's hue where it
    // is brightest.
    light = 1.0 - exp(-light * 1.35);
    // The light is what shows over black; its alpha is its brightest
    // channel, so over a desktop picture it covers as much as it shines.
    light *= intensity;
    float lightAlpha = clamp(max(light.r, max(light.g, light.b)), 0.0, 1.0);

    float alpha = clamp(lightAlpha + paperAlpha * (1.0 - lightAlpha), 0.0, 1.0);
    vec3 paperColor = base * 0.6;
    vec3 mixed = (light + paperColor * paperAlpha * (1.0 - lightAlpha)) / max(alpha, 1.0e-4);
    fragColor = vec4(clamp(mixed, 0.0, 1.0), alpha);
}
