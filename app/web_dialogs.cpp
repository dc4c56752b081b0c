// The editor's platform side in a web page, behind the same procedures as the
// GTK and Windows dialogs (app/dialog_toolkit.h).  The page does the work in
// web/platform.js; these procedures wait for it (the build suspends the
// program with Asyncify while the page's dialog is open, so the editor's
// modal calls stay modal).  Open is the browser's file chooser: the chosen
// file is copied into /uploads/<name> and that path is handed back.  Save asks
// for a name in the page's own dialog and hands back /downloads/<name>; once
// the editor has written it, dialog_toolkit_process_pending sends each new
// file of /downloads to the browser as a download.  Questions are the page's
// own dialog with the box's buttons.  Drops, which SDL's emscripten backend
// does not report, arrive from the page through web_drop_file as SDL's drop
// events; and the page asks web_has_unsaved_changes before it is left.
#include "app/dialog_filter.h"
#include "app/dialog_toolkit.h"
#include "editor/fadedata.h"

#include <SDL.h>

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// clang-format off
EM_ASYNC_JS(char*, page_choose_file, (const char* accept), {
    return allocateUTF8(await Module.dusklet.choose_file(UTF8ToString(accept)));
});

EM_ASYNC_JS(char*, page_save_name, (const char* suggested), {
    return allocateUTF8(await Module.dusklet.save_name(UTF8ToString(suggested)));
});

EM_ASYNC_JS(int, page_ask, (const char* title, const char* message, const char* buttons), {
    return await Module.dusklet.ask(UTF8ToString(title), UTF8ToString(message), JSON.parse(UTF8ToString(buttons)));
});

EM_JS(void, page_send_downloads, (), { Module.dusklet.send_downloads(); });

EM_JS(int, page_on_mac, (), { return navigator.platform.startsWith("Mac") ? 1 : 0; });
// clang-format on

// The extensions of a filter's patterns, as the file chooser's accept list (".koa,.art,...");
// empty when a choice takes every file.
std::string accept_list(std::string_view filter)
{
    std::string accept;
    for (const filter_choice& choice : parse_dialog_filter(filter)) {
        for (const std::string& pattern : choice.patterns) {
            if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0)
                return "";
            if (accept.find(pattern.substr(1) + ",") == std::string::npos)
                accept += pattern.substr(1) + ",";
        }
    }
    return accept;
}

// The text of a string the page made, freed.
std::string taken(char* text)
{
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

// A string as a JSON string literal.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// On macOS Command does what Control does in the editor's keys (Cmd+Z undoes): a key event with
// Command and without Control is changed into one with Control before it is queued.
int command_as_control(void*, SDL_Event* event)
{
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)
        return 1;
    Uint16& mod = event->key.keysym.mod;
    if ((mod & KMOD_GUI) != 0 && (mod & KMOD_CTRL) == 0)
        mod = static_cast<Uint16>((mod & ~KMOD_GUI) | KMOD_LCTRL);
    return 1;
}

}  // namespace

void init_dialog_toolkit()
{
    if (page_on_mac())
        SDL_AddEventWatch(command_as_control, nullptr);
}

void dialog_toolkit_process_pending() { page_send_downloads(); }

file_dialog_outcome run_file_dialog(file_dialog_kind kind, std::string_view filter, std::string& chosen,
                                    std::string&)
{
    if (kind == file_dialog_kind::open_file)
        chosen = taken(page_choose_file(accept_list(filter).c_str()));
    else
        chosen = taken(page_save_name(chosen.substr(chosen.find_last_of('/') + 1).c_str()));
    return chosen.empty() ? file_dialog_outcome::cancelled : file_dialog_outcome::confirmed;
}

int ask_question(const SDL_MessageBoxData& box, int& chosen)
{
    std::string buttons = "[";
    for (int i = 0; i < box.numbuttons; ++i) {
        const SDL_MessageBoxButtonData& button = box.buttons[i];
        buttons += std::string(i > 0 ? "," : "") + "{\"id\":" + std::to_string(button.buttonid) +
                   ",\"text\":" + json_string(button.text) +
                   ",\"return\":" + ((button.flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) ? "true" : "false") +
                   ",\"escape\":" + ((button.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) ? "true" : "false") +
                   "}";
    }
    buttons += "]";
    chosen = page_ask(box.title, box.message, buttons.c_str());
    return 0;
}

// Called by the page for each file dropped on it (already copied into the file system), first
// true for the first file of a drop and last true for the last, as SDL reports a drop on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void web_drop_file(const char* path, int first, int last)
{
    SDL_Event event{};
    event.drop.windowID = 0;
    if (first) {
        event.type = SDL_DROPBEGIN;
        SDL_PushEvent(&event);
    }
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path);
    SDL_PushEvent(&event);
    if (last) {
        event = SDL_Event{};
        event.type = SDL_DROPCOMPLETE;
        SDL_PushEvent(&event);
    }
}

// Called by the page before it is left: whether the grid holds changes that no file has.
extern "C" EMSCRIPTEN_KEEPALIVE int web_has_unsaved_changes() { return fadedata_has_unsaved_changes() ? 1 : 0; }
