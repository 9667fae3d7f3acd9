// The shared field: a scalar field most themes draw from. Every frame it is
// rebuilt in passes over one grid of cells (row 0 at the top, like the cursor
// and the display's points):
//   clear_decay            starts the frame's influence and force textures over
//   build_window_sdf       distance to the windows and their influence
//   build_cursor_influence a soft bump around the cursor
//   inject_forces          turns cursor and window influence into force
//   autopilot_forces       the same force from the autopilot's wandering path
//   integrate_field        decay, diffusion and force into the next field
// Each pass reads only its own cell of what the passes before it wrote (the
// integration reads neighbours, but of the field the frame started from), so
// a frame's passes also run as one kernel: step_field, step_field_windows
// and step_field_autopilot do in one dispatch what the passes do in four or
// five (on a CPU driver every dispatch is a round trip through its thread
// pool). They run the same code on the same values, and leave every texture
// as the passes would.
// Every texture is r16f. A half float overflows to infinity above 65504 and an
// undefined texel may hold NaN, so every value read is made finite and every
// value written is clamped: a bad texel must never spread through the field.
// Dispatches are rounded up to whole thread groups, so each kernel first
// checks that its cell lies inside the grid and inside the texture.

const float kForceLimit = 1024.0;   // |force| written to the force texture
const float kFieldLimit = 256.0;    // |field| written by integrate_field
const float kFieldGain = 4.0;       // field gained per unit of force per second
const float kMinimumDecay = 0.15;   // per second: the field settles even at zero damping
const float kDiffusionRate = 8.0;   // cells squared per second
const float kMaxDiffusionStep = 0.2; // explicit diffusion is stable below 0.25

//@include field_numbers

//@shared field_numbers
// Guarded: the file's own functions and field_geometry both include it.
#ifndef FIELD_NUMBERS
#define FIELD_NUMBERS
float finiteOrZero(float value)
{
    return (isnan(value) || isinf(value)) ? 0.0 : value;
}

vec2 finiteOrZero(vec2 value)
{
    return vec2(finiteOrZero(value.x), finiteOrZero(value.y));
}

bool outsideTexture(ivec2 cell, ivec2 size)
{
    return any(greaterThanEqual(cell, size)) || any(lessThan(cell, ivec2(0)));
}
#endif

//@shared field_geometry
// Where a cell lies in the display and how the cursor's reach falls off.
#ifndef FIELD_GEOMETRY
#define FIELD_GEOMETRY
//@include field_numbers
//@include simulation_uniforms
// The display in points as the cursor sees it; a block without a display size
// falls back to one point per cell so the kernels stay finite.
vec2 displayPoints(ivec2 grid)
{
    vec2 size = finiteOrZero(uniforms.displaySize);
    return (size.x >= 1.0 && size.y >= 1.0) ? size : vec2(max(grid, ivec2(1)));
}

// The centre of a cell in display points.
vec2 cellCentre(ivec2 cell, ivec2 grid)
{
    return (vec2(cell) + 0.5) * displayPoints(grid) / vec2(max(grid, ivec2(1)));
}

// How far the cursor reaches: a share of the shorter display side, never
// less than two cells.
float influenceRadius(ivec2 grid)
{
    vec2 points = displayPoints(grid);
    float cell = max(points.x / float(max(grid.x, 1)), points.y / float(max(grid.y, 1)));
    return max(0.05 * min(points.x, points.y), 2.0 * cell);
}

// A point's offset from `centre`, in radii.
vec2 offsetInRadii(vec2 point, vec2 centre, ivec2 grid)
{
    return (point - centre) / influenceRadius(grid);
}

// Soft bump: 1 at the centre, falling off like a Gaussian.
float softFalloff(vec2 offsetRadii)
{
    return exp(-0.5 * min(dot(offsetRadii, offsetRadii), 80.0));
}

// A velocity in display lengths per second, at most `limit` long.
vec2 screensPerSecond(vec2 velocityPoints, ivec2 grid, float limit)
{
    vec2 points = displayPoints(grid);
    vec2 velocity = finiteOrZero(velocityPoints) / max(points.x, points.y);
    float speed = length(velocity);
    return speed > limit ? velocity * (limit / speed) : velocity;
}

