#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("export is not built yet"); }

}  // namespace

const command_spec export_command{"export", "dusklet-fade export", "", {}, run};
