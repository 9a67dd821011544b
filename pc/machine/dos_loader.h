// The part of a DOS .EXE file that DOS loads: everything after the "MZ"
// header, up to the length the header gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pc {

inline constexpr std::uint16_t kExeSignature = 0x5A4D;  // "MZ"
// The longest file an MZ header can describe: its length is a word count
// of 512-byte pages. DOS loads nothing past it.
inline constexpr std::size_t kMaxExecutableBytes = std::size_t{0xFFFF} * 512;

// Nothing, with the reason in error, when the file is no .EXE or shorter
// than its header says.
std::optional<std::span<const std::uint8_t>> ExecutableImage(std::span<const std::uint8_t> file, std::string* error);

}  // namespace pc
