// The terminals the presenter's tests draw on, and the strict model of one
// as the console leaves it for presenting.
#pragma once

#include "pc/text_mode.h"
#include "platform/terminal/terminal_presenter.h"
#include "tests/terminal_model.h"

namespace platform {

struct PresenterMode {
  const char* name;
  ColorMode color;
  bool erase;
  int columns;
  bool seven_bit = false;       // a terminal that does not decode UTF-8
  bool scroll_up_down = false;  // one known to have SU and SD
};

inline TerminalPresenter MakePresenter(const PresenterMode& mode) {
  TerminalPresenter p;
  p.color_mode = mode.color;
  p.erase_fills_background = mode.erase;
  p.terminal_columns = mode.columns;
  p.seven_bit = mode.seven_bit;
  p.scroll_up_down = mode.scroll_up_down;
  return p;
}

// A terminal as the console leaves it for presenting: auto-wrap off.
inline TerminalModel FreshModel(int columns = pc::kTextColumns, bool eight_bit = false) {
  TerminalModel model = MakeTerminalModel(columns, pc::kTextRows);
  model.eight_bit = eight_bit;
  FeedTerminalModel(model, "\x1b[?7l");
  return model;
}

}  // namespace platform
