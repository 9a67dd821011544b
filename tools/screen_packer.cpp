#include "tools/screen_packer.h"

#include "pc/attribute.h"
#include "reader/screen/packed_image.h"

namespace tools {
namespace {

using reader::kPackCharRun;
using reader::kPackMaxRun;
using reader::kPackNextRow;
using reader::kPackSpaceRun;
using reader::kPackToggleBlink;

struct Packer {
  std::vector<std::uint8_t> out;
  std::uint8_t attr = 0;  // the expander starts black on black

  void Become(std::uint8_t wanted) {
    if (pc::Foreground(wanted) != pc::Foreground(attr)) out.push_back(pc::Foreground(wanted));
    if (pc::Background(wanted) != pc::Background(attr)) {
      out.push_back(static_cast<std::uint8_t>(reader::kPackBackgroundFirst + pc::Background(wanted)));
    }
    if (pc::Blinks(wanted) != pc::Blinks(attr)) out.push_back(kPackToggleBlink);
    attr = wanted;
  }

  void Emit(std::uint8_t ch, std::uint8_t cell_attr, int count) {
    Become(cell_attr);
    while (count > 0) {
      const int n = count < kPackMaxRun ? count : kPackMaxRun;
      if (ch == ' ' && n >= 2) {
        out.push_back(kPackSpaceRun);
        out.push_back(static_cast<std::uint8_t>(n - 1));
      } else if (ch < 32 || n > 3) {
        out.push_back(kPackCharRun);
        out.push_back(static_cast<std::uint8_t>(n - 1));
        out.push_back(ch);
      } else {
        for (int i = 0; i < n; ++i) out.push_back(ch);
      }
      count -= n;
    }
  }
};

}  // namespace

std::vector<std::uint8_t> PackScreenImage(const Art& art) {
  Packer packer;
  std::size_t content_end = 0;  // bytes up to the last row that draws anything
  for (int row = 1; row <= kArtRows; ++row) {
    if (row > 1) packer.out.push_back(kPackNextRow);
    int last = 0;  // last drawn column of the row
    for (int col = 1; col <= kArtColumns; ++col) {
      if (art.at(row, col).drawn) last = col;
    }
    int col = 1;
    while (col <= last) {
      const ArtCell& first = art.at(row, col);
      const std::uint8_t ch = first.drawn ? first.ch : ' ';
      const std::uint8_t attr = first.drawn ? first.attr : kClearedAttr;
      int run = 1;
      while (col + run <= last) {
        const ArtCell& next = art.at(row, col + run);
        if ((next.drawn ? next.ch : ' ') != ch || (next.drawn ? next.attr : kClearedAttr) != attr) break;
        ++run;
      }
      packer.Emit(ch, attr, run);
      col += run;
    }
    if (last > 0) content_end = packer.out.size();
  }
  // Rows below the last drawn one need no row codes. (Cut by position, not
  // by value: a run's count or character byte may well be 24.)
  packer.out.resize(content_end);
  return packer.out;
}

}  // namespace tools
