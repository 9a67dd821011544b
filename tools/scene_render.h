// The picture PICSHOW shows: dusk over a mountain lake, rendered from
// formulas alone. A striped sun sinks into a valley between three ridges
// fading into the haze, stars come out above, and the lake mirrors it all
// in ripples under a lone fisher's boat. Every run gives the same pixels.
#pragma once

#include "platform/snapshot/png_file.h"

namespace tools {

// 320x200, palette of 256: entries 0-15 the text colours, 16-255 the
// scene's gradients, every colour on the VGA DAC's 6-bit grid.
platform::IndexedPicture RenderScene();

}  // namespace tools
