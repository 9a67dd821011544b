// The PNG snapshot writer lives in a module of its own, zavovu-snapshot.so
// beside the programs, so a program that writes no PNG never loads libpng
// and zlib (some 200 kB of a terminal run's memory). The programs load it
// only when a .png snapshot is asked for (snapshot_loader.cpp) and call its
// one entry point; like the window module, it is built with them against
// the same headers and C++ library, so a PixelFrame crosses as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/pixel_frame.h"

// The module's file name, looked for in the running program's directory.
#define ZAVOVU_SNAPSHOT_MODULE_FILE "zavovu-snapshot.so"
#define ZAVOVU_SNAPSHOT_ENTRY "zavovu_write_png_snapshot"

extern "C" {

// Writes the PNG snapshot of the picture (pixels, or null) or else of the
// text screen (text: the 4,000 bytes of text memory, or null); false with
// a one-line reason copied into error (always terminated, cut to
// error_size).
using ZavovuWritePngSnapshot = bool (*)(const char* path, const std::uint8_t* text, const pc::PixelFrame* pixels,
                                        char* error, std::size_t error_size);

bool zavovu_write_png_snapshot(const char* path, const std::uint8_t* text, const pc::PixelFrame* pixels, char* error,
                               std::size_t error_size);
}
