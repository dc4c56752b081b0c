// Where a program keeps its state between runs, by the XDG base-directory
// rules: $XDG_STATE_HOME/<program> when that variable holds an absolute path,
// else ~/.local/state/<program>.
#pragma once

#include <string>
#include <string_view>

// The state folder of program from the values of XDG_STATE_HOME and HOME (empty when unset);
// empty when neither gives an absolute path. A relative XDG_STATE_HOME is ignored, as the rules say.
std::string state_folder_for(std::string_view xdg_state_home, std::string_view home, std::string_view program);
