#include "cli/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace {

// A growing byte vector behind an SDL_RWops that can only be written and sought.
struct memory_sink {
    std::vector<std::uint8_t>* bytes;
    std::size_t position;
};

memory_sink& sink_of(SDL_RWops* stream) { return *static_cast<memory_sink*>(stream->hidden.unknown.data1); }

Sint64 sink_size(SDL_RWops* stream) { return static_cast<Sint64>(sink_of(stream).bytes->size()); }

Sint64 sink_seek(SDL_RWops* stream, Sint64 offset, int whence)
{
    memory_sink& sink = sink_of(stream);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = static_cast<Sint64>(sink.position);
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(sink.bytes->size());
    if (base + offset < 0)
        return SDL_SetError("seek before the start of the PNG");
    sink.position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

size_t sink_read(SDL_RWops*, void*, size_t, size_t)
{
    SDL_SetError("the PNG is being written, not read");
    return 0;
}

size_t sink_write(SDL_RWops* stream, const void* data, size_t size, size_t count)
{
    memory_sink& sink = sink_of(stream);
    const std::size_t length = size * count;
    if (sink.bytes->size() < sink.position + length)
        sink.bytes->resize(sink.position + length);
    const auto* from = static_cast<const std::uint8_t*>(data);
    std::copy(from, from + length, sink.bytes->begin() + static_cast<std::ptrdiff_t>(sink.position));
    sink.position += length;
    return count;
}

int sink_close(SDL_RWops*) { return 0; }

}  // namespace

bool encode_png(std::span<const std::uint32_t> pixels, int width, int height, std::vector<std::uint8_t>& png,
                std::string& error)
{
    png.clear();
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "PNG encoding failed: the picture has no pixels or the wrong number of them";
        return false;
    }
    // SDL only reads the pixels through this surface.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height, 32, width * 4,
                                           SDL_PIXELFORMAT_RGB888),
        SDL_FreeSurface);
    const std::unique_ptr<SDL_RWops, decltype(&SDL_FreeRW)> stream(SDL_AllocRW(), SDL_FreeRW);
    if (!surface || !stream) {
        error = std::string("PNG encoding failed: ") + SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> bytes;
    memory_sink sink{&bytes, 0};
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = sink_size;
    stream->seek = sink_seek;
    stream->read = sink_read;
    stream->write = sink_write;
    stream->close = sink_close;
    stream->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface.get(), stream.get(), 0) != 0) {
        error = std::string("PNG encoding failed: ") + IMG_GetError();
        return false;
    }
    png = std::move(bytes);
    return true;
}
