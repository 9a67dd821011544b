// make_icon: cuts a square icon out of one of our own pictures.
//
//   make_icon PICTURE.png X Y WIDTH HEIGHT SIZE|WxH ICON.png [--keep RRGGBB]
//
// Takes the region of WIDTH by HEIGHT pixels at X, Y (the caller picks the
// region's shape so that it is square as the picture is shown: the PC's
// pixels are taller than wide) and scales it to SIZE by SIZE (or W by H,
// for a picture of another shape): each icon
// pixel is the mean of the picture pixels under it, or, where the icon is
// larger than the region, the nearest one, so the pixel art stays crisp.
// With --keep, only the pixels of that one colour are the icon's (a figure
// of the title board, without the black around it or the edges of its
// neighbours); the rest is clear, and an icon pixel is as opaque as the
// share of kept pixels under it.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/snapshot/png_file.h"

namespace {

constexpr platform::CommandHelp kHelp{"make_icon",
                                      R"(Usage: {} PICTURE.png X Y WIDTH HEIGHT SIZE|WxH ICON.png [--keep RRGGBB]
Cuts the region of WIDTH by HEIGHT pixels at X, Y out of the picture and
scales it to a square icon of SIZE by SIZE pixels, or to W by H (1 to
1024 each): averaged where it shrinks, nearest pixel where it grows.
The icon is an RGBA PNG. With --keep, only the pixels of colour RRGGBB
(hex) are drawn and the rest is transparent.

Exit codes: 0 written, 1 unreadable, unwritable or a region outside the
picture, 2 usage error.
)",
                                      platform::kToolUsageExit};

bool ParseInt(std::string_view text, int* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "SIZE" for a square, "WxH" otherwise; each 1 to 1024.
bool ParseSize(std::string_view text, int* w, int* h) {
  const std::size_t x = text.find('x');
  const bool ok = x == std::string_view::npos ? ParseInt(text, w) && ParseInt(text, h)
                                              : ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h);
  return ok && *w >= 1 && *w <= 1024 && *h >= 1 && *h <= 1024;
}

// The mean colour of the kept pixels of the box, opaque as their share of
// it; every pixel is kept when keep is empty.
std::uint32_t Mean(const pc::PixelFrame& picture, int x0, int y0, int x1, int y1, std::optional<std::uint32_t> keep) {
  std::uint64_t r = 0, g = 0, b = 0, kept = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      ++n;
      if (keep && p != *keep) continue;
      r += p >> 16 & 0xFF;
      g += p >> 8 & 0xFF;
      b += p & 0xFF;
      ++kept;
    }
  }
  if (kept == 0) return 0;
  const std::uint64_t alpha = (255 * kept + n / 2) / n;
  return static_cast<std::uint32_t>(alpha << 24 | (r + kept / 2) / kept << 16 | (g + kept / 2) / kept << 8 |
                                    (b + kept / 2) / kept);
}

bool ParseColour(std::string_view text, std::uint32_t* colour) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *colour, 16);
  return text.size() == 6 && ec == std::errc() && end == text.data() + text.size();
}

int Cut(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp, {"--keep"})) return *answered;
  int x = 0, y = 0, width = 0, height = 0, out_w = 0, out_h = 0;
  std::optional<std::uint32_t> keep;
  if (argc == 10 && std::string_view(argv[8]) == "--keep") {
    std::uint32_t colour = 0;
    if (!ParseColour(argv[9], &colour)) return platform::UsageError(kHelp, "--keep takes a colour RRGGBB in hex");
    keep = colour;
  }
  if ((argc != 8 && !keep) || !ParseInt(argv[2], &x) || !ParseInt(argv[3], &y) || !ParseInt(argv[4], &width) ||
      !ParseInt(argv[5], &height) || !ParseSize(argv[6], &out_w, &out_h)) {
    return platform::UsageError(kHelp, "expects PICTURE.png X Y WIDTH HEIGHT SIZE|WxH ICON.png");
  }
  std::string error;
  const auto picture = platform::ReadPng(argv[1], &error);
  if (!picture) {
    std::cerr << "make_icon: " << error << "\n";
    return 1;
  }
  if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > picture->width || y + height > picture->height) {
    std::cerr << "make_icon: the region lies outside the " << picture->width << "x" << picture->height << " picture "
              << platform::QuoteText(argv[1]) << "\n";
    return 1;
  }
  pc::PixelFrame icon{out_w, out_h, std::vector<std::uint32_t>(static_cast<std::size_t>(out_w * out_h)), 1, 1};
  for (int row = 0; row < out_h; ++row) {
    for (int col = 0; col < out_w; ++col) {
      int x0 = x + col * width / out_w, x1 = x + (col + 1) * width / out_w;
      int y0 = y + row * height / out_h, y1 = y + (row + 1) * height / out_h;
      // Growing: the one pixel under the icon pixel's centre.
      if (x1 <= x0) x0 = x + (2 * col + 1) * width / (2 * out_w), x1 = x0 + 1;
      if (y1 <= y0) y0 = y + (2 * row + 1) * height / (2 * out_h), y1 = y0 + 1;
      icon.pixels[static_cast<std::size_t>(row * out_w + col)] = Mean(*picture, x0, y0, x1, y1, keep);
    }
  }
  if (!platform::WriteRgbaPng(argv[7], icon, &error)) {
    std::cerr << "make_icon: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return Cut(argc, argv); });
}
