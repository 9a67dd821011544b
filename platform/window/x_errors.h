// Protocol errors on the X desktop that are none of the window's business.
#pragma once

namespace platform {

// Xlib's default handler ends the process on any error, including one
// about a window of another client that has already gone (an event SDL
// sends back to it, such as a reply to a focus or drag request). Such a
// failed XSendEvent is ignored; every other error goes to the handler that
// was there before. Called before the video subsystem starts, so SDL's own
// handler passes errors on to this one.
void IgnoreStrayXErrors();

}  // namespace platform
