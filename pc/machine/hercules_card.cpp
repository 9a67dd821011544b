/*
 * Models a monochrome adapter at port level: writes latch bytes into HerculesCard, and reads are
 * worked out from it. The profile's mono_status gates both directions, so with kNone writes vanish
 * and reads give FFh. The status byte is not stored but computed from the caller's time, so it
 * changes only as that time moves on.
 */
#include "pc/machine/hercules_card.h"

namespace pc {
namespace {

constexpr std::uint8_t kFloatingBus = 0xFF;
constexpr std::uint8_t kVideoDots = 0x08;
constexpr std::uint8_t kHorizontalDrive = 0x01;
constexpr std::uint8_t kUnusedHigh = 0x70;  // read back set on the monochrome cards
constexpr std::uint64_t kScanLineUs = 54;   // 18.4 kHz horizontal rate

}  // namespace

bool IsMonoPort(std::uint16_t port) { return port >= kCrtcIndexPort && port <= kHerculesConfigPort; }

void WriteMonoPort(HerculesCard& card, const MachineProfile& profile, std::uint16_t port, std::uint8_t value) {
  if (profile.mono_status == MonoStatus::kNone) return;
  switch (port) {
    case kCrtcIndexPort:
      card.crtc_index = value;
      break;
    case kCrtcDataPort:
      // The index is kept as written and checked here: 18 and up select no register, so the data
      // is dropped.
      if (card.crtc_index < card.crtc.size()) card.crtc[card.crtc_index] = value;
      break;
    case kModeControlPort:
      card.mode_control = value;
      break;
    case kHerculesConfigPort:
      if (profile.hercules) card.config = value & (kAllowGraphics | kEnablePage1);
      break;
    default:
      break;
  }
}

std::uint8_t ReadMonoPort(const HerculesCard& card, const MachineProfile& profile, std::uint16_t port,
                          std::uint64_t now_us) {
  if (profile.mono_status == MonoStatus::kNone) return kFloatingBus;
  if (port == kCrtcDataPort) return card.crtc_index < card.crtc.size() ? card.crtc[card.crtc_index] : 0;
  if (port != kMonoStatusPort) return kFloatingBus;
  // 54 * 3 / 4 is 40 in integers: microseconds 0-39 of a line show dots, 40-53 horizontal drive.
  const bool line_active = (now_us % kScanLineUs) < kScanLineUs * 3 / 4;
  std::uint8_t status = static_cast<std::uint8_t>(kUnusedHigh | (line_active ? kVideoDots : kHorizontalDrive));
  if (profile.mono_status == MonoStatus::kRetrace) {
    status &= static_cast<std::uint8_t>(~kUnusedHigh);
    // At 20,500 us the remainder is 500, inside the 1,250 us pulse, so bit 7 stays 0.
    if (now_us % kFramePeriodUs >= kRetraceUs) status |= kVerticalSyncBit;
  }
  return status;
}

bool HerculesShowsGraphics(const HerculesCard& card) {
  return (card.mode_control & kHerculesGraphics) && (card.config & kAllowGraphics);
}

}  // namespace pc