// Force of a moving source: a push that grows with speed, positive ahead of
// the source and negative behind it, so the field is stirred along the path.
float pushAlongMotion(vec2 offsetRadii, vec2 velocityScreens, float restingPush)
{
    float falloff = softFalloff(offsetRadii);
    float ahead = dot(offsetRadii, velocityScreens);
    return falloff * (restingPush + 0.6 * length(velocityScreens) + 1.2 * ahead);
}
#endif

//@shared window_fade
#ifndef WINDOW_FADE
#define WINDOW_FADE
// Window influence fades over a few frames, so a window that moves leaves a
// short wake; cursor influence and force are rebuilt from scratch.
float fadedWindowInfluence(float previous)
{
    return clamp(finiteOrZero(previous), 0.0, 1.0) * 0.5;
}
#endif

//@shared field_cells
// What each pass makes of one cell, from the values it read there; the pass
// kernels and the fused steps both call these.
//@include window_fade
//@include field_geometry

float cursorInfluenceAt(ivec2 cell, ivec2 size)
{
    vec2 offset = offsetInRadii(cellCentre(cell, size), finiteOrZero(uniforms.cursorPosition), size);
    return softFalloff(offset);
}

float injectedForce(ivec2 cell, ivec2 size, float previousForce, float windowInfluence)
{
    vec2 offset = offsetInRadii(cellCentre(cell, size), finiteOrZero(uniforms.cursorPosition), size);
    vec2 velocity = screensPerSecond(uniforms.cursorVelocity, size, 4.0);
    // A resting cursor adds nothing: the field only moves while the cursor does.
    float cursorPush = pushAlongMotion(offset, velocity, 0.0);
    float window = clamp(finiteOrZero(windowInfluence), 0.0, 1.0);
    float total = finiteOrZero(previousForce)
                + finiteOrZero(uniforms.cursorForce) * cursorPush
                + finiteOrZero(uniforms.windowForce) * window;
    return clamp(finiteOrZero(total), -kForceLimit, kForceLimit);
}

// A slow companion of the autopilot cursor, in display shares (0 ... 1).
vec2 wandererPoint(float phase, float t)
{
    return vec2(0.5 + 0.36 * sin(0.23 * t + phase) * cos(0.11 * t + 1.3 * phase),
                0.5 + 0.34 * cos(0.19 * t + 2.1 * phase) * sin(0.07 * t + phase + 0.8));
}

float autopilotForce(ivec2 cell, ivec2 size)
{
    vec2 point = cellCentre(cell, size);
    vec2 points = displayPoints(size);

    // The autopilot cursor itself (the block carries its point and motion):
    // it pushes a little even at rest, so a centred autopilot still breathes.
    vec2 offset = offsetInRadii(point, finiteOrZero(uniforms.cursorPosition), size);
    vec2 velocity = screensPerSecond(uniforms.cursorVelocity, size, 4.0);
    float total = pushAlongMotion(offset, velocity, 0.35);

    // Two wide, gentle companions drifting on their own paths, one raising
    // and one lowering the field, so the surface never settles flat.
    float speed = max(finiteOrZero(uniforms.autoPilotSpeed), 0.0);
    float t = mod(finiteOrZero(uniforms.time), 86400.0) * (0.85 * speed + 0.25);
    for (int i = 0; i < 2; ++i) {
        float phase = 1.7 + 2.9 * float(i);
        vec2 here = wandererPoint(phase, t) * points;
        vec2 before = wandererPoint(phase, t - 0.1) * points;
        vec2 wide = offsetInRadii(point, here, size) * 0.5;
        vec2 motion = screensPerSecond((here - before) * 10.0, size, 4.0);
        total += (i == 0 ? 0.5 : -0.5) * pushAlongMotion(wide, motion, 0.3);
    }
    return clamp(finiteOrZero(total), -kForceLimit, kForceLimit);
}

