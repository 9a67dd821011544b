// Runs a DOS program in DOSBox, an independent PC emulator, on an X server
// of its own (Xvfb), and reads back what it showed, printed and returned.
//
// Each run gets a folder: DOS drive C: holds the program as P.EXE and a
// batch file that runs it with its output redirected to OUT.TXT, writes
// its errorlevel to RC.TXT and pauses; captures/ receives DOSBox's own
// screenshots (Ctrl-F5, a PNG at the mode's resolution). The run:
//  1. starts Xvfb -displayfd (a free display number) and DOSBox on it;
//  2. waits for DOSBox's window;
//  3. if a picture is expected, takes screenshots until one shows it (the
//     program may still be painting) or the deadline passes, then presses
//     a key, again and again until RC.TXT is written (a key can be lost);
//  4. takes screenshots until one shows the screen the program is
//     expected to leave, presses a key for the pause, and waits for DOSBox
//     to end.
// Every wait is for an event (a window, a file, an exit) with a generous
// deadline. Processes are ended and reaped when the run returns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/pixel_frame.h"

namespace testsupport {

struct DosboxCase {
  std::vector<std::uint8_t> program;  // the .EXE file
  std::string machine;                // DOSBox machine=: vgaonly, svga_s3, ega, cga, hercules
  // When set, screenshots are taken until this accepts one (the picture
  // is painted); the last one is kept either way.
  std::function<bool(const pc::PixelFrame&)> picture_shown;
  // Likewise for the screen the program leaves behind.
  std::function<bool(const pc::PixelFrame&)> text_shown;
  // More files for drive C:, and a command the batch runs before P.EXE.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{};
  std::string before{};
};

struct DosboxRun {
  // Empty when DOSBox and Xvfb ran; otherwise why they could not start.
  std::string cannot_run;
  // What went wrong in a run that started (a deadline, a lost window).
  std::string failure;
  std::optional<pc::PixelFrame> picture;     // the last screenshot while the program ran
  std::optional<pc::PixelFrame> after_exit;  // the screen the program left
  std::string output;                        // OUT.TXT, byte for byte
  int exit_code = -1;                        // from RC.TXT
  std::string folder;                        // kept for a look after a failure
};

// Whether DOSBox, Xvfb and xdotool are installed; the reason if not.
std::string DosboxMissing();

// folder must exist and be empty.
DosboxRun RunInDosbox(const DosboxCase& dos_case, const std::string& folder);

// The capture shrunk by whole factors to width x height when every block
// of it is one colour (DOSBox doubles the lines of 200-line modes and the
// dots of 320-dot ones); nothing when it is not such a blow-up.
std::optional<pc::PixelFrame> ShrinkToSize(const pc::PixelFrame& capture, int width, int height);

}  // namespace testsupport
