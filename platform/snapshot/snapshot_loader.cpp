// The programs' snapshot: a text dump written here, a PNG by the snapshot
// module, loaded only then, so a run that asks for none (or for a text
// dump) never maps libpng and zlib.
#include <array>

#include "platform/program_module.h"
#include "platform/snapshot/snapshot.h"
#include "platform/snapshot/snapshot_module.h"

namespace platform {

bool WriteSnapshot(const std::string& path, std::optional<pc::TextMemory> text,
                   const std::optional<pc::PixelFrame>& pixels, std::string* error) {
  if (!IsPngName(path)) return WriteTextSnapshot(path, text, error);
  const auto write = reinterpret_cast<ZavovuWritePngSnapshot>(
      LoadProgramModule(ZAVOVU_SNAPSHOT_MODULE_FILE, ZAVOVU_SNAPSHOT_ENTRY, "PNG snapshot writer", error));
  if (!write) return false;
  std::array<char, 512> reason{};
  if (write(path.c_str(), text ? text->data() : nullptr, pixels ? &*pixels : nullptr, reason.data(), reason.size())) {
    return true;
  }
  if (error) *error = reason.data();
  return false;
}

}  // namespace platform
