// A window on X11 closed without a stray error ending the process. SDL
// wakes its own event wait by sending a message to the window over a
// second X connection; a window destroyed just after (the key that ends
// the program arrived in that wait) can be gone before the X server takes
// the message, and the BadWindow it answers with would reach Xlib's
// default handler, which exits with code 1.
#pragma once

namespace platform {

// From before the video starts (SDL keeps the handler it finds and puts it
// back before it closes its connections) to after it quits, that one error
// is ignored; every other goes to the handler that was there before.
void FilterX11Errors();
void UnfilterX11Errors();

}  // namespace platform
