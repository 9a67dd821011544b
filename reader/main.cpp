// The magazine's entry: the frame of the PC around the program.
#include "platform/program_runner.h"

int main() {
  return platform::RunProgram("reader", platform::ProgramKind::kTextProgram,
                              [](platform::Console&) { return 0; });
}
