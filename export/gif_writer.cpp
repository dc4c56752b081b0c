/*
 * Encodes a painted animation as an animated GIF in memory through giflib, using two passes over
 * the caller's painter. survey_frames paints each frame, finds the rectangle it changes against
 * the last stored frame, merges frames that change nothing into the one before, and counts colours
 * into the colour_table hash. make_palette builds one palette with median_cut and writes each
 * colour's palette index back into the same table. encode_gif then writes the header and loop
 * extension with put_header, repaints each stored frame and lets put_frame write its rectangle
 * scaled by scale, looking indices up in the table. Bytes go to a vector through write_to_vector,
 * and every failure fills error.
 */
#include "export/gif_writer.h"

#include "export/median_cut.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Clears the top byte the painter may leave set, so equal colours compare and hash equal.
constexpr std::uint32_t rgb_mask = 0xFFFFFF;
// Also serves as "no colour yet" for the run caches in survey_frames and put_frame.
constexpr std::uint32_t empty_key = 0xFFFFFFFF;  // never a masked colour
// A GIF colour table holds at most 256 entries, so every index fits a byte.
constexpr int max_palette = 256;

// Colours seen in the frames: an open-addressing hash table from colour to pixel count and,
// once the palette is made, to palette index.
struct colour_table {
    // The three vectors are parallel by slot, and their size stays a power of two (1024, then
    // doubled) because slot_of masks with size - 1.
    std::vector<std::uint32_t> keys = std::vector<std::uint32_t>(1024, empty_key);
    std::vector<std::uint64_t> counts = std::vector<std::uint64_t>(1024, 0);
    std::vector<std::uint8_t> index = std::vector<std::uint8_t>(1024, 0);
    // Occupied slots; count_colour keeps this at most half the table size, so probing always finds
    // an empty slot.
    std::size_t used = 0;
};

// Multiplicative hash with linear probing; returns the slot holding rgb, or the first empty slot
// on its probe path where it would go.
std::size_t slot_of(const colour_table& table, std::uint32_t rgb)
{
    const std::size_t mask = table.keys.size() - 1;
    std::size_t slot = (rgb * 0x9E3779B1u) & mask;
    while (table.keys[slot] != empty_key && table.keys[slot] != rgb)
        slot = (slot + 1) & mask;
    return slot;
}

// Rehashes keys and counts into a table twice the size; index is not copied because grow is only
// reached while counting, before make_palette writes any index.
void grow(colour_table& table)
{
    colour_table bigger;
    bigger.keys.assign(2 * table.keys.size(), empty_key);
    bigger.counts.assign(bigger.keys.size(), 0);
    bigger.index.assign(bigger.keys.size(), 0);
    for (std::size_t i = 0; i < table.keys.size(); ++i)
        if (table.keys[i] != empty_key) {
            const std::size_t slot = slot_of(bigger, table.keys[i]);
            bigger.keys[slot] = table.keys[i];
            bigger.counts[slot] = table.counts[i];
        }
    bigger.used = table.used;
    table = std::move(bigger);
}

void count_colour(colour_table& table, std::uint32_t rgb, std::uint64_t pixels)
{
    std::size_t slot = slot_of(table, rgb);
    if (table.keys[slot] == empty_key) {
        // Grows before the table would pass half full. Example with 1024 slots: the 512th colour
        // gives 2 * 512 = 1024 and stays, the 513th gives 1026 and doubles to 2048. The slot is
        // looked up again because rehashing moves keys.
        if (2 * (table.used + 1) > table.keys.size()) {
            grow(table);
            slot = slot_of(table, rgb);
        }
        table.keys[slot] = rgb;
        ++table.used;
    }
    table.counts[slot] += pixels;
}

struct rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One frame as stored: its rectangle and how many painted frames it stands for.
struct stored_frame {
    // The painted frame to repaint in the second pass; frames counts the painted frames it stands
    // for, which multiplies its delay.
    int first_index;
    rectangle area;
    int frames;
};

