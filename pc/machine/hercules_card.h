// The monochrome adapter's ports and the Hercules graphics card's
// additions: the 6845 CRT controller (index 3B4h, data 3B5h), the mode
// control register 3B8h, the status port 3BAh and, on a Hercules card, the
// configuration switch 3BFh that allows graphics and the second page.
#pragma once

#include <array>
#include <cstdint>

#include "pc/machine/profile.h"

namespace pc {

inline constexpr std::uint16_t kCrtcIndexPort = 0x3B4;
inline constexpr std::uint16_t kCrtcDataPort = 0x3B5;
inline constexpr std::uint16_t kModeControlPort = 0x3B8;
inline constexpr std::uint16_t kMonoStatusPort = 0x3BA;
inline constexpr std::uint16_t kHerculesConfigPort = 0x3BF;

// Mode control bits.
inline constexpr std::uint8_t kHerculesGraphics = 0x02;
inline constexpr std::uint8_t kVideoEnable = 0x08;
inline constexpr std::uint8_t kTextBlink = 0x20;  // attribute bit 7 blinks
inline constexpr std::uint8_t kHerculesPage1 = 0x80;
// Configuration bits.
inline constexpr std::uint8_t kAllowGraphics = 0x01;
inline constexpr std::uint8_t kEnablePage1 = 0x02;
// Status bit 7 on a Hercules card: vertical sync, low during the retrace.
inline constexpr std::uint8_t kVerticalSyncBit = 0x80;

// A 50 Hz frame; the vertical retrace pulse at its start.
// The 6845 register values 0-11 for 80x25 text (the monochrome BIOS's) and
// for 720x348 graphics, as the card's own utilities load them.
inline constexpr std::array<std::uint8_t, 12> kHerculesTextCrtc = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                                                   0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
inline constexpr std::array<std::uint8_t, 12> kHerculesGraphicsCrtc = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                                       0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

inline constexpr std::uint64_t kFramePeriodUs = 20'000;
inline constexpr std::uint64_t kRetraceUs = 1'250;

struct HerculesCard {
  std::uint8_t crtc_index = 0;
  std::array<std::uint8_t, 18> crtc{};
  std::uint8_t mode_control = 0;
  std::uint8_t config = 0;
};

bool IsMonoPort(std::uint16_t port);
void WriteMonoPort(HerculesCard& card, const MachineProfile& profile, std::uint16_t port, std::uint8_t value);
// now_us is the machine's time, which drives the status bits.
std::uint8_t ReadMonoPort(const HerculesCard& card, const MachineProfile& profile, std::uint16_t port,
                          std::uint64_t now_us);

// Graphics shows only when the mode control asks for it and the
// configuration switch allows it.
bool HerculesShowsGraphics(const HerculesCard& card);

}  // namespace pc
