#include "app/startup.h"

#include "app/dialog_toolkit.h"
#include "app/main_loop.h"
#include "app/recovery.h"
#include "editor/banner.h"
#include "base/console.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/fatal.h"
#include "editor/video.h"
#include "draw/main_screen.h"
#include "picture/background.h"

#include <string>

int run_dusklet(int argc, char** argv)
{
    console_line(banner_text);
    const int arguments = argc - 1;
    if (arguments > 2) {
        for (const std::string& line : usage_lines(argv[0]))
            console_line(line);
        return 1;
    }
    set_editor_defaults();
    init_video();

    std::string error;
    if (arguments >= 1) {
        editor_state.background_filename = argv[1];
        if (!load_background(argv[1], error))
            fatal_error(error);
    } else {
        fill_background_black();
        build_grid_texture();
    }
    if (arguments == 2) {
        editor_state.fadedata_filename = argv[2];
        if (!load_fadedata(argv[2], error))
            fatal_error(error);
    } else {
        clear_fadedata();
    }
    // The window appears with its first screen; what the user does while the toolkit still
    // starts waits in the event queue.
    compose_screen();
    show_main_window();
    init_dialog_toolkit();
    start_recovery();
    run_main_loop();
    // The loop ends only on a confirmed quit: the user chose to leave unsaved changes behind.
    end_recovery();
    dialog_toolkit_process_pending();
    close_video();
    return 0;
}
