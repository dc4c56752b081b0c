#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("prg is not built yet"); }

}  // namespace

const command_spec prg_command{"prg", "dusklet-fade prg", "", {}, run};
