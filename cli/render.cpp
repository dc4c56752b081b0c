#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("render is not built yet"); }

}  // namespace

const command_spec render_command{"render", "dusklet-fade render", "", {}, run};
