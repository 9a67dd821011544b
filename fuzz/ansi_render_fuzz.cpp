// ANSI pages of any bytes and any stated count, and parameter texts of any
// length byte. The interpreter must stay inside the 2,000 cells, never read
// past the count, keep its parameters inside their 15 texts of 15
// characters, end in the one of its four states that the page's bytes lead
// to, and keep the rendition within the eight colours. And the same input,
// read as a list of operations that keep the cursor on the screen
// (printables, cursor moves, SGR), is written as a page whose result is
// checked against a cell model of its own: where each printable lands in
// what attribute, and where the cursor ends.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guarded_screen.h"
#include "reader/articles/ansi_render.h"

namespace {

constexpr std::uint8_t kEsc = 27;

enum class State { kText, kEscape, kSequence, kEscapeInSequence };

// The interpreter's state table, walked over the page on its own.
State StateAfter(const std::uint8_t* page, std::size_t count) {
  State state = State::kText;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = page[i];
    if (b <= 26) continue;  // controls never change the state
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    switch (state) {
      case State::kText:
        if (b == kEsc) state = State::kEscape;
        break;
      case State::kEscape:
        if (b != kEsc) state = b == '[' ? State::kSequence : State::kText;
        break;
      case State::kSequence:
        if (b == kEsc) state = State::kEscapeInSequence;
        else if (letter) state = State::kText;
        break;
      case State::kEscapeInSequence:
        if (b != kEsc) state = State::kSequence;
        break;
    }
  }
  return state;
}

bool FlagIsClean(const bool& flag) {
  std::uint8_t raw = 0;
  std::memcpy(&raw, &flag, 1);
  return raw <= 1;
}

void CheckParamValue(const std::uint8_t* data, std::size_t size) {
  // A text on the heap at its exact size, so a read past its 15 characters
  // is caught even when the length byte says more.
  auto text = std::make_unique<reader::ParamText>();
  text->Length = size > 0 ? data[0] : 0;
  for (std::size_t i = 1; i < size && i <= reader::kMaxParamChars; ++i) text->Chars[i - 1] = data[i];
  const std::int16_t value = reader::ParamValue(*text);

  // Plain decimal digits of up to nine: the value is their low 16 bits.
  const std::size_t length = text->Length;
  if (length == 0 || length > 9) return;
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t c = text->Chars[i];
    if (c < '0' || c > '9') return;
    number = number * 10 + (c - '0');
  }
  FUZZ_CHECK(value == static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF)),
             "a decimal parameter read wrong");
}

// The model: PC colour of each ANSI colour, written apart from the
// interpreter's table.
constexpr std::uint8_t kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct ModelPen {
  std::uint8_t foreground = 7, background = 0;
  bool bold = false, blink = false;
  std::uint8_t Attr() const {
    return static_cast<std::uint8_t>(background * 16 + foreground + (bold ? 0x08 : 0) + (blink ? 0x80 : 0));
  }
};

