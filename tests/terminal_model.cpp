/*
 * Feeds a byte stream through a parser into a grid of cells, so that a test can compare what a
 * terminal would show. FeedTerminalModel splits the bytes into characters, controls and escape
 * sequences; characters go to Put, CSI sequences to Csi, which moves the cursor, changes the
 * margins, sets the pen through Sgr or scrolls through ScrollRows. All state lives in the
 * TerminalModel: cursor, pen and margins carry over from one feed to the next. Unexpected input
 * adds a line to problems and parsing mostly goes on, so a test has to check that list as well as
 * the cells.
 */
#include "tests/terminal_model.h"

#include <algorithm>
#include <array>

#include "pc/text_picture.h"
#include "platform/terminal/seven_bit_glyphs.h"

namespace platform {
namespace {

// Indexed by the last digit of an ANSI colour parameter; ANSI and the PC swap the red and blue
// bits. SGR 31 (red) gives entry 1, PC colour 4; SGR 34 (blue) gives entry 4, PC colour 1.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

int PcColorOfRgb(int r, int g, int b) {
  const auto rgb = static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
  for (int i = 0; i < 16; ++i) {
    if (pc::kPcTextColors[static_cast<std::size_t>(i)] == rgb) return i;
  }
  // Not -1, which a ModelCell uses for the terminal's default colour, so an unknown RGB value
  // stays distinct from an unset one.
  return -2;
}

void Put(TerminalModel& m, char32_t ch) {
  if (m.row >= m.rows || m.column >= m.columns) {
    m.problems.push_back("character outside the terminal");
    return;
  }
  ModelCell& cell = m.cells[static_cast<std::size_t>(m.row * m.columns + m.column)];
  // The pen supplies colours and blink; its own character is replaced on the next line.
  cell = m.pen;
  cell.ch = ch;
  ++m.glyphs_written;
  // The cursor stays on the last column after writing it, so with auto-wrap off a further
  // character overwrites that cell. With auto-wrap on a terminal would go on to the next row,
  // which is not modelled, only recorded.
  if (m.column + 1 < m.columns) {
    ++m.column;
  } else if (m.autowrap) {
    m.problems.push_back("wrote the last column with auto-wrap on");
  }
}

// Clears columns from up to but not including to, cut off at the right edge: from 78 to 83 on 80
// columns clears 78 and 79. The cells take the pen's background but neither its foreground nor its
// blink, the cursor stays, and glyphs_written does not count them.
void Erase(TerminalModel& m, int r, int from, int to) {
  for (int c = from; c < to && c < m.columns; ++c) {
    ModelCell& cell = m.cells[static_cast<std::size_t>(r * m.columns + c)];
    cell = ModelCell{};
    cell.background = m.pen.background;
  }
}

// Rows top..bottom move n rows up (n > 0) or down; the rows brought in are
// erased in the pen's background. Scrolling the whole screen would move
// the picture off it: the presenter never means to.
// Only the columns between the left and right margins move.
void ScrollRows(TerminalModel& m, int top, int bottom, int n) {
  if (top == 0 && bottom == m.rows - 1 && !m.HasLeftRightMargins()) m.problems.push_back("scrolls the whole screen");
  const int left = m.margin_left;
  const int right = m.margin_right + 1;
  auto copy_row = [&m, left, right](int to, int from) {
    std::copy(m.cells.begin() + from * m.columns + left, m.cells.begin() + from * m.columns + right,
              m.cells.begin() + to * m.columns + left);
  };
  const int height = bottom - top + 1;
  // A distance beyond the band's height is cut to the height; then no row is copied and every row
  // of the band is erased.
  const int k = std::min(height, n > 0 ? n : -n);
  if (n > 0) {
    // Upwards the copy runs from the top, so each row is read before it is overwritten. For rows
    // 3..18 and n = 1, row 3 takes row 4, on to row 17 taking 18, and row 18 is erased.
    for (int r = top; r + k <= bottom; ++r) copy_row(r, r + k);
    for (int r = bottom - k + 1; r <= bottom; ++r) Erase(m, r, left, right);
  } else {
    // Downwards the copy runs from the bottom for the same reason; the other order would repeat
    // the top row through the band.
    for (int r = bottom; r - k >= top; --r) copy_row(r, r - k);
    for (int r = top; r < top + k; ++r) Erase(m, r, left, right);
  }
}

// A scroll whose columns would depend on where the cursor stands.
bool ScrollsByCursor(TerminalModel& m, const char* what) {
  if (!m.HasLeftRightMargins()) return false;
  m.problems.push_back(std::string(what) + " with left and right margins set");
  return true;
}

void LineFeed(TerminalModel& m) {
  // The margin is tested before the screen's edge, so on the last row with the region at full
  // height this scrolls, and ScrollRows records it. The bottom problem below is for a cursor under
  // a region that ends higher up. The column never changes.
  if (m.row == m.region_bottom) {
    if (ScrollsByCursor(m, "line feed at the bottom margin")) return;
    ScrollRows(m, m.region_top, m.region_bottom, 1);
  } else if (m.row + 1 >= m.rows) {
    m.problems.push_back("line feed at the bottom");
  } else {
    ++m.row;
  }
}

void ReverseIndex(TerminalModel& m) {
  if (m.row == m.region_top) {
    if (ScrollsByCursor(m, "reverse index at the top margin")) return;
    ScrollRows(m, m.region_top, m.region_bottom, -1);
  } else if (m.row == 0) {
    m.problems.push_back("reverse index at the top");
  } else {
    --m.row;
  }
}

void Sgr(TerminalModel& m, const std::vector<int>& params) {
  // CSI m without parameters is a reset, the same as SGR 0.
  if (params.empty()) {
    m.pen = ModelCell{};
    return;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      m.pen = ModelCell{};
    } else if (p == 5) {
      m.pen.blink = true;
    } else if (p == 25) {
      m.pen.blink = false;
    } else if (p >= 30 && p <= 37) {
      m.pen.foreground = kAnsiToPc[static_cast<std::size_t>(p - 30)];
    } else if (p >= 90 && p <= 97) {
      // The bright half of the PC colours: 93 gives entry 3, which is 6, plus 8 makes 14.
      m.pen.foreground = kAnsiToPc[static_cast<std::size_t>(p - 90)] + 8;
    } else if (p >= 40 && p <= 47) {
      m.pen.background = kAnsiToPc[static_cast<std::size_t>(p - 40)];
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      const int pc = PcColorOfRgb(params[i + 2], params[i + 3], params[i + 4]);
      if (pc < 0) m.problems.push_back("colour that is not a PC colour");
      if (p == 48 && pc >= 8) m.problems.push_back("bright background");
      (p == 38 ? m.pen.foreground : m.pen.background) = pc;
      i += 4;
    } else {
      m.problems.push_back("SGR " + std::to_string(p));
    }
  }
}

// A missing parameter and an explicit 0 both mean the default, as CSI rules have it, so positions
// converted from 1-based to 0-based never become negative.
int Param(const std::vector<int>& params, std::size_t i, int fallback) {
  return i < params.size() && params[i] != 0 ? params[i] : fallback;
}

void Csi(TerminalModel& m, bool private_marker, const std::vector<int>& params, char final_byte) {
  const int n = Param(params, 0, 1);
  // Sequences with a question mark are finished in this block; they must not reach the switch,
  // where the same final bytes mean other things.
  if (private_marker) {
    if ((final_byte == 'h' || final_byte == 'l') && params.size() == 1 && params[0] == 7) {
      m.autowrap = final_byte == 'h';
    } else if ((final_byte == 'h' || final_byte == 'l') && params.size() == 1 && params[0] == 25) {
      m.cursor_visible = final_byte == 'h';
    } else if ((final_byte == 'h' || final_byte == 'l') && params.size() == 1 && params[0] == 69) {
      // Leaving DECLRMM puts the margins back at the edges.
      m.left_right_mode = final_byte == 'h';
      if (!m.left_right_mode) {
        m.margin_left = 0;
        m.margin_right = m.columns - 1;
      }
    } else {
      m.problems.push_back(std::string("private CSI ") + final_byte);
    }
    return;
  }
  switch (final_byte) {
    case 'A':
      // Cursor moves stop at the screen's edges; the scroll region does not hold them.
      m.row = std::max(0, m.row - n);
      break;
    case 'B':
      m.row = std::min(m.rows - 1, m.row + n);
      break;
    case 'C':
      m.column = std::min(m.columns - 1, m.column + n);
      break;
    case 'D':
      m.column = std::max(0, m.column - n);
      break;
    case 'H':
      m.row = std::min(m.rows - 1, Param(params, 0, 1) - 1);
      m.column = std::min(m.columns - 1, Param(params, 1, 1) - 1);
      break;
    case 'X':
      Erase(m, m.row, m.column, m.column + n);
      break;
    case 'K':
      if (!params.empty() && params[0] != 0) m.problems.push_back("EL other than to the end");
      Erase(m, m.row, m.column, m.columns);
      break;
    case 'J':
      if (params.size() != 1 || params[0] != 2) m.problems.push_back("ED other than the whole screen");
      for (int r = 0; r < m.rows; ++r) Erase(m, r, 0, m.columns);
      break;
    case 'm':
      Sgr(m, params);
      break;
    case 'r': {
      const int top = Param(params, 0, 1) - 1;
      const int bottom = Param(params, 1, m.rows) - 1;
      // A region needs at least two rows. A refused one leaves the old margins and the cursor as
      // they were; without parameters the defaults give the whole screen.
      if (top >= bottom || bottom >= m.rows) {
        m.problems.push_back("DECSTBM with margins " + std::to_string(top + 1) + ";" + std::to_string(bottom + 1));
        break;
      }
      m.region_top = top;
      m.region_bottom = bottom;
      m.row = 0;
      m.column = 0;
      break;
    }
    case 's': {
      if (!m.left_right_mode) {
        m.problems.push_back("CSI s without DECLRMM (saves the cursor)");
        break;
      }
      const int left = Param(params, 0, 1) - 1;
      const int right = Param(params, 1, m.columns) - 1;
      if (left >= right || right >= m.columns) {
        m.problems.push_back("DECSLRM with margins " + std::to_string(left + 1) + ";" + std::to_string(right + 1));
        break;
      }
      m.margin_left = left;
      m.margin_right = right;
      m.row = 0;
      m.column = 0;
      break;
    }
    case 'S':
    case 'T':
      // SU / SD: the region, wherever the cursor is; it stays.
      ScrollRows(m, m.region_top, m.region_bottom, final_byte == 'S' ? n : -n);
      break;
    case 'L':
    case 'M':
      if (ScrollsByCursor(m, final_byte == 'L' ? "IL" : "DL")) break;
      if (m.row < m.region_top || m.row > m.region_bottom) {
        m.problems.push_back(std::string("CSI ") + final_byte + " outside the scroll region");
        break;
      }
      // The band starts at the cursor's row, not at the region's top, so rows above the cursor
      // stay. With the cursor on row 3 and the region ending at 18, DL 1 moves rows 4..18 up by
      // one.
      ScrollRows(m, m.row, m.region_bottom, final_byte == 'M' ? n : -n);
      m.column = 0;
      break;
    default:
      m.problems.push_back(std::string("CSI ") + final_byte);
  }
}

}  // namespace

