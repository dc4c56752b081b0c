// For real-window tests that check the grid through a save: presses s and
// answers the GTK save dialog with a path, as a user would.
#pragma once

#include "tests/support/window_harness.h"

class saving_window_test : public window_test {
protected:
    // Saves the grid under path through the s key and its dialog; true once the editor said so.
    bool save_grid_as(const std::string& path)
    {
        press("s");
        return answer_save_dialog(path) && wait_for_output("Saving fadedata file \"" + path + "\"...done.\n");
    }
};
