// The three file dialogs of the b, o and s keys, and the save dialog of the
// w key's C64 program when the grid has no file yet.  A chosen file that cannot
// be loaded or saved is reported and changes nothing: the picture, the grid
// and both file names stay as they were.
#pragma once

#include <string>

// Lets the user pick a background picture and loads it.
void open_background_dialog();

// Lets the user pick a fadedata file and loads it into the grid.
void open_fadedata_dialog();

// Lets the user pick a name and saves the grid under it.
void save_fadedata_dialog();

// Lets the user pick the name of a C64 program file in a save dialog; true with the path in chosen.
bool choose_program_file(std::string& chosen);