TerminalModel MakeTerminalModel(int columns, int rows) {
  TerminalModel m;
  m.columns = columns;
  m.rows = rows;
  m.cells.assign(static_cast<std::size_t>(columns * rows), ModelCell{});
  // These two must follow the size given: with the struct's default of 79, a terminal of 132
  // columns would seem to have a right margin set.
  m.region_bottom = rows - 1;
  m.margin_right = columns - 1;
  return m;
}

// Each call must hold whole sequences and whole UTF-8 characters, because the parser keeps no
// partial state between calls; one that is cut off is recorded as a problem.
void FeedTerminalModel(TerminalModel& m, std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r') {
      m.column = 0;
      ++i;
    } else if (b == '\n') {
      LineFeed(m);
      ++i;
    } else if (b == '\b') {
      m.column = std::max(0, m.column - 1);
      ++i;
    } else if (b == 0x1B) {
      if (i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        ReverseIndex(m);
        i += 2;
        continue;
      }
      if (i + 2 < bytes.size() && bytes[i + 1] == '(' && (bytes[i + 2] == '0' || bytes[i + 2] == 'B')) {
        m.dec_graphics = bytes[i + 2] == '0';
        i += 3;
        continue;
      }
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
        m.problems.push_back("escape that is not CSI");
        i += 2;
        continue;
      }
      std::size_t j = i + 2;
      const bool private_marker = j < bytes.size() && bytes[j] == '?';
      if (private_marker) ++j;
      std::vector<int> params;
      int value = 0;
      bool any = false;
      // Each semicolon closes a number and the end closes the last: "12;30" gives 12 and 30, ";5"
      // gives 0 and 5. With neither digit nor semicolon the list stays empty, which Csi and Sgr
      // tell apart from a single 0.
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
        if (bytes[j] == ';') {
          params.push_back(value);
          value = 0;
        } else {
          value = value * 10 + (bytes[j] - '0');
        }
        any = true;
        ++j;
      }
      if (any) params.push_back(value);
      std::string intermediates;
      while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) intermediates += bytes[j++];
      if (j >= bytes.size()) {
        m.problems.push_back("unfinished CSI");
        return;
      }
      if (intermediates.empty()) {
        Csi(m, private_marker, params, bytes[j]);
      } else if (!(private_marker && intermediates == "$" && bytes[j] == 'p' && params.size() == 1)) {
        // DECRQM, a question about a mode, changes nothing; anything else is
        // not ours to send.
        m.problems.push_back("CSI with intermediates " + intermediates + bytes[j]);
      }
      i = j + 1;
    } else if (b < 0x20 || b == 0x7F) {
      m.problems.push_back("control byte " + std::to_string(b));
      ++i;
    } else if (b < 0x80) {
      Put(m, m.dec_graphics ? DecGraphicsToUnicode(static_cast<char>(b)) : b);
      ++i;
    } else if (m.eight_bit) {
      if (b < 0xA0) m.problems.push_back("C1 control byte " + std::to_string(b));
      Put(m, b);
      ++i;
    } else {
      // The count of continuation bytes that the lead byte announces. Bytes 80h-C1h cannot start a
      // character: they are continuations or overlong forms.
      int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
      if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) {
        m.problems.push_back("bad UTF-8 lead byte " + std::to_string(b));
        ++i;
        continue;
      }
      // The mask keeps the lead byte's payload bits, 5, 4 or 3 of them. E2 94 80 starts as 2,
      // becomes 94h after the second byte and 2500h after the third.
      char32_t c = b & (0x3F >> extra);
      bool ok = true;
      for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if ((cont & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (cont & 0x3F);
      }
      if (!ok) m.problems.push_back("bad UTF-8 continuation");
      // C1 controls encoded in UTF-8 are controls too.
      if (c >= 0x80 && c <= 0x9F) m.problems.push_back("C1 control in UTF-8");
      Put(m, c);
      i += static_cast<std::size_t>(extra) + 1;
    }
  }
}

}  // namespace platform