// The next field at a cell from its own value, the sum of its four
// neighbours' and the force there.
float integratedField(float here, float neighbours, float forceHere)
{
    float dt = clamp(finiteOrZero(uniforms.dt), 0.0, 0.25);
    float damping = max(finiteOrZero(uniforms.damping), kMinimumDecay);
    float diffusion = min(kDiffusionRate * dt, kMaxDiffusionStep);
    float next = here + diffusion * (neighbours - 4.0 * here);
    next *= exp(-damping * dt);
    next += dt * kFieldGain * clamp(finiteOrZero(forceHere), -kForceLimit, kForceLimit);
    return clamp(finiteOrZero(next), -kFieldLimit, kFieldLimit);
}

//@shared field_integration_source
// The field the frame starts from, as integrate_field and the fused steps
// read it (they declare the image `currentField`).
float fieldAt(ivec2 cell, ivec2 size)
{
    // Edges mirror the border cell, so nothing leaks out of the grid.
    return finiteOrZero(imageLoad(currentField, clamp(cell, ivec2(0), size - 1)).r);
}

float neighbourSum(ivec2 cell, ivec2 size)
{
    return fieldAt(cell + ivec2(1, 0), size) + fieldAt(cell - ivec2(1, 0), size)
         + fieldAt(cell + ivec2(0, 1), size) + fieldAt(cell - ivec2(0, 1), size);
}

//@shared window_records
// The windows the window pass measures against (buffer 0, count at bytes 1).
// One window in display points, origin at the top left of the display.
struct WindowRecord {
    vec4 frame;          // x, y, width, height
    vec2 velocity;       // points per second
    uint isActiveApp;
    uint reserved;
};
layout(std430, binding = HL_BUFFER(0)) readonly buffer WindowRecords {
    WindowRecord windows[];
};
layout(std140, binding = HL_BUFFER(1)) uniform WindowCount {
    uint windowCount;
};

const float kFarAway = 16384.0;

float distanceToWindow(vec2 point, vec4 frame)
{
    vec2 halfSize = max(finiteOrZero(frame.zw), vec2(0.0)) * 0.5;
    vec2 centre = finiteOrZero(frame.xy) + halfSize;
    vec2 outside = abs(point - centre) - halfSize;
    return length(max(outside, vec2(0.0))) + min(max(outside.x, outside.y), 0.0);
}

// Signed distance from a cell's centre to the nearest window, in points.
float nearestWindow(ivec2 cell, ivec2 size)
{
    vec2 point = cellCentre(cell, size);
    // The count comes separately from the records: never read past the buffer.
    uint count = min(windowCount, uint(windows.length()));
    float nearest = kFarAway;
    for (uint i = 0u; i < count; ++i)
        nearest = min(nearest, distanceToWindow(point, windows[i].frame));
    return clamp(nearest, -kFarAway, kFarAway);
}

// The window influence after the window pass, from the distance and what the
// texture held.
float windowInfluenceNear(float nearest, float previous, ivec2 size)
{
    float reach = influenceRadius(size);
    float influence = nearest <= 0.0 ? 1.0 : exp(-nearest / reach);
    return max(clamp(finiteOrZero(previous), 0.0, 1.0), influence);
}

//@compute clear_decay local_size(16, 16)
//@include window_fade
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D windowInfluence;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D cursorInfluence;
layout(r16f, binding = HL_TEXTURE(2)) uniform image2D force;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, imageSize(force)))
        return;
    imageStore(windowInfluence, cell, vec4(fadedWindowInfluence(imageLoad(windowInfluence, cell).r)));
    imageStore(cursorInfluence, cell, vec4(0.0));
    imageStore(force, cell, vec4(0.0));
}

//@compute build_window_sdf local_size(16, 16)
#define SIMULATION_UNIFORMS_INDEX 2
//@include field_cells
//@include window_records
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D windowDistance;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D windowInfluence;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(windowDistance);
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size))
        return;
    float nearest = nearestWindow(cell, size);
    float previous = imageLoad(windowInfluence, cell).r;
    imageStore(windowDistance, cell, vec4(nearest));
    imageStore(windowInfluence, cell, vec4(windowInfluenceNear(nearest, previous, size)));
}

//@compute build_cursor_influence local_size(16, 16)
//@include field_cells
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D cursorInfluence;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(cursorInfluence);
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size))
        return;
    imageStore(cursorInfluence, cell, vec4(cursorInfluenceAt(cell, size)));
}

