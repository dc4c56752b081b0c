#include "cli/commands.h"

namespace {

int run(const command_spec&, const parsed_command&) { return failure("frame is not built yet"); }

}  // namespace

const command_spec frame_command{"frame", "dusklet-fade frame", "", {}, run};
