// The magazine in plain lines, for a screen reader or a braille display:
// the list of articles, a prompt, the chosen article printed whole, the
// prompt again. Nothing but printable text and line ends is written: no
// cursor move, no colour, nothing redrawn.
#pragma once

#include <cstdio>

#include "reader/magazine.h"

namespace reader {

// Reads choices from in, a line each, until q or the end of the input;
// the data file must be open. The exit code: 0.
int RunLineMode(Magazine& magazine, std::FILE* in, std::FILE* out);

}  // namespace reader
