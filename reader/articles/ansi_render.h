// The ANSI interpreter: one pass over a page's bytes, drawing through an
// AnsiScreen. It acts on ESC [ sequences with the finals A B C D H f J K m
// s u, on backspace and carriage return, and drops the other bytes 0-26.
#pragma once

#include <array>
#include <cstdint>

#include "reader/articles/ansi_screen.h"
#include "reader/screen/text_screen.h"

namespace reader {

// A sequence keeps at most 15 parameters of at most 15 characters; further
// characters of a parameter, and parameters after the 15th, are dropped.
inline constexpr int kMaxParams = 15;
inline constexpr std::size_t kMaxParamChars = 15;
using ParamText = CountedString<kMaxParamChars>;

// Everything of one page's rendering; RenderAnsi starts it afresh.
struct AnsiRendering {
  AnsiScreen Ansi;
  bool EscSeen = false;                        // an ESC came, the byte after it is awaited
  bool InSequence = false;                     // after ESC [ and before the final letter
  std::uint8_t ParamCount = 0;                 // the parameter being collected, 1-15
  bool ParamsFull = false;                     // a 16th parameter began: drop the rest
  std::array<ParamText, kMaxParams> Params{};  // Params[0] is parameter 1
  // "u" before any "s" goes to the top left corner.
  std::uint8_t SavedRow = 1;
  std::uint8_t SavedColumn = 1;
  bool Bold = false;
  bool Blink = false;
  std::uint8_t Foreground = 7;  // PC colour numbers 0-7
  std::uint8_t Background = 0;
};

// Clears the screen to zero bytes and draws count bytes of the page on it.
void RenderAnsi(AnsiRendering& rendering, TextScreen& screen, const std::uint8_t* buffer, std::uint16_t count);

// The signed 16-bit value of a parameter text: leading spaces, an optional
// sign, then decimal digits or "$" and hex digits, to the end of the text.
// Anything else, and a number past 31 bits (32 for hex), gives 0.
std::int16_t ParamValue(const ParamText& text);

}  // namespace reader
