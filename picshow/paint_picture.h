// Painting the picture line by line into the video memory that the line
// table names, plane by plane for planar pictures, from raw or run-length
// coded data.
//
// The painter never reads outside the image: when the data runs out before
// the lines to paint are done, the line being painted keeps what it got and
// painting stops there. A run code of count 0 (C0h) takes its value byte
// and writes nothing; decoding goes on with the next code.
#pragma once

#include <cstdint>
#include <optional>

#include "picshow/program_image.h"

namespace picshow {

// Works out DataStart into DataOffset: the stored base, rounded up as the
// end of the code lies past a paragraph boundary.
void WorkOutDataStart(Program& program);

// Needs an accepted SetUpMode.
void PaintPicture(Program& program);

// One plane line from source to the screen line at destination. Returns
// the source advanced past the line's data, or nothing when the data ran
// out first. Run-length data adds the bytes read to SourceBytes.
std::optional<FarPointer> DrawPlaneLine(Program& program, FarPointer source, FarPointer destination);

// Sequencer map mask: which planes the following video writes reach.
void SetMapMask(Program& program, std::uint8_t mask);

}  // namespace picshow
