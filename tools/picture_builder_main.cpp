// picture_builder build [--planes 1|2|3|4|8] [--raw] [--dither] PICTURE.png|PICTURE.pcx PICSHOW.EXE
//   writes the picture program around a picture: 8 planes (the default) a
//   byte a pixel, up to 256 colours; 2 to 4 bit-planes, up to 4 to 16
//   colours; 1 plane, two colours. A picture of more colours than its
//   form holds is reduced (dithered with --dither). Run-length coded
//   unless --raw. It says how many colours went in and came out.
// picture_builder extract PICSHOW.EXE PICTURE.png
//   takes the picture back out as a palette PNG, from an image of any form.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pc/machine/dos_loader.h"
#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"
#include "platform/snapshot/png_file.h"
#include "tools/pcx_file.h"
#include "tools/picture_builder.h"
#include "tools/picture_colours.h"

namespace {

// The tail must be given in lower case, as only the end of text is converted: PICTURE.PCX matches
// ".pcx".
bool EndsWith(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  std::string end = text.substr(text.size() - tail.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == tail;
}

// The largest PCX file a picture within the builder's limits can take: the
// header, every byte coded alone (a run code and the value), the palette.
constexpr std::size_t kMaxPcxBytes = 128 + 2 * tools::kPictureLimits.max_pixels + 769;

// Returns exit code 1 so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "picture_builder: " << message << "\n";
  return 1;
}

// A PNG of more than 256 colours has no palette of its own to keep.
std::optional<tools::SourcePicture> ReadPicture(const std::string& input, std::string* error) {
  if (EndsWith(input, ".pcx")) {
    const auto file = platform::ReadRegularFile(input, kMaxPcxBytes, error);
    const auto picture = file ? tools::DecodePcx(*file, error) : std::nullopt;
    if (!picture) {
      *error = platform::QuoteText(input) + ": " + *error;
      return std::nullopt;
    }
    return tools::FromIndexed(*picture);
  }
  // Both readings judge the header against the builder's limits first.
  auto colours = platform::ReadPng(input, error, tools::kPictureLimits);  // its reasons name the file
  if (!colours) return std::nullopt;
  tools::SourcePicture picture{std::move(*colours), std::nullopt};
  if (tools::CountColours(picture.colours.pixels) <= 256) {
    picture.indexed = platform::ReadIndexedPng(input, error, tools::kPictureLimits);
    if (!picture.indexed) return std::nullopt;
  }
  return picture;
}

int Build(const std::string& input, const std::string& output, const tools::PictureForm& form, bool dither) {
  std::string error;
  const auto picture = ReadPicture(input, &error);
  if (!picture) return Fail(error);
  tools::ColourReport report;
  const platform::IndexedPicture fitted = tools::FitColours(*picture, form.planes, dither, &report);
  const auto exe = tools::BuildPictureProgram(fitted, form, &error);
  if (!exe) return Fail(platform::QuoteText(input) + ": " + error);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(exe->data()), static_cast<std::streamsize>(exe->size()));
  out.close();
  if (!out) return Fail("cannot write " + platform::QuoteText(output));
  std::cout << platform::QuoteText(input) << ": " << tools::DescribeColours(report) << "\n";
  return 0;
}

int Extract(const std::string& input, const std::string& output) {
  std::string error;
  const auto file = platform::ReadRegularFile(input, pc::kMaxExecutableBytes, &error);
  if (!file) return Fail(platform::QuoteText(input) + ": " + error);
  const auto picture = tools::ExtractPicture(*file, &error);
  if (!picture) return Fail(platform::QuoteText(input) + ": " + error);
  if (!platform::WriteIndexedPng(output, *picture, &error)) return Fail(error);
  return 0;
}

constexpr platform::CommandHelp kHelp{
    "picture_builder",
    R"(Usage: {} build [--planes 1|2|3|4|8] [--raw] [--dither] PICTURE.png|PICTURE.pcx PICSHOW.EXE
       {} extract PICSHOW.EXE PICTURE.png
build wraps a picture into the picture program, a DOS executable that is
also a picture file: 8 planes (the default) a byte a pixel, up to 256
colours; 2 to 4 bit-planes, up to 4 to 16 colours; 1 plane, 2 colours.
A picture of more colours than its form holds is reduced by median cut,
with --dither dithered. --raw stores the lines uncoded. build says how
many colours went in and came out. extract takes the picture of an image of
any form back out as a palette PNG.

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
    platform::kToolUsageExit};

int Usage() {
  return platform::UsageError(kHelp,
                              "build takes a PICTURE and a PICSHOW.EXE, extract a PICSHOW.EXE and a PICTURE.png");
}

int BuildOrExtract(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--planes", "--raw", "--dither"}))
    return *answered;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  if (args.empty() || args[0] != "build") return Usage();
  tools::PictureForm form;
  bool dither = false;
  std::vector<std::string> files;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--raw") {
      form.raw = true;
    } else if (args[i] == "--dither") {
      dither = true;
    } else if (args[i] == "--planes") {
      if (++i == args.size()) return Usage();
      const std::string& n = args[i];
      if (n != "1" && n != "2" && n != "3" && n != "4" && n != "8") {
        return platform::UsageError(kHelp, "--planes takes 1, 2, 3, 4 or 8, not " + platform::QuoteText(n));
      }
      form.planes = std::stoi(n);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return Usage();
  return Build(files[0], files[1], form, dither);
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return BuildOrExtract(argc, argv); });
}
