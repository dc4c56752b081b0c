// Where the program's own loadable modules lie: beside the executable in a
// build folder, or in lib/dusklet beside bin/ when installed.
#pragma once

#include <string>
#include <string_view>

// The path of the module file name, or the bare name (for dlopen's own search) when neither
// place holds it.
std::string module_path(std::string_view name);
