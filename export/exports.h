// The grid as source text for the assemblers demo coders use, and as C.
#pragma once

#include "core/fade_grid.h"

#include <optional>
#include <string>
#include <string_view>

enum class export_format { acme, tass64, kickass, ca65, c };

// The format of a name as the command line spells it: acme, 64tass, kickass, ca65, c.
std::optional<export_format> export_format_named(std::string_view name);

// Why label cannot name the table in format, or "" when it can. A label is a C identifier
// (letters, digits and '_', not starting with a digit) that the target reads as a name: for the
// assemblers, in any case, no 6502 mnemonic, register or ca65 address form (a, x, y, z, f); for
// C no keyword.
std::string label_problem(std::string_view label, export_format format);

// The source text: a first comment line naming source_name, the label, then one line per cell row;
// control characters in source_name are written as '?'. The label must pass label_problem.
std::string export_grid(const fade_grid& grid, export_format format, std::string_view label,
                        std::string_view source_name);
