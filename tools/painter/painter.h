#pragma once
// The whole painting: base scene, brush strokes, finish.
#include <cstdint>

#include "image.h"

namespace painter {

// How far the painting goes: the smooth base scene alone (quick to look at while changing it),
// or the scene repainted with brush strokes and finished.
enum class Stage { SCENE, PLATE };

// Paints the plate at width × height pixels. Same arguments, same pixels.
Picture paint(int width, int height, uint64_t seed, Stage stage = Stage::PLATE);

}  // namespace painter
