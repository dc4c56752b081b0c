// Where the editor's w key writes the C64 program: beside the fadedata
// file, under the same name with the extension .prg.
#pragma once

#include <string>
#include <string_view>

// The program file for the fadedata file: its extension (as picture_extension reads it)
// replaced by ".prg", or ".prg" added when it has none, when the name is nothing but its
// extension (".fade") or when it already ends in .prg in any case, so the grid's own file is
// never the program's.
std::string program_file_for(std::string_view fadedata_file);
