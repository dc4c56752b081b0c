// Every program a test starts gets a home of its own: HOME and the XDG
// folders point into the running test's scratch folder, so nothing a test
// runs reads or writes the real user's settings, history or state.
#pragma once

#include <string>

// The running test's private home folder (made on first use); the same for every program the
// test starts, so that a second start finds what the first one left.
std::string private_home();

// Sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME to folders under
// home (made here). Meant for a child process between fork and exec.
void use_private_user_folders(const std::string& home);
