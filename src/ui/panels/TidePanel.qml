import Halcyonite.Panels

// The tide: the two wave trains' periods, the waves, the shore and the foam,
// and the breathing.
TwoCardRowPanel { table: "tide" }
