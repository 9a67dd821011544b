#include "pc/text_picture.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/snapshot.h"
#include "platform/vga_font_file.h"

namespace platform {

bool WritePngSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                      const std::optional<pc::PixelFrame>& pixels, std::string* error) {
  // A picture that was shown is the snapshot, at its mode's own resolution;
  // else the text screen as the VGA shows it, through its font, 640x400.
  if (pixels) return WritePng(path, *pixels, error);
  if (!text) {
    if (error) *error = "no text screen to write";
    return false;
  }
  auto font = platform::LoadVgaFont(error);
  return font && WritePng(path, pc::DrawTextPicture(*text, *font), error);
}

bool WriteLinkedSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                         const std::optional<pc::PixelFrame>& pixels, std::string* error) {
  return IsPngName(path) ? WritePngSnapshot(path, text, pixels, error) : WriteTextSnapshot(path, text, error);
}

}  // namespace platform
