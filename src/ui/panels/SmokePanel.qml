import Halcyonite.Panels

// The smoke: body density, coverage, softness, turbulence, glow and
// particles.
TwoCardRowPanel { table: "smoke" }
