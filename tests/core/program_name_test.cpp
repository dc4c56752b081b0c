#include "core/program_name.h"

#include <gtest/gtest.h>

TEST(program_name, the_program_goes_beside_the_grid_with_prg)
{
    struct row {
        const char* grid;
        const char* program;
    };
    const row rows[] = {
        {"sweep.fade", "sweep.prg"},
        {"/home/me/fades/circle.bin", "/home/me/fades/circle.prg"},
        {"dusk.koa.fade", "dusk.koa.prg"},
        {"fades.d/grid", "fades.d/grid.prg"},      // the folder's dot is no extension
        {"C:\\fades\\grid", "C:\\fades\\grid.prg"},
        {"fades/.fade", "fades/.fade.prg"},        // a name that is all extension keeps it
        {".fade", ".fade.prg"},
        {"grid.prg", "grid.prg.prg"},              // never the grid's own file
        {"grid.PRG", "grid.PRG.prg"},
        {"my fade.", "my fade.prg"},
    };
    for (const row& r : rows)
        EXPECT_EQ(program_file_for(r.grid), r.program) << r.grid;
}
