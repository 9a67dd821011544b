#include "reader/articles/ansi_render.h"

#include "pc/attribute.h"
#include "pc/colours.h"

namespace reader {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLastControl = 26;  // 0-26 act or are dropped, never shown
constexpr std::uint8_t kParamSeparator = ';';
constexpr std::uint8_t kResetAttr = pc::kNormalAttribute;

constexpr bool IsLetter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// A sequence starts with every parameter empty. Only parameters up to
// ParamCount are ever read, and each is emptied as the count reaches it,
// so the first is the only one to empty here.
void StartSequence(AnsiRendering& r) {
  r.InSequence = true;
  r.ParamCount = 1;
  r.ParamsFull = false;
  r.Params[0].Length = 0;
}

void NextParam(AnsiRendering& r) {
  if (r.ParamCount < kMaxParams) {
    ++r.ParamCount;
    r.Params[r.ParamCount - 1].Length = 0;
  } else {
    r.ParamsFull = true;
  }
}

void AppendToParam(AnsiRendering& r, std::uint8_t b) {
  if (r.ParamsFull) return;
  ParamText& param = r.Params[r.ParamCount - 1];
  if (param.Length < kMaxParamChars) param.Chars[param.Length++] = b;
}

// A count for the cursor moves: the low 8 bits of a positive value, else 1.
std::uint8_t MoveCount(std::int16_t value) { return value > 0 ? static_cast<std::uint8_t>(value) : 1; }

void SetRendition(AnsiRendering& r) {
  for (int k = 0; k < r.ParamCount; ++k) {
    const std::int16_t v = ParamValue(r.Params[k]);
    if (v == 0) {
      r.Bold = false;
      r.Blink = false;
      r.Foreground = 7;
      r.Background = 0;
    } else if (v == 1) {
      r.Bold = true;
    } else if (v == 5) {
      r.Blink = true;
    } else if (v >= 30 && v <= 37) {
      r.Foreground = pc::kAnsiColourSwap[v - 30];
    } else if (v >= 40 && v <= 47) {
      r.Background = pc::kAnsiColourSwap[v - 40];
    }
  }
  std::uint8_t attr = static_cast<std::uint8_t>(r.Background * 16 + r.Foreground);
  if (r.Bold) attr |= pc::kBrightBit;
  if (r.Blink) attr |= pc::kBlinkBit;
  SetAttr(r.Ansi, attr);
}

void MoveToParams(AnsiRendering& r) {
  // An empty first parameter is told from a zero one: ESC [;10H keeps the row.
  const bool row_given = r.Params[0].Length != 0;
  const bool column_given = r.ParamCount >= 2;
  const auto column = static_cast<std::uint8_t>(column_given ? ParamValue(r.Params[1]) : 1);
  std::uint8_t row = 1;
  if (row_given) {
    row = static_cast<std::uint8_t>(ParamValue(r.Params[0]));
  } else if (column_given) {
    row = r.Ansi.Row;
  }
  MoveTo(r.Ansi, column, row);
}

void RunFinal(AnsiRendering& r, std::uint8_t final_letter) {
  switch (final_letter) {
    case 'A':
      CursorUp(r.Ansi, MoveCount(ParamValue(r.Params[0])));
      break;
    case 'B':
      CursorDown(r.Ansi, MoveCount(ParamValue(r.Params[0])));
      break;
    case 'C':
      CursorRight(r.Ansi, MoveCount(ParamValue(r.Params[0])));
      break;
    case 'D': {
      const std::int16_t n = ParamValue(r.Params[0]);
      CursorLeft(r.Ansi, n > 0 && n < 255 ? static_cast<std::uint8_t>(n) : 1);
      break;
    }
    case 'H':
    case 'f':
      MoveToParams(r);
      break;
    case 'J':
      ClearAll(r.Ansi);
      break;
    case 'K':
      ClearToEol(r.Ansi);
      break;
    case 'm':
      SetRendition(r);
      break;
    case 's':
      r.SavedColumn = r.Ansi.Column;
      r.SavedRow = r.Ansi.Row;
      break;
    case 'u':
      MoveTo(r.Ansi, r.SavedColumn, r.SavedRow);
      break;
    default:
      break;  // any other letter just ends the sequence
  }
}

}  // namespace

void RenderAnsi(AnsiRendering& r, TextScreen& screen, const std::uint8_t* buffer, std::uint16_t count) {
  r = AnsiRendering{};
  r.Ansi.Screen = &screen;
  ClearAll(r.Ansi);
  SetAttr(r.Ansi, kResetAttr);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = buffer[i];
    if (b <= kLastControl) {
      // Controls act even inside a sequence, and never end it.
      if (b == kAnsiBackspace) {
        PutChar(r.Ansi, b);
      } else if (b == kCarriageReturn) {
        NewLine(r.Ansi);
      }
    } else if (b == kEsc) {
      r.EscSeen = true;
    } else if (r.EscSeen) {
      r.EscSeen = false;
      if (b == '[') StartSequence(r);
    } else if (!r.InSequence) {
      // Text comes in runs; draw the whole run of characters at once.
      std::size_t end = i + 1;
      while (end < count && buffer[end] > kEsc) ++end;
      PutChars(r.Ansi, buffer + i, end - i);
      i = end - 1;
    } else {
      // Collect the parameters up to the final letter in one go; a control
      // byte or an ESC goes back through the rules above.
      for (; i < count; ++i) {
        const std::uint8_t c = buffer[i];
        if (c <= kEsc) {
          --i;
          break;
        }
        if (IsLetter(c)) {
          r.InSequence = false;
          RunFinal(r, c);
          break;
        }
        if (c == kParamSeparator) {
          NextParam(r);
        } else {
          AppendToParam(r, c);
        }
      }
    }
  }
}

std::int16_t ParamValue(const ParamText& text) {
  const std::uint8_t* chars = text.Chars.data();
  const std::size_t length = text.Length <= kMaxParamChars ? text.Length : kMaxParamChars;
  std::size_t pos = 0;
  while (pos < length && chars[pos] == ' ') ++pos;
  if (pos == length) return 0;
  bool negative = false;
  if (chars[pos] == '+' || chars[pos] == '-') {
    negative = chars[pos] == '-';
    ++pos;
  }
  const bool hex = pos < length && chars[pos] == '$';
  if (hex) ++pos;
  if (pos == length) return 0;  // a sign or "$" with no digit after it
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x7FFFFFFFull;
  std::uint64_t number = 0;
  for (; pos < length; ++pos) {
    const std::uint8_t c = chars[pos];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return 0;
    }
    number = number * (hex ? 16 : 10) + digit;
    if (number > limit) return 0;
  }
  const auto value = static_cast<std::uint32_t>(number);
  const std::uint32_t signed_value = negative ? 0u - value : value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(signed_value & 0xFFFF));
}

}  // namespace reader
