// Writes the NASM include file that gives the 8086 display program the
// image layout, the ports, segments and modes it programs and its table of
// display modes, from the same headers the C++ program, the emulated PC and
// the picture builder use, so the two programs cannot drift apart.
//
//   asm_layout OUTPUT.inc
#include <bit>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "pc/machine/hercules_card.h"
#include "pc/machine/vga_dac.h"
#include "pc/machine/vga_sequencer.h"
#include "pc/machine/video.h"
#include "pc/video_modes.h"
#include "picshow/detect_adapter.h"
#include "picshow/display_modes.h"
#include "picshow/image_layout.h"
#include "picshow/picshow.h"
#include "platform/command_line.h"
#include "platform/quote_text.h"

namespace {

constexpr platform::CommandHelp kHelp{"asm_layout",
                                      R"(Usage: {} OUTPUT.inc
Writes the NASM include file of the 8086 display program: the picture
image's layout, its working storage, the adapter kinds, exit codes and the
ports it programs, as equ lines from the C++ program's own headers.

Exit codes: 0 written, 1 unwritable, 2 usage error.
)",
                                      platform::kToolUsageExit};

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0%04Xh", value);
  return text;
}

// A mode record as the program reads it: lines, bytes a line, segment,
// then the bank interleave as a shift and a mask, then the BIOS mode.
std::string ModeRecord(const char* label, const picshow::DisplayMode& mode) {
  const unsigned banks = mode.banks;
  const unsigned shift = static_cast<unsigned>(std::countr_zero(banks));
  return std::string(label) + ": dw " + Hex(mode.lines) + ", " + Hex(mode.bytes_per_line) + ", " + Hex(mode.segment) +
         ", " + Hex(shift) + ", " + Hex(banks - 1) + "\n        db " + Hex(mode.bios_mode) + "\n";
}

constexpr bool PowerOfTwo(unsigned value) { return std::has_single_bit(value); }
static_assert(PowerOfTwo(picshow::kCgaMode.banks) && PowerOfTwo(picshow::kEgaMode.banks) &&
                  PowerOfTwo(picshow::kVgaPlanarMode.banks) && PowerOfTwo(picshow::kVgaByteMode.banks) &&
                  PowerOfTwo(picshow::kHerculesMode.banks) && PowerOfTwo(picshow::kBankBytes),
              "the program finds a line's bank with a shift and a mask");

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  if (argc != 2) return platform::UsageError(kHelp, "expects OUTPUT.inc");
  using namespace picshow;
  std::string out =
      "; Made by asm_layout from picshow/image_layout.h, picshow/display_modes.h and pc/machine/*.h; do not edit.\n";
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
  equ("VideoRomSegment", pc::kVideoRomSegment);
  equ("OptionRomSignature", pc::kOptionRomSignature);
  equ("MonoSegment", pc::kMonoSegment);
  equ("ColourSegment", pc::kColourSegment);
  equ("CrtcIndexPort", pc::kCrtcIndexPort);
  equ("CrtcDataPort", pc::kCrtcDataPort);
  equ("ModeControlPort", pc::kModeControlPort);
  equ("MonoStatusPort", pc::kMonoStatusPort);
  equ("HerculesConfigPort", pc::kHerculesConfigPort);
  equ("RetraceBit", pc::kVerticalSyncBit);
  equ("VideoEnable", pc::kVideoEnable);
  equ("AllowGraphics", pc::kAllowGraphics);
  equ("ForbidGraphics", kForbidGraphics);
  equ("HerculesGraphicsControl", kHerculesGraphicsControl);
  equ("HerculesTextControl", kHerculesTextControl);
  equ("HerculesPageWords", kHerculesPageWords);
  equ("TextPageWords", kTextPageWords);
  equ("RetracePolls", kRetracePolls);
  equ("BlankCell", pc::kBlankCell);
  equ("DacPixelMaskPort", pc::kDacPixelMaskPort);
  equ("DacWriteIndexPort", pc::kDacWriteIndexPort);
  equ("DacDataPort", pc::kDacDataPort);
  equ("SequencerIndexPort", pc::kSequencerIndexPort);
  equ("SequencerDataPort", pc::kSequencerDataPort);
  equ("MapMaskIndex", pc::kMapMaskRegister);
  equ("AllPlanes", pc::kAllPlanes);

  out += "\n; BIOS modes and their marks in the static functionality table.\n";
  equ("ColourTextMode", pc::kColourTextMode);
  equ("MonoTextMode", pc::kMonoTextMode);
  auto mark = [&equ](const std::string& name, ModeMark m) {
    equ((name + "Byte").c_str(), static_cast<unsigned>(m.byte));
    equ((name + "Bit").c_str(), m.bit);
  };
  mark("MonoTextMark", kMonoTextMark);
  mark("EgaMonoMark", kEgaMonoMark);
  mark("EgaColourMark", kEgaColourMark);
  mark("VgaMarks", kVgaMarks);

  out += "\n; The display modes, as records of these fields.\n";
  equ("ModeLines", 0);
  equ("ModeBytes", 2);
  equ("ModeSegment", 4);
  equ("ModeBankShift", 6);
  equ("ModeBankMask", 8);
  equ("ModeBios", 10);
  equ("BankShift", static_cast<unsigned>(std::countr_zero(kBankBytes)));
  out += "%macro DisplayModeTable 0\n";
  out += ModeRecord("CgaMode", kCgaMode);
  out += ModeRecord("EgaMode", kEgaMode);
  out += ModeRecord("VgaPlanarMode", kVgaPlanarMode);
  out += ModeRecord("VgaByteMode", kVgaByteMode);
  out += ModeRecord("HerculesMode", kHerculesMode);
  out += "%endmacro\n";

  std::ofstream file(argv[1], std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::cerr << "asm_layout: cannot write " << platform::QuoteText(argv[1]) << "\n";
    return 1;
  }
  return 0;
}
