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
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/command_line.h"
#include "platform/snapshot/png_file.h"
#include "tools/pcx_file.h"
#include "tools/picture_builder.h"
#include "tools/picture_colours.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  std::string end = text.substr(text.size() - tail.size());
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == tail;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Fail(const std::string& message) {
  std::cerr << "picture_builder: " << message << "\n";
  return 1;
}

// A PNG of more than 256 colours has no palette of its own to keep.
std::optional<tools::SourcePicture> ReadPicture(const std::string& input, std::string* error) {
  if (EndsWith(input, ".pcx")) {
    const auto file = ReadFile(input);
    if (!file) {
      *error = "cannot read " + input;
      return std::nullopt;
    }
    const auto picture = tools::DecodePcx(*file, error);
    if (!picture) {
      *error = input + ": " + *error;
      return std::nullopt;
    }
    return tools::FromIndexed(*picture);
  }
  auto colours = platform::ReadPng(input, error);  // its reasons name the file
  if (!colours) return std::nullopt;
  tools::SourcePicture picture{std::move(*colours), std::nullopt};
  const std::unordered_set<std::uint32_t> distinct(picture.colours.pixels.begin(), picture.colours.pixels.end());
  if (distinct.size() <= 256) {
    picture.indexed = platform::ReadIndexedPng(input, error);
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
  if (!exe) return Fail(input + ": " + error);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(exe->data()), static_cast<std::streamsize>(exe->size()));
  out.close();
  if (!out) return Fail("cannot write " + output);
  std::cout << input << ": " << tools::DescribeColours(report) << "\n";
  return 0;
}

int Extract(const std::string& input, const std::string& output) {
  const auto file = ReadFile(input);
  if (!file) return Fail("cannot read " + input);
  std::string error;
  const auto picture = tools::ExtractPicture(*file, &error);
  if (!picture) return Fail(input + ": " + error);
  if (!platform::WriteIndexedPng(output, *picture, &error)) return Fail(error);
  return 0;
}

constexpr platform::CommandHelp kHelp{
    "picture_builder",
    R"(Usage: picture_builder build [--planes 1|2|3|4|8] [--raw] [--dither] PICTURE.png|PICTURE.pcx PICSHOW.EXE
       picture_builder extract PICSHOW.EXE PICTURE.png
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

}  // namespace

int main(int argc, char** argv) {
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
        return platform::UsageError(kHelp, "--planes takes 1, 2, 3, 4 or 8, not \"" + n + "\"");
      }
      form.planes = std::stoi(n);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) return Usage();
  return Build(files[0], files[1], form, dither);
}
