#include "reader/title_loop.h"

#include "pc/keys.h"
#include "reader/cannon.h"
#include "reader/score.h"
#include "reader/screen/key_hints.h"
#include "reader/screen/screen_image.h"
#include "reader/screen_words.h"
#include "reader/shot.h"
#include "reader/title_screen_image.h"

namespace reader {
namespace {

constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kFirstColouredBackground = 0x10;

}  // namespace

void ShowTitleScreen(Toolkit& kit) {
  kit.CurrentAttr = kLightGreyOnBlack;
  ClearScreen(kit);
  ExpandScreenImage(TitleScreenImage, kit.Screen, reader::kTitleScreenImageBytes);
}

void DimBlanks(TextScreen& screen) {
  for (Cell& cell : screen) {
    if (cell.Char == kBlank && cell.Attr < kFirstColouredBackground) cell.Attr = 0x00;
  }
}

void MainLoop(Magazine& magazine) {
  ShowKeyHints(magazine.kit, kBoardHints);
  DrawScore(magazine.kit, magazine.game.Score);
  DrawCannon(magazine.kit, magazine.game.CannonX);
  DescribeBoard(magazine);
  bool quit_requested = false;
  do {
    // The poll has no pause of its own: an idle display blocks inside
    // KeyWaiting until input is ready, so the loop waits without spinning
    // and a Ctrl-C found here ends the program with 255.
    while (!KeyWaiting(magazine.kit)) {
    }
    std::uint8_t key = ReadKeyRaw(magazine.kit);
    if (key == pc::kKeyEnter) {
      FireShot(magazine, quit_requested);
      // The score, and the board after any menu it opened.
      DescribeBoard(magazine);
    }
    // Tests the same byte again: after a shot it is still Enter.
    if (key == pc::kKeyExtended) {
      key = ReadKeyRaw(magazine.kit);
      if (key == pc::kScanLeft) MoveLeft(magazine);
      if (key == pc::kScanRight) MoveRight(magazine);
    }
  } while (!quit_requested);
}

}  // namespace reader
