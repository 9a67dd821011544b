// artpack: packs an art source into a packed screen image.
//
//   artpack SOURCE.art OUTPUT.bin [--size N]
//   artpack SOURCE.art --picture PICTURE.png
//
// With --size the image is padded to exactly N bytes with next-row codes,
// which change nothing once every row is written, and refused if larger.
// --picture draws the art as a VGA shows it instead (for the icons).
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "pc/text_mode.h"
#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/snapshot/snapshot.h"
#include "tools/art_source.h"
#include "tools/screen_packer.h"

namespace {

constexpr platform::CommandHelp kHelp{"artpack",
                                      R"(Usage: {} SOURCE.art (OUTPUT.bin [--size N] | --picture PICTURE.png)
Packs an art source into a packed screen image, the form the reader
carries its title board and viewer frame in.

  --size N     pad the image to exactly N bytes; refuse it when larger
  --picture    draw the art as the VGA shows it, 640x400, into a PNG

Exit codes: 0 written, 1 refused or unreadable, 2 usage error.
)",
                                      platform::kToolUsageExit};

int Pack(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--size", "--picture"})) return *answered;
  const bool picture = argc == 4 && std::string(argv[2]) == "--picture";
  if (argc != 3 && !picture && !(argc == 5 && std::string(argv[3]) == "--size")) {
    return platform::UsageError(kHelp, "expects SOURCE.art and OUTPUT.bin [--size N], or --picture PICTURE.png");
  }
  std::string error;
  const auto art = tools::LoadArtFile(argv[1], &error);
  if (!art) {
    std::cerr << "artpack: " << error << "\n";
    return 1;
  }
  if (picture) {
    std::array<std::uint8_t, pc::kTextBytes> cells{};
    for (std::size_t i = 0; i < art->cells.size(); ++i) {
      cells[2 * i] = art->cells[i].ch;
      cells[2 * i + 1] = art->cells[i].attr;
    }
    if (!platform::WriteLinkedSnapshot(argv[3], pc::TextMemory(cells), std::nullopt, &error)) {
      std::cerr << "artpack: " << error << "\n";
      return 1;
    }
    return 0;
  }
  std::vector<std::uint8_t> image = tools::PackScreenImage(*art);
  if (argc == 5) {
    const long size = std::strtol(argv[4], nullptr, 10);
    if (size <= 0 || static_cast<std::size_t>(size) < image.size()) {
      std::cerr << "artpack: " << platform::QuoteText(argv[1]) << " packs to " << image.size() << " bytes, more than "
                << platform::QuoteText(argv[4]) << "\n";
      return 1;
    }
    image.resize(static_cast<std::size_t>(size), 24);
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!out) {
    std::cerr << "artpack: cannot write " << platform::QuoteText(argv[2]) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return Pack(argc, argv); });
}
