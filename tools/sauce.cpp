/*
 * Reads and writes the fixed 128-byte record at the end of a page. SplitSauce looks for the id at
 * its set distance from the end, decodes the fields by offset, then moves the page's end back over
 * a comment block and end-of-file bytes. MakeSauce appends the same fields in order, so its
 * sequence and widths must match the offsets SplitSauce reads.
 */
#include "tools/sauce.h"

#include <algorithm>

namespace tools {
namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// Trims spaces and zero bytes from the end only, so a field of nothing but padding comes back
// empty.
std::string Field(std::string_view record, std::size_t at, std::size_t size) {
  std::string text(record.substr(at, size));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::uint32_t Little(std::string_view record, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  // Starts at the last byte so the first ends up lowest: 0x40 0x01 gives 0x0140, or 320. The cast
  // keeps bytes above 0x7F from sign-extending.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(record[at + i]);
  return value;
}

void PutField(std::string& out, std::string_view text, std::size_t size, char pad) {
  std::string field(text.substr(0, size));
  field.resize(size, pad);
  out += field;
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

SaucedPage SplitSauce(std::string_view bytes) {
  SaucedPage split;
  // The size test comes first, as the subtraction would wrap on shorter input.
  if (bytes.size() < kSauceBytes || bytes.substr(bytes.size() - kSauceBytes, kSauceId.size()) != kSauceId) {
    split.page = bytes;
    return split;
  }
  const std::string_view record = bytes.substr(bytes.size() - kSauceBytes);
  SauceRecord r;
  r.title = Field(record, 7, 35);
  r.author = Field(record, 42, 20);
  r.group = Field(record, 62, 20);
  r.date = Field(record, 82, 8);
  r.file_size = Little(record, 90, 4);
  r.data_type = static_cast<std::uint8_t>(record[94]);
  r.file_type = static_cast<std::uint8_t>(record[95]);
  r.width = static_cast<std::uint16_t>(Little(record, 96, 2));
  r.height = static_cast<std::uint16_t>(Little(record, 98, 2));
  r.comment_lines = static_cast<std::uint8_t>(record[104]);
  r.flags = static_cast<std::uint8_t>(record[105]);
  r.font = Field(record, 106, 22);
  std::size_t end = bytes.size() - kSauceBytes;
  // The comment block, where one of the size the record says lies before it.
  const std::size_t comments = kCommentId.size() + kSauceCommentBytes * r.comment_lines;
  // Two comment lines need 5 + 2 * 64 = 133 bytes before the record; without the id there, those
  // bytes stay in the page.
  if (r.comment_lines > 0 && end >= comments && bytes.substr(end - comments, kCommentId.size()) == kCommentId) {
    end -= comments;
  }
  while (end > 0 && bytes[end - 1] == kEndOfFile) --end;
  split.page = bytes.substr(0, end);
  split.record = r;
  return split;
}

std::string MakeSauce(const SauceRecord& record, std::size_t page_size) {
  // The result is 129 bytes: this one, then the record.
  std::string out(1, kEndOfFile);
  out += kSauceId;
  PutField(out, record.title, 35, ' ');
  PutField(out, record.author, 20, ' ');
  PutField(out, record.group, 20, ' ');
  PutField(out, record.date, 8, ' ');
  PutLittle(out, static_cast<std::uint32_t>(page_size), 4);
  out += static_cast<char>(record.data_type);
  out += static_cast<char>(record.file_type);
  PutLittle(out, record.width, 2);
  PutLittle(out, record.height, 2);
  PutLittle(out, 0, 4);  // TInfo3 and TInfo4: unused for a page
  out += '\0';           // no comment block
  out += static_cast<char>(record.flags);
  PutField(out, record.font, 22, '\0');
  return out;
}

}  // namespace tools
