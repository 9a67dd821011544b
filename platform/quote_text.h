// Outside text (a setting's value, a file name) shown in a message: any
// byte that is not printable ASCII is written as an escape, so no control
// from the environment reaches the terminal the message lands on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text in double quotes; '"' and '\' get a backslash, and every byte
// outside 20h-7Eh becomes \xNN (so ESC is \x1B, and UTF-8 is shown by its
// bytes).
std::string QuoteText(std::string_view text);

}  // namespace platform
