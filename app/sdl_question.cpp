// The questions of the desktop programs: SDL's own message box, which is the
// system's (X11 or Windows) and has buttons.
#include "app/dialog_toolkit.h"

int ask_question(const SDL_MessageBoxData& box, int& chosen) { return SDL_ShowMessageBox(&box, &chosen); }
