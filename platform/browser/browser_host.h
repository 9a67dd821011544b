// What the page does for the browser display (browser_host.js): draw rows
// of the picture into the canvas, place it, sleep until an event, switch
// full screen. The page's own script supplies the canvas and the view.
#pragma once

#include <cstdint>

extern "C" {

// Puts lines first_line..last_line of an RGBA picture of width x height
// into the canvas, resizing the canvas first when its size differs.
void zavovu_host_draw(const std::uint8_t* rgba, int width, int height, int first_line, int last_line);
// The room the page gives the picture, in CSS pixels.
int zavovu_host_view_width();
int zavovu_host_view_height();
// Where in that room the canvas is shown, in CSS pixels.
void zavovu_host_place(int x, int y, int width, int height);
// Gives the thread back to the browser until a key arrives or the time
// passes (never, when negative). for_key is 1 when the program waits for a
// key, 0 in a timed wait. Asynchronous: Asyncify unwinds through it.
void zavovu_host_sleep(double timeout_ms, int for_key);
void zavovu_host_toggle_full_screen();
// The screen in words for the page's text (platform/console.h's
// DescribeScreen), each zero-terminated UTF-8.
void zavovu_host_describe(const char* what, const char* announce, const char* text);
// 1 when the page wants blinking shown steady (its visitor asks for
// reduced motion, or chose so), 0 otherwise.
int zavovu_host_steady_blink();
}
