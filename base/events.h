// Blocking waits on the event queue, shared by the screens that take over
// the window for a while (the help page, the preview, the file dialogs).
#pragma once

// Blocks until a key press, a mouse button press or a close request. False for Escape or a
// close request (stop), true otherwise (go on). The event that ends the wait is used up.
bool wait_for_key();

// Discards every pending event.
void drain_events();
