#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("info is not built yet"); }

}  // namespace

const command_spec info_command{"info", "dusklet-fade info", "", {}, run};
