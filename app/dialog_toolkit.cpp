#include "app/dialog_toolkit.h"

#include "app/gtk_dialogs.h"

#include "base/module_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The GTK module's entry points, found when the toolkit starts.
struct toolkit_module {
    decltype(&dusklet_gtk_start) start = nullptr;
    decltype(&dusklet_gtk_process_pending) process_pending = nullptr;
    decltype(&dusklet_gtk_run_dialog) run_dialog = nullptr;
    decltype(&dusklet_gtk_free) free_text = nullptr;
};

toolkit_module toolkit;
bool toolkit_tried = false;
bool toolkit_started = false;
std::string toolkit_problem = "the desktop toolkit was not started";

constexpr const char* module_name = "libdusklet_gtk_dialogs.so";


template <typename function_type>
bool find_symbol(void* module, const char* name, function_type& function)
{
    function = reinterpret_cast<function_type>(dlsym(module, name));
    return function != nullptr;
}

}  // namespace

void init_dialog_toolkit()
{
    if (toolkit_tried)
        return;
    toolkit_tried = true;
    // GTK cannot be unloaded again, so the module stays for the whole run.
    void* module = dlopen(module_path(module_name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        toolkit_problem = std::string("the desktop toolkit could not be loaded: ") + dlerror();
        return;
    }
    if (!find_symbol(module, "dusklet_gtk_start", toolkit.start) ||
        !find_symbol(module, "dusklet_gtk_process_pending", toolkit.process_pending) ||
        !find_symbol(module, "dusklet_gtk_run_dialog", toolkit.run_dialog) ||
        !find_symbol(module, "dusklet_gtk_free", toolkit.free_text)) {
        toolkit_problem = "the desktop toolkit module is incomplete";
        return;
    }
    toolkit_started = toolkit.start() != 0;
    if (!toolkit_started)
        toolkit_problem = "the desktop toolkit could not start: no display it can use";
}

void dialog_toolkit_process_pending()
{
    if (toolkit_started)
        toolkit.process_pending();
}

void dialog_toolkit_file_written() {}

file_dialog_outcome run_file_dialog(file_dialog_kind kind, std::string_view filter, std::string& chosen,
                                    std::string& reason)
{
    if (!toolkit_started) {
        reason = toolkit_problem;
        return file_dialog_outcome::unavailable;
    }
    char* path = nullptr;
    const std::string filter_text(filter);
    if (toolkit.run_dialog(kind == file_dialog_kind::save_file ? 1 : 0, filter_text.c_str(), &path) == 0)
        return file_dialog_outcome::cancelled;
    chosen = path;
    toolkit.free_text(path);
    return file_dialog_outcome::confirmed;
}
