// What the page does for the browser display (browser_host.js): draw rows
// of the picture into the canvas, place it, sleep until an event, switch
// full screen, show the key hints. The page's own script supplies the
// canvas and the view.
#pragma once

#include <cstdint>

extern "C" {

// Puts dots first_x up to end_x of lines first_line..last_line of an RGBA
// picture of width x height (the rest of the lines is not for the page)
// into the canvas, resizing the canvas first when its size differs.
void zavovu_host_draw(const std::uint8_t* rgba, int width, int height, int first_line, int last_line, int first_x,
                      int end_x);
// The room the page gives the picture, in CSS pixels.
int zavovu_host_view_width();
int zavovu_host_view_height();
// 1 when the visitor chose a sharp fill of the room, 0 for exact pixels
// (whole multiples only).
int zavovu_host_sharp();
// Where in that room the canvas is shown, in CSS pixels.
void zavovu_host_place(int x, int y, int width, int height);
// The program's line of key hints (UTF-8, length bytes), for the page to
// show under the screen.
void zavovu_host_key_hints(const char* text, int length);
// Gives the thread back to the browser until a key arrives or the time
// passes (never, when negative). for_key is 1 when the program waits for a
// key, 0 in a timed wait; keys_waiting is the bytes typed that the program
// has not read yet. Asynchronous: Asyncify unwinds through it.
void zavovu_host_sleep(double timeout_ms, int for_key, int keys_waiting);
void zavovu_host_toggle_full_screen();
// The screen in words for the page's text (platform/console.h's
// DescribeScreen), each zero-terminated UTF-8.
void zavovu_host_describe(const char* what, const char* announce, const char* text);
// The screen's name for the page's address (platform/console.h's
// NameScreen), zero-terminated UTF-8.
void zavovu_host_name(const char* name);
// 1 when the page wants blinking shown steady (its visitor asks for
// reduced motion, or chose so), 0 otherwise.
int zavovu_host_steady_blink();
}
