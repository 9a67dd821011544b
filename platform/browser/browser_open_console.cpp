// The browser build's display: always the page's canvas. The VGA font is
// the console font packed in at build time (browser.cmake).
#include <cstdint>
#include <span>

#include "platform/browser/browser_console.h"
#include "platform/host_console.h"
#include "platform/runner/open_console.h"

namespace pc {
// The console-data font, uncompressed, embedded by the build.
extern const std::span<const std::uint8_t> VgaFontFile;
}  // namespace pc

namespace platform {

std::unique_ptr<Console> OpenConsole(const Settings&, ProgramKind, std::string* error) {
  std::string reason;
  const std::optional<pc::VgaFont> font = pc::ParsePsfFont(pc::VgaFontFile, &reason);
  if (!font) {
    *error = "the built-in VGA font: " + reason;
    return nullptr;
  }
  return std::make_unique<HostConsole>(std::make_unique<BrowserHost>(*font));
}

// The page is the only display, so there are no headless keys to check.
void CheckKeyScript(const Settings&, std::string*) {}

}  // namespace platform
