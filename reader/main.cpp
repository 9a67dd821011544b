// The magazine's entry: the frame of the PC around the program. Ctrl-C and
// a run-time error stop end it early from inside a loop; the frame catches
// them and skips the shutdown, as DOS would.
#include <memory>

#include "platform/program_runner.h"
#include "reader/magazine.h"
#include "reader/start_up.h"
#include "reader/title_loop.h"

int main() {
  // The state outlives the run: the display reads the screen once more for
  // the snapshot after the program has ended, however it ended.
  auto state = std::make_unique<reader::Magazine>();
  return platform::RunProgram("reader", platform::ProgramKind::kTextProgram, [&](platform::Console& pc) {
    reader::Magazine& magazine = *state;
    reader::AttachScreen(magazine.kit, pc);
    reader::StartUp(magazine);
    reader::MainLoop(magazine);
    reader::ShutDown(magazine);
    return 0;
  });
}
