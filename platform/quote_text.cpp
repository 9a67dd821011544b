/*
 * Makes text printable byte by byte; QuoteText only puts quotes around what EscapeText returns.
 */
#include "platform/quote_text.h"

namespace platform {

std::string EscapeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte from 80h up would be negative and index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string QuoteText(std::string_view text) { return '"' + EscapeText(text) + '"'; }

}  // namespace platform
