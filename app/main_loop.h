// The main loop and input handling: one event per turn, painting or erasing
// the cell under the mouse while a button is held, the key table, the exit
// confirmation.
#pragma once

#include <SDL.h>

// The record the main loop, its handlers and the file dialogs take events into.
extern SDL_Event event_buffer;

// Runs until the user confirms quitting.
void run_main_loop();

// Asks "Do you really have to leave so soon?" and requests the quit when the answer is "Aye.".
void confirm_exit();