// The bounding rectangle of the pixels that differ; empty (width 0) when none does.
rectangle changed_area(std::span<const std::uint32_t> before, std::span<const std::uint32_t> after, int width,
                       int height)
{
    // left starts at width so std::min can lower it; right, top and bottom at -1 mean no changed
    // row yet.
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const auto a = before.subspan(row, static_cast<std::size_t>(width));
        const auto b = after.subspan(row, static_cast<std::size_t>(width));
        if (std::equal(a.begin(), a.end(), b.begin()))
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // A row reaching here has at least one difference, so both scans stop inside it.
        int x = 0;
        while (a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(x)])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(x)])
            --x;
        right = std::max(right, x);
    }
    if (top < 0)
        return {};
    // Example: changes only at (3, 2) and (7, 5) give x 3, y 2, width 5, height 4.
    return {left, top, right - left + 1, bottom - top + 1};
}

void paint_frame(const gif_animation& animation, int index, std::vector<std::uint32_t>& pixels)
{
    animation.paint(index, pixels);
    for (std::uint32_t& p : pixels)
        p &= rgb_mask;
}

// The first pass: which frames to store, and every colour with its pixels.
std::vector<stored_frame> survey_frames(const gif_animation& animation, colour_table& colours)
{
    const std::size_t size = static_cast<std::size_t>(animation.width) * static_cast<std::size_t>(animation.height);
    std::vector<std::uint32_t> previous(size);
    std::vector<std::uint32_t> current(size);
    std::vector<stored_frame> stored;
    for (int index = 0; index < animation.frame_count; ++index) {
        paint_frame(animation, index, current);
        // The first frame always covers the whole picture, so stored is never empty when a later
        // unchanged frame is merged into back().
        const rectangle area = index == 0 ? rectangle{0, 0, animation.width, animation.height}
                                          : changed_area(previous, current, animation.width, animation.height);
        if (area.width == 0) {
            ++stored.back().frames;
            continue;
        }
        stored.push_back({index, area, 1});
        // Each run of one colour among the counted pixels adds 1, so a colour's weight counts
        // runs, not pixels. After the first frame only changed pixels are counted.
        std::uint32_t last = empty_key;
        for (std::size_t i = 0; i < size; ++i)
            if ((index == 0 || current[i] != previous[i]) && current[i] != last) {
                count_colour(colours, current[i], 1);
                last = current[i];
            }
        // Swapping only for stored frames keeps previous as the painting of the last stored frame,
        // which is what the second pass compares against.
        std::swap(previous, current);
    }
    return stored;
}

// Makes the palette from the colours seen, writing each colour's index into the table.
std::vector<std::uint32_t> make_palette(colour_table& colours, int max_colours, bool& exact)
{
    std::vector<colour_count> seen;
    seen.reserve(colours.used);
    for (std::size_t i = 0; i < colours.keys.size(); ++i)
        if (colours.keys[i] != empty_key)
            seen.push_back({colours.keys[i], colours.counts[i]});
    // Sorting by colour makes median_cut's input independent of the hash layout, so the same
    // frames give the same palette.
    std::sort(seen.begin(), seen.end(), [](const colour_count& a, const colour_count& b) { return a.rgb < b.rgb; });
    exact = seen.size() <= static_cast<std::size_t>(max_colours);
    const colour_palette palette = median_cut(seen, max_colours);
    for (std::size_t i = 0; i < seen.size(); ++i)
        colours.index[slot_of(colours, seen[i].rgb)] = palette.index_of[i];
    return palette.colours;
}

