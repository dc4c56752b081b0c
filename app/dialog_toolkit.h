// The desktop toolkit behind the file dialogs (GTK 3), reduced to what the
// editor needs: start it once, let it process what is pending, run a modal
// open-file or save-file dialog, and ask a question with buttons.  Each
// platform has its side: dialog_toolkit.cpp (GTK, loaded as a module),
// windows_dialogs.cpp (Windows' own dialogs), web_dialogs.cpp (the page's
// file chooser, downloads and questions); sdl_question.cpp asks through SDL's
// message box on the desktop.
#pragma once

#include <SDL_messagebox.h>

#include <string>
#include <string_view>

enum class file_dialog_kind { open_file, save_file };

// Starts the toolkit once; when it cannot start (no display it can use) the dialogs report why.
void init_dialog_toolkit();

// Lets the toolkit handle everything pending, such as the closing of a dialog window.
void dialog_toolkit_process_pending();

enum class file_dialog_outcome { confirmed, cancelled, unavailable };

// Runs a modal dialog with the filter's choices. On entry chosen is the file in use of that kind
// (empty when none): Windows' dialogs start in its folder, and the Save dialog offers its name;
// the GTK dialogs start where GTK chooses. When confirmed, chosen is the path; when the toolkit is
// unavailable, reason says why.
file_dialog_outcome run_file_dialog(file_dialog_kind kind, std::string_view filter, std::string& chosen,
                                    std::string& reason);

// Shows box (title, message, buttons with their ids, Return and Escape defaults) modally; chosen
// is the id of the button picked, -1 when none was. Returns 0, or a negative number when no box
// could be shown (as SDL_ShowMessageBox does).
int ask_question(const SDL_MessageBoxData& box, int& chosen);
