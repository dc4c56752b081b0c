// Key w: the C64 program of what the editor shows, written as `dusklet-fade
// prg PICTURE FADE [--sid TUNE] [--fade-table TABLE] --delay DELAY` writes
// it (one procedure builds both, c64/program/show_file.h): the background
// as a C64 picture, the grid, the fade table of the C64 colour preview (the
// one the l key last chose, whether the preview is on or not), the preview's
// delay as the program's pace, the fade-in, and the dropped tune if any (its
// start song).  It goes beside the fadedata file under the same name with
// .prg (core/program_name.h), or where the save dialog says when the grid
// has no file yet, written safely as the grid is (a new file renamed over
// the old).  The console names the file and sums up the memory map; a
// program that cannot be made is reported with its reason and nothing is
// written.
#pragma once

// Builds and writes the program, with its console lines or its error box.
void write_c64_program();
