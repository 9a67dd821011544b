// Writes the NASM include file that gives the 8086 display program the
// image layout and the ports it programs, from the same headers the C++
// program and the picture builder use, so the two cannot drift apart.
//
//   asm_layout OUTPUT.inc
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "picshow/detect_adapter.h"
#include "picshow/image_layout.h"
#include "picshow/pc_services.h"
#include "picshow/picshow.h"
#include "platform/quote_text.h"

namespace {

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0%04Xh", value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: asm_layout OUTPUT.inc\n";
    return 2;
  }
  using namespace picshow;
  std::string out = "; Made by asm_layout from picshow/image_layout.h and picshow/pc_services.h; do not edit.\n";
  auto equ = [&out](const char* name, unsigned value) { out += std::string(name) + " equ " + Hex(value) + "\n"; };

  out += "\n; The picture header and the fixed parts of the image.\n";
  equ("ImageLength", kImageLength);
  equ("DataOffset", kDataOffset.offset);
  equ("Width", kWidth.offset);
  equ("Height", kHeight.offset);
  equ("BytesPerLine", kBytesPerLine.offset);
  equ("Planes", kPlanes.offset);
  equ("Encoding", kEncoding.offset);
  equ("Palette", kPalette);
  equ("PaletteEntries", kPaletteEntries);
  equ("NoCardMessage", kNoCardMessage);
  equ("WrongCardMessage", kWrongCardMessage);
  equ("HerculesTextTable", kHerculesTextTable);
  equ("HerculesGraphicsTable", kHerculesGraphicsTable);
  equ("CrtcTableBytes", kCrtcTableBytes);
  equ("CodeStart", kCodeStart);
  equ("CodeEnd", kCodeEnd);
  equ("DataOffsetBase", kDataOffsetBase);
  equ("Paragraph", kParagraph);
  equ("RunLengthEncoding", kRunLengthEncoding);
  equ("RunCodeMark", kRunCodeMark);
  equ("RunCountMask", kRunCountMask);

  out += "\n; Working storage.\n";
  equ("AdapterKind", kAdapterKind.offset);
  equ("SourceOffset", kSourceOffset.offset);
  equ("SourceSegment", kSourceSegment.offset);
  equ("ScreenLines", kScreenLines.offset);
  equ("ScreenBytesPerLine", kScreenBytesPerLine.offset);
  equ("VideoSegment", kVideoSegment.offset);
  equ("LineOffsets", kLineOffsets.offset);
  equ("LineIndex", kLineIndex.offset);
  equ("ClipBytes", kClipBytes.offset);
  equ("PlaneBytes", kPlaneBytes.offset);
  equ("SourceBytes", kSourceBytes.offset);
  equ("StateBuffer", kStateBuffer);
  equ("SavedTicksLow", kSavedTicksLow.offset);
  equ("SavedTicksHigh", kSavedTicksHigh.offset);

  out += "\n; Adapter kinds and exit codes.\n";
  equ("KindCga", kCga);
  equ("KindEga", kEga);
  equ("KindHercules", kHercules);
  equ("KindVga", kVga);
  equ("NoAdapter", kNoAdapter);
  equ("NoCardExitCode", kNoCardExitCode);
  equ("WrongCardExitCode", kWrongCardExitCode);

  out += "\n; Memory and ports.\n";
  equ("VideoRomSegment", kVideoRomSegment);
  equ("OptionRomSignature", kOptionRomSignature);
  equ("MonoSegment", kMonoSegment);
  equ("ColourSegment", kColourSegment);
  equ("GraphicsSegment", kGraphicsSegment);
  equ("CrtcIndexPort", kCrtcIndexPort);
  equ("ModeControlPort", kModeControlPort);
  equ("MonoStatusPort", kMonoStatusPort);
  equ("HerculesConfigPort", kHerculesConfigPort);
  equ("RetraceBit", kRetraceBit);
  equ("VideoEnable", kVideoEnable);
  equ("DacPixelMaskPort", kDacPixelMaskPort);
  equ("DacWriteIndexPort", kDacWriteIndexPort);
  equ("SequencerIndexPort", kSequencerIndexPort);
  equ("MapMaskIndex", kMapMaskIndex);

  std::ofstream file(argv[1], std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::cerr << "asm_layout: cannot write " << platform::QuoteText(argv[1]) << "\n";
    return 1;
  }
  return 0;
}
