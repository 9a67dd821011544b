// Outside text (a setting's value, a file name, a library's reason that
// may repeat either) shown in a message: any byte that is not printable
// ASCII is written as an escape, so no control from the environment or a
// file reaches the terminal the message lands on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text in double quotes; '"' and '\' get a backslash, and every byte
// outside 20h-7Eh becomes \xNN (so ESC is \x1B, a newline \x0A, and UTF-8
// is shown by its bytes). For names and values.
std::string QuoteText(std::string_view text);

// The same escapes without the quotes: for a reason given by a library
// (the loader, SDL, libpng), which is prose but may hold a name.
std::string EscapeText(std::string_view text);

}  // namespace platform
