// scene_render PICTURE.png: writes the picture PICSHOW shows, as a palette PNG.
#include <iostream>

#include "platform/snapshot/png_file.h"
#include "tools/scene_render.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: scene_render PICTURE.png\n";
    return 2;
  }
  std::string error;
  if (!platform::WriteIndexedPng(argv[1], tools::RenderScene(), &error)) {
    std::cerr << "scene_render: " << error << "\n";
    return 1;
  }
  return 0;
}