//@compute inject_forces local_size(16, 16)
//@include field_cells
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D windowInfluence;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D cursorInfluence;
layout(r16f, binding = HL_TEXTURE(2)) uniform image2D force;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(force);
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size))
        return;
    float total = injectedForce(cell, size, imageLoad(force, cell).r, imageLoad(windowInfluence, cell).r);
    imageStore(force, cell, vec4(total));
}

//@compute autopilot_forces local_size(16, 16)
//@include field_cells
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D force;

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(force);
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size))
        return;
    imageStore(force, cell, vec4(autopilotForce(cell, size)));
}

//@compute integrate_field local_size(16, 16)
//@include field_cells
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D currentField;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D force;
layout(r16f, binding = HL_TEXTURE(2)) uniform image2D nextField;
//@include field_integration_source

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = min(imageSize(currentField), imageSize(nextField));
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size))
        return;
    float next = integratedField(fieldAt(cell, size), neighbourSum(cell, size), imageLoad(force, cell).r);
    imageStore(nextField, cell, vec4(next));
}

//@shared field_step
// One whole frame of the field in one kernel. Textures 0 window influence,
// 1 cursor influence, 2 force, 3 the current field, 4 the next field; with
// FIELD_STEP_WINDOWS also 5 window distance, the window records at buffer 0,
// their count at bytes 1 and the block at bytes 2 (else the block at 0).
#ifdef FIELD_STEP_WINDOWS
#define SIMULATION_UNIFORMS_INDEX 2
#endif
//@include field_cells
layout(r16f, binding = HL_TEXTURE(0)) uniform image2D windowInfluence;
layout(r16f, binding = HL_TEXTURE(1)) uniform image2D cursorInfluence;
layout(r16f, binding = HL_TEXTURE(2)) uniform image2D force;
layout(r16f, binding = HL_TEXTURE(3)) uniform image2D currentField;
layout(r16f, binding = HL_TEXTURE(4)) uniform image2D nextField;
//@include field_integration_source
#ifdef FIELD_STEP_WINDOWS
layout(r16f, binding = HL_TEXTURE(5)) uniform image2D windowDistance;
//@include window_records
#endif

void main()
{
    ivec2 cell = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(force);
    ivec2 fieldSize = min(imageSize(currentField), imageSize(nextField));
    if (HL_THREAD_OUTSIDE_GRID || outsideTexture(cell, size) || outsideTexture(cell, fieldSize))
        return;
    // A value a later pass reads is stored and read back, as between the
    // passes: the next step sees the half float the texture holds, rounded
    // as the driver's store rounds it (llvmpipe truncates; packHalf2x16
    // would not).
    // clear_decay
    imageStore(windowInfluence, cell, vec4(fadedWindowInfluence(imageLoad(windowInfluence, cell).r)));
#ifdef FIELD_STEP_AUTOPILOT
    // autopilot_forces, then build_cursor_influence
    imageStore(force, cell, vec4(autopilotForce(cell, size)));
#else
#ifdef FIELD_STEP_WINDOWS
    // build_window_sdf
    float nearest = nearestWindow(cell, size);
    imageStore(windowDistance, cell, vec4(nearest));
    float previous = imageLoad(windowInfluence, cell).r;
    imageStore(windowInfluence, cell, vec4(windowInfluenceNear(nearest, previous, size)));
#endif
    // build_cursor_influence, then inject_forces on the cleared force
    imageStore(force, cell, vec4(injectedForce(cell, size, 0.0, imageLoad(windowInfluence, cell).r)));
#endif
    imageStore(cursorInfluence, cell, vec4(cursorInfluenceAt(cell, size)));
    // integrate_field
    float next = integratedField(fieldAt(cell, fieldSize), neighbourSum(cell, fieldSize), imageLoad(force, cell).r);
    imageStore(nextField, cell, vec4(next));
}

//@compute step_field local_size(16, 16)
//@include field_step

//@compute step_field_windows local_size(16, 16)
#define FIELD_STEP_WINDOWS
//@include field_step

//@compute step_field_autopilot local_size(16, 16)
#define FIELD_STEP_AUTOPILOT
//@include field_step
