import Halcyonite.Panels

// The pulse rings: density, thickness, speed, damping, glow, turbulence,
// fill and the cursor's response.
TwoCardRowPanel { table: "pulse" }
