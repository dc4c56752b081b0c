// For real-window tests that check the grid through a save: presses s and
// answers the GTK save dialog with a path, as a user would.
#pragma once

#include "tests/support/window_harness.h"


class saving_window_test : public window_test {
protected:
    // Saves the grid under path through the s key and its dialog; true once the editor said so.
    bool save_grid_as(const std::string& path)
    {
        using namespace std::chrono_literals;
        press("s");
        const Window dialog = find_window("Save file as", 30s);
        if (dialog == 0)
            return false;
        std::this_thread::sleep_for(300ms);  // let it settle before typing
        if (!xdotool("windowfocus --sync " + std::to_string(dialog) + " key ctrl+a") ||
            !xdotool("type --delay 5 '" + path + "'"))
            return false;
        // The first Return may only take a completion GTK offers; press it until the dialog closes.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (find_window("Save file as", 100ms) != 0 && std::chrono::steady_clock::now() < deadline) {
            if (const Window open = find_window("Save file as", 100ms))
                xdotool("windowfocus --sync " + std::to_string(open) + " key Return");
            for (int i = 0; i < 15 && find_window("Save file as", 10ms) != 0; ++i)
                std::this_thread::sleep_for(100ms);
        }
        return wait_for_output("Saving fadedata file \"" + path + "\"...done.\n");
    }

    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (editor_output().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
};
