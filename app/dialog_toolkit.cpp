#include "app/dialog_toolkit.h"

#include "app/dialog_filter.h"

#include <gtk/gtk.h>

namespace {
bool toolkit_started = false;
bool toolkit_tried = false;
}  // namespace

void init_dialog_toolkit()
{
    if (toolkit_tried)
        return;
    toolkit_tried = true;
    toolkit_started = gtk_init_check(nullptr, nullptr);
}

void dialog_toolkit_process_pending()
{
    if (!toolkit_started)
        return;
    while (gtk_events_pending())
        gtk_main_iteration();
}

file_dialog_outcome run_file_dialog(file_dialog_kind kind, std::string_view filter, std::string& chosen,
                                    std::string& reason)
{
    if (!toolkit_started) {
        reason = "the desktop toolkit could not start: no display it can use";
        return file_dialog_outcome::unavailable;
    }
    const bool open = kind == file_dialog_kind::open_file;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        open ? "Open a file" : "Save file as", nullptr,
        open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
        open ? "_Open" : "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Return in the name field confirms only with a default response.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    if (!open)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    for (const filter_choice& choice : parse_dialog_filter(filter)) {
        GtkFileFilter* file_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(file_filter, choice.description.c_str());
        for (const std::string& pattern : choice.patterns)
            gtk_file_filter_add_pattern(file_filter, pattern.c_str());
        gtk_file_chooser_add_filter(chooser, file_filter);
    }
    const bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    file_dialog_outcome outcome = file_dialog_outcome::cancelled;
    if (confirmed) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            chosen = name;
            g_free(name);
            outcome = file_dialog_outcome::confirmed;
        }
    }
    gtk_widget_destroy(dialog);
    // Take the dialog off the screen now, before the editor loads the file and perhaps reports an error.
    dialog_toolkit_process_pending();
    return outcome;
}
