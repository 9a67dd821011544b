/*
 * Runs the steps in the order they depend on: PaintPicture needs DataOffset stored and a mode
 * accepted, and both refusals exit before it.
 */
#include "picshow/picshow.h"

#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/paint_picture.h"
#include "picshow/pc_services.h"

namespace picshow {

int RunPicshow(Program& program) {
  WorkOutDataStart(program);
  const std::uint16_t kind = DetectAdapter(program);
  if (kind == kNoAdapter) {
    WriteMessage(program, kNoCardMessage);
    return ExitWithCode(program, kNoCardExitCode);
  }
  Set(program, kAdapterKind, kind);
  if (!SetUpMode(program)) {
    WriteMessage(program, kWrongCardMessage);
    return ExitWithCode(program, kWrongCardExitCode);
  }
  // Returns normally even when the data ran out, so a partial picture still waits for a key.
  PaintPicture(program);
  WaitForKey(program);
  RestoreTextMode(program);
  return ExitWithCode(program, kShownExitCode);
}

}  // namespace picshow
