#include "tests/support/gif_movie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct byte_source {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

int read_bytes(GifFileType* gif, GifByteType* into, int length)
{
    auto* source = static_cast<byte_source*>(gif->UserData);
    const std::size_t count = std::min(static_cast<std::size_t>(length), source->bytes.size() - source->position);
    std::memcpy(into, source->bytes.data() + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

struct gif_closer {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The loop count of a NETSCAPE2.0 application extension among the blocks; -1 without one.
int loop_count_in(const ExtensionBlock* blocks, int count)
{
    for (int i = 0; i + 1 < count; ++i)
        if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
            std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 && blocks[i + 1].ByteCount >= 3 &&
            blocks[i + 1].Bytes[0] == 1)
            return blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8;
    return -1;
}

}  // namespace

bool decode_gif(std::span<const std::uint8_t> bytes, gif_movie& movie, std::string& error)
{
    byte_source source{bytes};
    int open_error = 0;
    const std::unique_ptr<GifFileType, gif_closer> gif(DGifOpen(&source, read_bytes, &open_error));
    if (!gif) {
        error = GifErrorString(open_error);
        return false;
    }
    if (DGifSlurp(gif.get()) == GIF_ERROR) {
        error = GifErrorString(gif->Error);
        return false;
    }
    movie = {};
    movie.width = gif->SWidth;
    movie.height = gif->SHeight;
    movie.palette_colours = gif->SColorMap != nullptr ? gif->SColorMap->ColorCount : 0;
    for (int i = 0; i < movie.palette_colours; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        movie.palette.push_back(std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue);
    }
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(movie.width) * static_cast<std::size_t>(movie.height));
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        if (movie.loop_count < 0)
            movie.loop_count = loop_count_in(image.ExtensionBlocks, image.ExtensionBlockCount);
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), n, &control);
        const GifImageDesc& desc = image.ImageDesc;
        const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
        if (map == nullptr || desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > movie.width ||
            desc.Top + desc.Height > movie.height) {
            error = "image " + std::to_string(n) + " has no colours or lies outside the screen";
            return false;
        }
        const std::vector<std::uint32_t> before = canvas;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                if (index == control.TransparentColor)
                    continue;
                if (index >= map->ColorCount) {
                    error = "image " + std::to_string(n) + " uses a colour past its colour map";
                    return false;
                }
                const GifColorType c = map->Colors[index];
                canvas[static_cast<std::size_t>((desc.Top + y) * movie.width + desc.Left + x)] =
                    std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
            }
        movie.frames.push_back({canvas, control.DelayTime, {desc.Left, desc.Top, desc.Width, desc.Height}});
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas = before;
        else if (control.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = desc.Top; y < desc.Top + desc.Height; ++y)
                std::fill_n(canvas.begin() + y * movie.width + desc.Left, desc.Width, 0u);
    }
    return true;
}