int write_to_vector(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the vector handed to EGifOpen; returning length reports every byte as written.
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

struct gif_closer {
    // Closes the file on early returns, ignoring the close error.
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using gif_handle = std::unique_ptr<GifFileType, gif_closer>;

struct map_freer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool gif_failed(GifFileType* gif, std::string& error)
{
    // Always returns false so callers can return its result directly.
    const char* text = GifErrorString(gif->Error);
    error = std::string("GIF encoding failed: ") + (text != nullptr ? text : "unknown error");
    return false;
}

bool put_header(GifFileType* gif, const gif_animation& animation, std::span<const std::uint32_t> palette,
                bool transparent_entry, std::string& error)
{
    // GIF colour tables come in powers of two; GifBitSize gives the bits needed. Example: 200
    // colours plus the transparent entry make 201, 8 bits, 256 entries, the unused ones and the
    // transparent one black.
    const int entries = static_cast<int>(palette.size()) + (transparent_entry ? 1 : 0);
    const std::unique_ptr<ColorMapObject, map_freer> map(GifMakeMapObject(1 << GifBitSize(entries), nullptr));
    if (!map) {
        error = "GIF encoding failed: out of memory";
        return false;
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        const std::uint32_t rgb = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
        map->Colors[i] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                          static_cast<GifByteType>(rgb)};
    }
    // Extensions such as the loop block and graphics control need GIF89.
    EGifSetGifVersion(gif, true);
    // The screen is the scaled size; colour resolution 8 and background index 0.
    if (EGifPutScreenDesc(gif, animation.width * animation.scale, animation.height * animation.scale, 8, 0,
                          map.get()) == GIF_ERROR)
        return gif_failed(gif, error);
    // Loop forever: the application extension NETSCAPE2.0 with a loop count of 0.
    const std::array<GifByteType, 3> loop{1, 0, 0};
    // The data sub-block starts with 1 and holds the loop count as two bytes, low byte first.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, static_cast<int>(loop.size()), loop.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return gif_failed(gif, error);
    return true;
}

// Shared by all put_frame calls: the giflib handle, the filled colour table, and one line buffer
// reused for every row.
struct frame_writer {
    GifFileType* gif;
    const gif_animation& animation;
    const colour_table& colours;
    int transparent;  // palette index of unchanged pixels; -1 when there is none
    std::vector<GifPixelType> line;
};

// Writes one stored frame: its control block and its rectangle, pixels that equal the frame
// before (when there is one) transparent.
bool put_frame(frame_writer& writer, const stored_frame& frame, std::span<const std::uint32_t> previous,
               std::span<const std::uint32_t> current, bool first, std::string& error)
{
    const gif_animation& animation = writer.animation;
    const int s = animation.scale;
    // The first frame has nothing before it to show through, so it has no transparent colour.
    const int transparent = first ? NO_TRANSPARENT_COLOR : writer.transparent;
    // Disposal "do not dispose" leaves each frame as the base for the next; merged frames lengthen
    // the delay, for example 3 frames of 4 give 12 hundredths, which valid_animation keeps within
    // 16 bits.
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.frames * animation.frame_delay, transparent};
    std::array<GifByteType, 4> control_bytes{};
    const auto control_size = EGifGCBToExtension(&control, control_bytes.data());
    if (EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(control_size), control_bytes.data()) ==
            GIF_ERROR ||
        EGifPutImageDesc(writer.gif, frame.area.x * s, frame.area.y * s, frame.area.width * s,
                         frame.area.height * s, false, nullptr) == GIF_ERROR)
        return gif_failed(writer.gif, error);
    writer.line.resize(static_cast<std::size_t>(frame.area.width * s));
    // Caches the index of the last colour looked up, sparing hash lookups along runs of one
    // colour.
    std::uint32_t last_rgb = empty_key;
    GifPixelType last_index = 0;
    for (int y = frame.area.y; y < frame.area.y + frame.area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(animation.width);
        for (int x = 0; x < frame.area.width; ++x) {
            const std::size_t i = row + static_cast<std::size_t>(frame.area.x + x);
            GifPixelType index = 0;
            // Only pixels equal to the last stored frame become transparent; with no spare entry
            // they keep their own colour index.
            if (transparent >= 0 && current[i] == previous[i]) {
                index = static_cast<GifPixelType>(transparent);
            } else {
                if (current[i] != last_rgb) {
                    last_rgb = current[i];
                    last_index = writer.colours.index[slot_of(writer.colours, last_rgb)];
                }
                index = last_index;
            }
            // Each painted pixel fills s entries and the row is written s times. Example: scale 3
            // and a 10-pixel-wide rectangle give a 30-entry line written 3 times.
            std::fill_n(writer.line.begin() + x * s, s, index);
        }
        for (int copy = 0; copy < s; ++copy)
            if (EGifPutLine(writer.gif, writer.line.data(), static_cast<int>(writer.line.size())) == GIF_ERROR)
                return gif_failed(writer.gif, error);
    }
    return true;
}

