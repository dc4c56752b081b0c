#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("transform is not built yet"); }

}  // namespace

const command_spec transform_command{"transform", "dusklet-fade transform", "", {}, run};
