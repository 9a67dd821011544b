// Loading one of the programs' own modules (the window display, the PNG
// snapshot writer) from beside the running program's file, on first use
// only, so a run that needs neither never maps the libraries they bring.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Where a module of this file name is looked for: beside the program file
// /proc/self/exe names. Never the current directory, which is the user's
// data directory, nor any search path. Empty when the program's file
// cannot be found.
std::string ProgramModulePath(const char* file);

// The module's entry point of that name, the module loaded once and kept
// (its code may stay in use); nothing, with a one-line reason naming the
// file and what it is for, when it cannot be loaded.
void* LoadProgramModule(const char* file, const char* entry, const char* what, std::string* error);

// A module's entry hands its reason for failing back across the C
// boundary: as much as fits, always terminated.
inline void PassModuleReason(std::string_view reason, char* error, std::size_t error_size) {
  if (!error || error_size == 0) return;
  const std::size_t length = std::min(reason.size(), error_size - 1);
  std::memcpy(error, reason.data(), length);
  error[length] = '\0';
}

}  // namespace platform
