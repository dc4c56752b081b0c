#include "core/picture_name.h"

std::string_view picture_extension(std::string_view file_name)
{
    const std::size_t at = file_name.find_last_of(".\\/:");
    if (at == std::string_view::npos || file_name[at] != '.')
        return {};
    return file_name.substr(at);
}

picture_kind picture_kind_for(std::string_view file_name)
{
    const std::string_view extension = picture_extension(file_name);
    if (extension == ".koa")
        return picture_kind::koala;
    if (extension == ".art")
        return picture_kind::art_studio;
    return picture_kind::other;
}
