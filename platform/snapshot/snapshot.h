// The final screen of a run, written to the file named by PC_SNAPSHOT.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/console.h"

namespace platform {

// 25 lines of 80 cells, each cell four upper-case hex digits: the
// character code, then the attribute (a blank in 07h is "2007").
std::string FormatTextSnapshot(pc::TextMemory cells);
inline constexpr std::size_t kTextSnapshotBytes = pc::kTextRows * (pc::kTextColumns * 4 + 1);
// Reads that form back into text memory bytes; nothing if malformed.
std::optional<std::string> ParseTextSnapshot(const std::string& text);

// Whether the name asks for a PNG: it ends in ".png".
bool IsPngName(const std::string& path);

// Writes the snapshot; the form follows the file name. A .png name gets
// the last graphics picture shown, at its own resolution, or else the text
// screen drawn through the VGA font at 640x400 (blinking characters lit,
// no cursor); any other name gets the text dump above. Returns false and
// fills error when the file cannot be written. The programs' own, which
// loads the PNG writer from its module (snapshot_loader.cpp); the page
// has one that refuses.
bool WriteSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                   const std::optional<pc::PixelFrame>& pixels, std::string* error);

// As WriteSnapshot, the PNG writer linked in (the tools, which have no
// module beside them).
bool WriteLinkedSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                         const std::optional<pc::PixelFrame>& pixels, std::string* error);

// The text dump, and the PNG (linked in: the modules and the tools).
bool WriteTextSnapshot(const std::string& path, std::optional<pc::TextMemory> text, std::string* error);
bool WritePngSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                      const std::optional<pc::PixelFrame>& pixels, std::string* error);

}  // namespace platform
