// The snapshot module's entry point: the only name it exports.
#include "platform/snapshot/snapshot_module.h"

#include <exception>
#include <string>
#include <type_traits>

#include "platform/program_module.h"
#include "platform/snapshot/snapshot.h"

extern "C" __attribute__((visibility("default"))) bool zavovu_write_png_snapshot(const char* path,
                                                                                 const std::uint8_t* text,
                                                                                 const pc::PixelFrame* pixels,
                                                                                 char* error, std::size_t error_size) {
  // Declared outside the try so that both a refusal by WritePngSnapshot and a caught exception can
  // leave their message in it for the copy at the end.
  std::string reason;
  try {
    std::optional<pc::TextMemory> cells;
    // text carries no length, so the caller must supply at least kTextBytes bytes. When text and
    // pixels are both null, WritePngSnapshot refuses with a reason.
    if (text) cells.emplace(text, pc::kTextBytes);
    std::optional<pc::PixelFrame> picture;
    if (pixels) picture = *pixels;
    if (platform::WritePngSnapshot(path ? path : "", cells, picture, &reason)) return true;
  } catch (const std::exception& failure) {
    // Turns a standard exception, such as a failed allocation, into false with a reason instead of
    // letting it leave the C entry point.
    reason = failure.what();
  }
  platform::PassModuleReason(reason, error, error_size);
  return false;
}

// The declaration's type and the entry's must agree.
static_assert(std::is_same_v<decltype(&zavovu_write_png_snapshot), ZavovuWritePngSnapshot>);
