// scene_render PICTURE.png: writes the picture PICSHOW shows, as a palette PNG.
#include <iostream>

#include "platform/command_line.h"
#include "platform/snapshot/png_file.h"
#include "tools/scene_render.h"

namespace {

constexpr platform::CommandHelp kHelp{"scene_render",
                                      R"(Usage: {} PICTURE.png
Renders the picture of picshow, dusk over the lake, 320x200 in 256
colours, from formulas alone (the same every run), as a palette PNG.

Exit codes: 0 written, 1 unwritable, 2 usage error.
)",
                                      platform::kToolUsageExit};

int Render(int argc, char** argv) {
  // An answered command line ends the run here with the exit code it was given, before the
  // argument count is checked.
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  // argc counts the program name too, so 2 means exactly one picture path.
  if (argc != 2) {
    std::cerr << "usage: scene_render PICTURE.png\n";
    return 2;
  }
  std::string error;
  // The scene is rendered in full before the writer gets it; error carries the reason into the
  // message below.
  if (!platform::WriteIndexedPng(argv[1], tools::RenderScene(), &error)) {
    std::cerr << "scene_render: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Render goes in as a callback so that the picture's allocations happen inside CatchOutOfMemory.
  return platform::CatchOutOfMemory(kHelp, [&] { return Render(argc, argv); });
}
