// Where the recovery copies live and how they are touched on disk.  The
// state folder ($XDG_STATE_HOME/dusklet, else ~/.local/state/dusklet; on
// Windows %LOCALAPPDATA%\Dusklet) is made private to the user.  Each running
// editor holds a slot of its own: the copy recovery-<n> beside its lock file
// recovery-<n>.lock, locked (flock; on Windows opened for this process alone),
// which the system releases when the process ends however it ends.  Nothing
// here ever replaces a file but the slot's own copy: a copy is written through
// a new file renamed over it, never through a link, and a file set aside gets
// a name that nothing has.
#pragma once

#include "core/recovery_file.h"

#include <string>
#include <string_view>

struct recovery_slot {
    std::string copy_path;  // empty: no slot
    int lock_fd = -1;       // the open, locked lock file
};

// The state folder, made when it is missing; empty with a reason when there is none to be had.
std::string make_state_folder(std::string& reason);

// Locks the first slot that no running editor holds and that has a copy in it (left by a run
// that did not quit), else the first free one; an empty slot when every one is taken.
recovery_slot take_recovery_slot(const std::string& folder);

// Gives the slot up (its lock file stays for the next editor).
void release_recovery_slot(recovery_slot& slot);

// Whether anything (a file, a link, a folder) is at path.
bool something_at(const std::string& path);

// Renames path to path.<label>-<local time> (with -2, -3, ... when that is taken), never
// replacing anything. The new name, or empty with a reason.
std::string set_aside(const std::string& path, std::string_view label, std::string& reason);

// Reads a copy; false with a reason when it is not a plain file holding a valid copy.
bool read_recovery_copy(const std::string& path, recovery_record& record, std::string& reason);

// Writes the copy atomically; false with a reason, leaving whatever was there, when the path holds
// anything but a plain file or the write fails.
bool write_recovery_copy(const std::string& path, const recovery_record& record, std::string& reason);
