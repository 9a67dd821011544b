// SAUCE: the 128-byte record ANSI editors and viewers put at the end of a
// page to say what it is: "SAUCE00", title (35), author (20), group (20),
// date CCYYMMDD (8), the page's size, data and file type (1 and 1 for an
// ANSI page), width and height, the number of 64-byte comment lines that
// come before it in a "COMNT" block, flags (bit 0: iCE colours, bright
// backgrounds instead of blinking) and a font name (22). A byte 26 (the
// DOS end of file) stands between the page and the comments or record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::size_t kSauceBytes = 128;
inline constexpr std::size_t kSauceCommentBytes = 64;
inline constexpr std::string_view kSauceGroup = "sQuALoRiX";
inline constexpr std::uint8_t kSauceIceColours = 0x01;

struct SauceRecord {
  std::string title;  // without the padding
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD, or empty
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 1;  // character
  std::uint8_t file_type = 1;  // ANSI
  std::uint16_t width = 80;
  std::uint16_t height = 25;
  std::uint8_t comment_lines = 0;
  std::uint8_t flags = 0;
  std::string font = "IBM VGA";
};

struct SaucedPage {
  std::string page;                   // the bytes before the end of file
  std::optional<SauceRecord> record;  // when the page had one
};

// Splits off a SAUCE record, its comment block and the end-of-file bytes
// before them. Bytes without a record at their very end come back whole.
SaucedPage SplitSauce(std::string_view bytes);

// The end of file, then the record for these fields (file_size is filled
// in from page_size; strings are cut to their fields' lengths).
std::string MakeSauce(const SauceRecord& record, std::size_t page_size);

}  // namespace tools
