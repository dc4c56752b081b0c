// The commands of dusklet-fade, one file each: its entry (usage, --help text,
// options) and its run procedure.  main.cpp holds the table.
#pragma once

#include "cli/command_line.h"

extern const command_entry generate_command;
extern const command_entry transform_command;
extern const command_entry export_command;
extern const command_entry render_command;
extern const command_entry frame_command;
extern const command_entry info_command;
extern const command_entry info_picture_command;
extern const command_entry prg_command;
extern const command_entry show_command;
extern const command_entry convert_command;
extern const command_entry player_command;
