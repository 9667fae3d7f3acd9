import Halcyonite.Panels

// The contour lines: line density and width, damping and cursor force.
TwoCardRowPanel { table: "contour" }
