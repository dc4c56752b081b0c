// Any file name in: its extension is a suffix that starts with '.' and holds no
// folder separator, and only ".koa" and ".art" go to the C64 readers.
#include "core/picture_name.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string_view extension = picture_extension(name);
    if (!extension.empty()) {
        if (extension.front() != '.' || !name.ends_with(extension) ||
            extension.find_first_of("\\/:") != std::string_view::npos ||
            extension.find('.', 1) != std::string_view::npos)
            __builtin_trap();
    }
    const picture_kind kind = picture_kind_for(name);
    if ((kind == picture_kind::koala) != (extension == ".koa") || (kind == picture_kind::art_studio) != (extension == ".art"))
        __builtin_trap();
    return 0;
}
