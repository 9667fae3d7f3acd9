import Halcyonite.Panels

// The net: the colour row ("Net Color"), the hole shape, the mesh and its
// physics.
TwoCardRowPanel { table: "net" }
