#include "platform/program_runner.h"

int main() {
  return platform::RunProgram("picshow", platform::ProgramKind::kPictureProgram,
                              [](platform::Console&) { return 0; });
}
