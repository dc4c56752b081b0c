// Blocking waits on the event queue, shared by the screens that take over
// the window for a while (the help page, the preview, the file dialogs).
#pragma once

#include <SDL_events.h>

// Blocks until a key press, a mouse button press or a close request. False for Escape or a
// close request (stop), true otherwise (go on). The event that ends the wait is used up.
bool wait_for_key();

// Frees what an event that is thrown away owns (the name of a dropped file or text).
void discard_event(SDL_Event& event);

// Discards every pending event.
void drain_events();
