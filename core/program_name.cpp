#include "core/program_name.h"

#include "core/picture_name.h"

#include <algorithm>
#include <cctype>

std::string program_file_for(std::string_view fadedata_file)
{
    const std::string_view extension = picture_extension(fadedata_file);
    const std::string_view stem = fadedata_file.substr(0, fadedata_file.size() - extension.size());
    const bool stem_empty = stem.empty() || stem.back() == '/' || stem.back() == '\\' || stem.back() == ':';
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty() || stem_empty || lower == ".prg")
        return std::string(fadedata_file) + ".prg";
    return std::string(stem) + ".prg";
}
