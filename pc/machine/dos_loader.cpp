/*
 * Checks the signature and sizes in an .EXE header and returns a view of the bytes after it, up to
 * the stated length. Nothing is copied, so the view lasts only as long as the caller's file bytes.
 */
#include "pc/machine/dos_loader.h"

namespace pc {
namespace {

constexpr std::size_t kFixedHeaderBytes = 28;
constexpr std::size_t kPageBytes = 512;
constexpr std::size_t kParagraphBytes = 16;

std::uint16_t HeaderWord(std::span<const std::uint8_t> file, std::size_t at) {
  return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
}

}  // namespace

std::optional<std::span<const std::uint8_t>> ExecutableImage(std::span<const std::uint8_t> file, std::string* error) {
  auto refuse = [error](const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  if (file.size() < kFixedHeaderBytes || HeaderWord(file, 0) != kExeSignature) return refuse("not an MZ executable");
  const std::size_t last_page_bytes = HeaderWord(file, 2);
  const std::size_t pages = HeaderWord(file, 4);
  const std::size_t header_bytes = HeaderWord(file, 8) * kParagraphBytes;
  if (pages == 0 || last_page_bytes >= kPageBytes) return refuse("bad executable length");
  // A last-page count of 0 means a full page: 3 pages give 1536 bytes, but 2 * 512 + 100 = 1124
  // when the last holds 100.
  const std::size_t length = last_page_bytes == 0 ? pages * kPageBytes : (pages - 1) * kPageBytes + last_page_bytes;
  // Keeps the subtraction below from wrapping and the view inside the file.
  if (length > file.size() || header_bytes < kFixedHeaderBytes || header_bytes > length) {
    return refuse("executable shorter than its header says");
  }
  return file.subspan(header_bytes, length - header_bytes);
}

}  // namespace pc
