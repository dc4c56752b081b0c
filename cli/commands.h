// The commands of dusklet-fade, one file each: its spec (usage, --help text,
// options) and its run procedure.  main.cpp holds the table.
#pragma once

#include "cli/command_line.h"

extern const command_spec generate_command;
extern const command_spec transform_command;
extern const command_spec export_command;
extern const command_spec render_command;
extern const command_spec frame_command;
extern const command_spec info_command;
extern const command_spec prg_command;
