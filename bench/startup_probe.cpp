// The editor's start-up with a picture and a fadedata file, until its window
// shows the first main screen, then shutdown: the same procedures main runs,
// less the toolkit and the main loop.
#define SDL_MAIN_HANDLED
#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "editor/video.h"
#include "draw/main_screen.h"
#include "picture/background.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        console_line("usage: startup_probe picture fadedata");
        return 2;
    }
    set_editor_defaults();
    init_video();
    std::string error;
    if (!load_background(argv[1], error) || !load_fadedata(argv[2], error))
        fatal_error(error);
    compose_screen();
    show_main_window();
    close_video();
    return 0;
}