void CheckAgainstModel(const std::uint8_t* data, std::size_t size) {
  std::string page;
  int row = 1, column = 1;  // 1-based, as the interpreter's cursor
  ModelPen pen;
  struct Written {
    int row, column;
    std::uint8_t ch, attr;
  };
  std::vector<Written> written;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i] % 7;
    const std::uint8_t arg = data[i + 1];
    const int n = 1 + arg % 30;
    switch (op) {
      case 0:
      case 1: {
        // A printable (no ESC, no '['-free worry: outside a sequence).
        const auto ch = static_cast<std::uint8_t>(0x20 + arg % 0x5F);
        if (column >= 80) break;  // the last column's wrap is not modelled
        page += static_cast<char>(ch);
        written.push_back({row, column, ch, pen.Attr()});
        ++column;
        break;
      }
      case 2:
        if (row - n < 1) break;
        page += "\x1b[" + std::to_string(n) + "A";
        row -= n;
        break;
      case 3:
        if (row + n > 25) break;
        page += "\x1b[" + std::to_string(n) + "B";
        row += n;
        break;
      case 4:
        if (column + n > 80) break;
        page += "\x1b[" + std::to_string(n) + "C";
        column += n;
        break;
      case 5:
        if (column - n < 1) break;
        page += "\x1b[" + std::to_string(n) + "D";
        column -= n;
        break;
      case 6: {
        if (arg < 0x80) {
          row = 1 + arg % 25;
          column = 1 + (arg * 7) % 80;
          page += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
          break;
        }
        const int choice = arg % 19;
        int value = 0;
        if (choice == 0) {
          value = 0;
          pen = ModelPen{};
        } else if (choice == 1) {
          value = 1;
          pen.bold = true;
        } else if (choice == 2) {
          value = 5;
          pen.blink = true;
        } else if (choice < 11) {
          value = 30 + choice - 3;
          pen.foreground = kPcOfAnsi[choice - 3];
        } else {
          value = 40 + choice - 11;
          pen.background = kPcOfAnsi[choice - 11];
        }
        page += "\x1b[" + std::to_string(value) + "m";
        break;
      }
    }
  }
  auto rendering = std::make_unique<reader::AnsiRendering>();
  auto screen = std::make_unique<reader::TextScreen>();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(page.data());
  reader::RenderAnsi(*rendering, *screen, bytes, static_cast<std::uint16_t>(std::min<std::size_t>(page.size(), 16000)));
  if (page.size() > 16000) return;
  // Later writes to a cell win: check each cell's last write.
  for (std::size_t k = written.size(); k-- > 0;) {
    const Written& w = written[k];
    bool later = false;
    for (std::size_t j = k + 1; j < written.size() && !later; ++j) {
      later = written[j].row == w.row && written[j].column == w.column;
    }
    if (later) continue;
    const reader::Cell& cell = (*screen)[static_cast<std::size_t>((w.row - 1) * 80 + (w.column - 1))];
    FUZZ_CHECK(cell.Char == w.ch, "a printable landed elsewhere than the model puts it");
    FUZZ_CHECK(cell.Attr == w.attr, "a printable took another attribute than the model gives it");
  }
  FUZZ_CHECK(rendering->Ansi.Row == row && rendering->Ansi.Column == column, "the cursor ended elsewhere");
}

}  // namespace

// Input: two bytes of stated count (little endian), then the page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckParamValue(data, size);
  CheckAgainstModel(data, size);
  if (size < 2) return 0;
  const auto count = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  std::vector<std::uint8_t> page(data + 2, data + size);
  const std::size_t readable = count < page.size() ? count : page.size();
  if (readable < page.size()) ASAN_POISON_MEMORY_REGION(page.data() + readable, page.size() - readable);

  auto rendering = std::make_unique<reader::AnsiRendering>();
  fuzz::GuardedScreen target;
  {
    fuzz::ScopedGuards guards(target);
    reader::RenderAnsi(*rendering, target.Screen, page.data(), static_cast<std::uint16_t>(readable));
    fuzz::CheckGuards(target);
  }
  ASAN_UNPOISON_MEMORY_REGION(page.data(), page.size());

  const reader::AnsiRendering& r = *rendering;
  FUZZ_CHECK(FlagIsClean(r.EscSeen) && FlagIsClean(r.InSequence), "a state flag holds neither true nor false");
  const State want = StateAfter(page.data(), readable);
  const State got = r.EscSeen ? (r.InSequence ? State::kEscapeInSequence : State::kEscape)
                              : (r.InSequence ? State::kSequence : State::kText);
  FUZZ_CHECK(got == want, "the interpreter ended in the wrong state");
  FUZZ_CHECK(r.ParamCount <= reader::kMaxParams, "more parameters than texts");
  for (const reader::ParamText& param : r.Params) {
    FUZZ_CHECK(param.Length <= reader::kMaxParamChars, "a parameter longer than its text");
  }
  FUZZ_CHECK(r.Foreground <= 7 && r.Background <= 7, "a colour outside the eight");
  FUZZ_CHECK(r.Ansi.Screen == &target.Screen, "the interpreter lost its screen");
  return 0;
}
