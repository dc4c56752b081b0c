#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("generate is not built yet"); }

}  // namespace

const command_spec generate_command{"generate", "dusklet-fade generate", "", {}, run};
