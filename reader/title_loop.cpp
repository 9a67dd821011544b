#include "reader/title_loop.h"

#include "platform/program_exit.h"
#include "reader/cannon.h"
#include "reader/key_bytes.h"
#include "reader/score.h"
#include "reader/screen/screen_image.h"
#include "reader/shot.h"
#include "reader/title_screen_image.h"

namespace reader {
namespace {

constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kFirstColouredBackground = 0x10;

// The loop waits for its next key. A poll that finds nothing does not spin:
// it waits for the key itself, which ends the wait as soon as it is typed.
// A Ctrl-C that arrives while waiting ends the program just as the poll
// would have found it.
std::uint8_t AwaitKey(Toolkit& kit) {
  if (KeyWaiting(kit)) return ReadKeyRaw(kit);
  const std::uint8_t key = ReadKeyRaw(kit);
  if (key == kKeyCtrlC) throw platform::ProgramExit{255, {}};
  return key;
}

}  // namespace

void ShowTitleScreen(Magazine& magazine) {
  magazine.kit.CurrentAttr = kLightGreyOnBlack;
  ClearScreen(magazine.kit);
  ExpandScreenImage(TitleScreenImage, *magazine.game.Screen, kTitleScreenImageBytes);
}

void DimBlanks(Magazine& magazine) {
  for (Cell& cell : *magazine.game.Screen) {
    if (cell.Char == kBlank && cell.Attr < kFirstColouredBackground) cell.Attr = 0x00;
  }
}

void MainLoop(Magazine& magazine) {
  DrawScore(magazine);
  DrawCannon(magazine, magazine.game.CannonX);
  bool quit_requested = false;
  do {
    std::uint8_t key = AwaitKey(magazine.kit);
    if (key == kKeyEnter) FireShot(magazine, quit_requested);
    // Tests the same byte again: after a shot it is still Enter.
    if (key == kKeyExtended) {
      key = ReadKeyRaw(magazine.kit);
      if (key == kScanLeft) MoveLeft(magazine);
      if (key == kScanRight) MoveRight(magazine);
    }
  } while (!quit_requested);
}

}  // namespace reader
