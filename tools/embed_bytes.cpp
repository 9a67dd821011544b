// Turns a built binary file into a C++ source that defines it as a span of
// bytes, so programs carry data that the build made from readable sources.
//
//   embed_bytes INPUT OUTPUT.cpp NAMESPACE NAME
//
// defines `const std::span<const std::uint8_t> NAMESPACE::NAME`.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/quote_text.h"
#include "platform/regular_file.h"

namespace {

constexpr platform::CommandHelp kHelp{"embed_bytes",
                                      R"(Usage: {} INPUT OUTPUT.cpp NAMESPACE NAME
Writes a C++ file that defines NAMESPACE::NAME, a
const std::span<const std::uint8_t> holding the bytes of INPUT.

Exit codes: 0 written, 1 unreadable or unwritable, 2 usage error.
)",
                                      platform::kToolUsageExit};

// Far beyond anything the build embeds (a picture program, a font).
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

int Embed(int argc, char** argv) {
  if (const auto answered = platform::AnswerCommandLine(argc, argv, kHelp)) return *answered;
  if (argc != 5) {
    std::cerr << "usage: embed_bytes INPUT OUTPUT.cpp NAMESPACE NAME\n";
    return 2;
  }
  std::string why;
  const auto read = platform::ReadRegularFile(argv[1], kMaxInputBytes, &why);
  if (!read) {
    std::cerr << "embed_bytes: " << platform::QuoteText(argv[1]) << ": " << why << "\n";
    return 1;
  }
  const std::vector<std::uint8_t>& bytes = *read;
  const std::string ns = argv[3];
  const std::string name = argv[4];
  std::string out;
  // Quoted, so no byte of the name can end the comment.
  out += "// Made by embed_bytes from " + platform::QuoteText(argv[1]) + "; do not edit.\n";
  out += "#include <cstdint>\n#include <span>\n\nnamespace " + ns + " {\nnamespace {\n";
  out += "const std::uint8_t k" + name + "Bytes[" + std::to_string(bytes.empty() ? 1 : bytes.size()) + "] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i]);
    out += hex;
  }
  out += "\n};\n}  // namespace\n\n";
  out += "extern const std::span<const std::uint8_t> " + name + ";\n";
  out +=
      "const std::span<const std::uint8_t> " + name + "{k" + name + "Bytes, " + std::to_string(bytes.size()) + "};\n";
  out += "\n}  // namespace " + ns + "\n";
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  if (!file) {
    std::cerr << "embed_bytes: cannot write " << platform::QuoteText(argv[2]) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::CatchOutOfMemory(kHelp, [&] { return Embed(argc, argv); });
}
