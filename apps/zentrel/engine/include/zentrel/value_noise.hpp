#pragma once

namespace zentrel {

// Smooth 3-D value noise in [-1, 1]: a hashed value at every integer lattice point, blended with
// a quintic fade.
float value_noise_3d(float x, float y, float z);

} // namespace zentrel
