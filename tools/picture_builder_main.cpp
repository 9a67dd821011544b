// picture_builder build PICTURE.png|PICTURE.pcx PICSHOW.EXE
//   writes the picture program around a 320x200 picture of up to 256 colours.
// picture_builder extract PICSHOW.EXE PICTURE.png
//   takes the picture back out as a palette PNG.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/snapshot/png_file.h"
#include "tools/pcx_file.h"
#include "tools/picture_builder.h"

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

int Build(const std::string& input, const std::string& output) {
  std::string error;
  std::optional<platform::IndexedPicture> picture;
  if (EndsWith(input, ".pcx")) {
    const auto file = ReadFile(input);
    if (!file) return Fail("cannot read " + input);
    picture = tools::DecodePcx(*file, &error);
    if (!picture) return Fail(input + ": " + error);
  } else {
    picture = platform::ReadIndexedPng(input, &error);  // its reasons name the file
    if (!picture) return Fail(error);
  }
  const auto exe = tools::BuildPictureProgram(*picture, &error);
  if (!exe) return Fail(input + ": " + error);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(exe->data()), static_cast<std::streamsize>(exe->size()));
  out.close();
  if (!out) return Fail("cannot write " + output);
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

}  // namespace

namespace {

constexpr platform::CommandHelp kHelp{"picture_builder",
                                      R"(Usage: picture_builder build PICTURE.png|PICTURE.pcx PICSHOW.EXE
       picture_builder extract PICSHOW.EXE PICTURE.png
build wraps a 320x200 picture of up to 256 colours into the picture
program, a DOS executable that is also a picture file. extract takes the
picture back out as a palette PNG.

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
                                      platform::kToolUsageExit};

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  if (argc == 4 && std::string(argv[1]) == "build") return Build(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "extract") return Extract(argv[2], argv[3]);
  std::cerr << "usage: picture_builder build PICTURE.png|PICTURE.pcx PICSHOW.EXE\n"
               "       picture_builder extract PICSHOW.EXE PICTURE.png\n";
  return 2;
}
