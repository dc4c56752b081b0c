// Every field is read by offset through one helper that knows the header's
// size, so a short file can never be read past; the data's end is computed
// in int before anything is compared with the 64 KiB address space.
#include "c64/tune/psid.h"

#include "c64/machine/memory_map.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int mus_flag = 0x01;

int word_at(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

// A text field of 32 bytes, up to its first zero byte.
std::string text_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const std::string_view field(reinterpret_cast<const char*>(bytes.data() + at), 32);
    return std::string(field.substr(0, field.find('\0')));
}

bool refuse(std::string& reason, std::string text)
{
    reason = std::move(text);
    return false;
}

}  // namespace

bool parse_psid(std::span<const std::uint8_t> bytes, psid_tune& tune, std::string& reason)
{
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "RSID"))
        return refuse(reason, "an RSID tune needs the real KERNAL and its own interrupts; only PSID tunes can be played");
    if (bytes.size() < 4 || !std::equal(bytes.begin(), bytes.begin() + 4, "PSID"))
        return refuse(reason, "not a PSID file (it does not start with \"PSID\")");
    if (bytes.size() < psid_v1_header_size)
        return refuse(reason, "the PSID header is cut short: " + std::to_string(bytes.size()) + " bytes");
    psid_tune read;
    read.version = word_at(bytes, 0x04);
    if (read.version < 1 || read.version > 4)
        return refuse(reason, "PSID version " + std::to_string(read.version) + " is not one of 1 to 4");
    const std::size_t header_size = read.version == 1 ? psid_v1_header_size : psid_v2_header_size;
    if (bytes.size() < header_size)
        return refuse(reason, "the PSID header is cut short: " + std::to_string(bytes.size()) + " bytes");
    const auto data_offset = static_cast<std::size_t>(word_at(bytes, 0x06));
    if (data_offset != header_size)
        return refuse(reason, "the data offset is " + std::to_string(data_offset) + ", not " +
                                  std::to_string(header_size) + " as PSID version " + std::to_string(read.version) +
                                  " defines it");
    read.load = word_at(bytes, 0x08);
    read.init = word_at(bytes, 0x0a);
    read.play = word_at(bytes, 0x0c);
    read.songs = word_at(bytes, 0x0e);
    read.start_song = word_at(bytes, 0x10);
    read.speed = static_cast<std::uint32_t>(word_at(bytes, 0x12)) << 16 | static_cast<std::uint32_t>(word_at(bytes, 0x14));
    read.flags = read.version >= 2 ? word_at(bytes, 0x76) : 0;
    if (read.songs < 1 || read.songs > 256)
        return refuse(reason, "the header gives " + std::to_string(read.songs) + " songs, not 1 to 256");
    if (read.start_song == 0)
        read.start_song = 1;  // the format's default
    if (read.start_song > read.songs)
        return refuse(reason, "the start song " + std::to_string(read.start_song) + " is not one of the " +
                                  std::to_string(read.songs) + " songs");
    if ((read.flags & mus_flag) != 0)
        return refuse(reason, "the tune is Compute! Sidplayer data, which needs a player of its own");

    std::span<const std::uint8_t> data = bytes.subspan(data_offset);
    if (read.load == 0) {
        if (data.size() < 2)
            return refuse(reason, "the load address is missing from the data");
        read.load = data[0] | data[1] << 8;
        data = data.subspan(2);
    }
    if (data.empty())
        return refuse(reason, "the tune has no data");
    if (read.init == 0)
        read.init = read.load;
    if (read.play == 0)
        return refuse(reason, "the play address is 0: the tune installs its own interrupt, which this program cannot "
                              "share");
    if (read.load < psid_lowest_load)
        return refuse(reason, "the tune loads at " + hex_address(read.load) + ", below $0400");
    const long end = read.load + static_cast<long>(data.size());
    if (end > 0x10000)
        return refuse(reason, "the tune's data runs from " + hex_address(read.load) + " past $ffff (" +
                                  std::to_string(data.size()) + " bytes)");
    read.end = static_cast<int>(end);
    if (read.load < c64_io_end && read.end > c64_io_start)
        return refuse(reason, "the tune (" + hex_address(read.load) + "-" + hex_address(read.end - 1) +
                                  ") covers the I/O area $d000-$dfff");
    // The texts last: a tune refused needs none of them.
    read.name = text_at(bytes, 0x16);
    read.author = text_at(bytes, 0x36);
    read.released = text_at(bytes, 0x56);
    read.data.assign(data.begin(), data.end());
    tune = std::move(read);
    return true;
}

bool psid_song_uses_cia(const psid_tune& tune, int song)
{
    const int bit = std::min(song - 1, 31);
    return ((tune.speed >> bit) & 1u) != 0;
}

int psid_chosen_song(const psid_tune& tune, int requested) { return requested == 0 ? tune.start_song : requested; }

std::string psid_song_count_problem(const psid_tune& tune, int song)
{
    if (song <= tune.songs)
        return "";
    return "the tune has " + std::to_string(tune.songs) + " song" + (tune.songs == 1 ? "" : "s") + ", not " +
           std::to_string(song);
}

std::string psid_text(std::string_view latin1)
{
    std::string text;
    text.reserve(latin1.size() * 2);
    for (const char ch : latin1) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0)) {
            text += "\xEF\xBF\xBD";  // U+FFFD
        } else if (byte < 0x80) {
            text += ch;
        } else {
            // Latin-1 is the first 256 code points: two bytes of UTF-8 from 0x80 on.
            text += static_cast<char>(0xc0 | byte >> 6);
            text += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return text;
}

int psid_clock(const psid_tune& tune)
{
    const int clock = (tune.flags >> 2) & 3;
    return clock == 1 || clock == 2 ? clock : 0;
}

int psid_default_timer_latch(const psid_tune& tune)
{
    // The KERNAL's own setting of CIA 1's timer A, 60 interrupts a second on either machine
    // (its timer set-up at $fdda-$fdf2; the values as "Mapping the Commodore 64" lists them),
    // which the HVSC's SID_file_format.txt gives as a CIA-timed tune's default ("default 60Hz").
    return psid_clock(tune) == 2 ? 0x4295 : 0x4025;
}

double psid_clock_hz(const psid_tune& tune) { return psid_clock(tune) == 2 ? psid_ntsc_hz : psid_pal_hz; }
