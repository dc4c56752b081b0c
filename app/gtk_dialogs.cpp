#include "app/gtk_dialogs.h"

#include "app/dialog_filter.h"

#include <gtk/gtk.h>

extern "C" {

int dusklet_gtk_start(void) { return gtk_init_check(nullptr, nullptr) ? 1 : 0; }

void dusklet_gtk_process_pending(void)
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

int dusklet_gtk_run_dialog(int save, const char* filter, char** chosen)
{
    *chosen = nullptr;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        save ? "Save file as" : "Open a file", nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Return in the name field confirms only with a default response.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (save)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    for (const filter_choice& choice : parse_dialog_filter(filter)) {
        GtkFileFilter* file_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(file_filter, choice.description.c_str());
        for (const std::string& pattern : choice.patterns)
            gtk_file_filter_add_pattern(file_filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, file_filter);
    }
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT)
        *chosen = gtk_file_chooser_get_filename(chooser);
    gtk_widget_destroy(dialog);
    // Take the dialog off the screen now, before the editor loads the file and perhaps reports an error.
    dusklet_gtk_process_pending();
    return *chosen != nullptr ? 1 : 0;
}

void dusklet_gtk_free(char* text) { g_free(text); }
}