bool valid_animation(const gif_animation& animation, std::string& error)
{
    // GIF sizes are 16-bit, so the scaled width and height must not pass 65535; the painter must
    // be set.
    if (animation.width < 1 || animation.height < 1 || animation.scale < 1 || animation.scale > 8 ||
        animation.width * animation.scale > 65535 || animation.height * animation.scale > 65535 ||
        animation.frame_count < 1 || !animation.paint) {
        error = "GIF encoding failed: no frames or a size out of range";
        return false;
    }
    // Dividing instead of multiplying keeps the check from overflowing; it guarantees that even
    // all frames merged into one give a delay within 65535. Example: 100 frames allow a delay of
    // at most 655.
    if (animation.frame_delay < 1 || animation.frame_delay > 65535 / animation.frame_count) {
        error = "GIF encoding failed: a frame delay past GIF's limit of 655.35 seconds";
        return false;
    }
    return true;
}

}  // namespace

bool encode_gif(const gif_animation& animation, std::vector<std::uint8_t>& gif, std::string& error,
                gif_summary* summary)
{
    // Cleared first so gif is empty on every failure; the bytes move in only at the end.
    gif.clear();
    if (!valid_animation(animation, error))
        return false;
    colour_table colours;
    const std::vector<stored_frame> stored = survey_frames(animation, colours);
    // One entry stays free for unchanged pixels, unless the frames use all 256 colours exactly.
    const bool transparent_entry = colours.used != static_cast<std::size_t>(max_palette);
    bool exact = true;
    const std::vector<std::uint32_t> palette = make_palette(colours, max_palette - (transparent_entry ? 1 : 0), exact);

    std::vector<std::uint8_t> bytes;
    int open_error = 0;
    gif_handle handle(EGifOpen(&bytes, write_to_vector, &open_error));
    if (!handle) {
        const char* text = GifErrorString(open_error);
        error = std::string("GIF encoding failed: ") + (text != nullptr ? text : "unknown error");
        return false;
    }
    if (!put_header(handle.get(), animation, palette, transparent_entry, error))
        return false;

    // The transparent index is the entry just after the palette.
    frame_writer writer{handle.get(), animation, colours, transparent_entry ? static_cast<int>(palette.size()) : -1,
                        {}};
    const std::size_t size = static_cast<std::size_t>(animation.width) * static_cast<std::size_t>(animation.height);
    std::vector<std::uint32_t> previous(size);
    std::vector<std::uint32_t> current(size);
    for (std::size_t k = 0; k < stored.size(); ++k) {
        // Repainting relies on the painter giving the same frame each time it is asked.
        paint_frame(animation, stored[k].first_index, current);
        if (!put_frame(writer, stored[k], previous, current, k == 0, error))
            return false;
        std::swap(previous, current);
    }
    // Released first so gif_closer does not close the file a second time, and so the close error,
    // which covers the final writes, can be read.
    GifFileType* const released = handle.release();
    int close_error = 0;
    if (EGifCloseFile(released, &close_error) == GIF_ERROR) {
        const char* text = GifErrorString(close_error);
        error = std::string("GIF encoding failed: ") + (text != nullptr ? text : "unknown error");
        return false;
    }
    if (summary != nullptr)
        *summary = {static_cast<int>(palette.size()), exact, static_cast<int>(stored.size())};
    gif = std::move(bytes);
    return true;
}
