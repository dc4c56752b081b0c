// The GTK side of the file dialogs, built as a module of its own and loaded
// when the toolkit starts, so that GTK and its many libraries are not loaded
// before the editor's first screen.  A plain C interface crosses the border.
#pragma once

extern "C" {

// Starts GTK; 1 when it could, 0 when not (no display it can use).
int dusklet_gtk_start(void);

// Runs GTK's pending events.
void dusklet_gtk_process_pending(void);

// Runs a modal open-file (save = 0) or save-file (save = 1) dialog with the filter's choices.
// Returns 1 and sets *chosen (free it with dusklet_gtk_free) when the user confirmed a file, else 0.
int dusklet_gtk_run_dialog(int save, const char* filter, char** chosen);

// Frees a path handed out by dusklet_gtk_run_dialog.
void dusklet_gtk_free(char* text);
}
