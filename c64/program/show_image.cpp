// The image is a whole 64 KiB memory into which each piece is copied at its
// planned place (the code moved to its page when the plan moves it, the start
// then at $0801); the file is its span from $0801 to the plan's file end.
// Every link and parameter lies where the code's label lies, moved with it.
// The parameters are the bytes show.asm reads at its start, so this is the
// one place that knows their meaning on this side.
#include "c64/program/show_image.h"

#include "c64/program/fade_program.h"
#include "c64/program/program_code.h"
#include "c64/program/show_rate.h"

#include "c64_layout.h"
#include "c64_show.h"

#include <algorithm>

namespace {

constexpr int frames_per_second = 50;

// The operand of the JMP or JSR at link (an address in the code as assembled at $0801).
void set_link(std::vector<std::uint8_t>& memory, int link, int target)
{
    memory.at(static_cast<std::size_t>(link + 1)) = static_cast<std::uint8_t>(target & 0xff);
    memory.at(static_cast<std::size_t>(link + 2)) = static_cast<std::uint8_t>(target >> 8);
}

// The players' entries: init at the origin, step 3 bytes on, commit 6.
void set_player_links(std::vector<std::uint8_t>& memory, const show_memory_plan& plan)
{
    const auto set_link = [&](int link, int target) { ::set_link(memory, link + show_code_shift(plan), target); };
    const int in = plan.player_origins[0];
    set_link(c64_show::link_in_init, in);
    set_link(c64_show::link_in_step, in + 3);
    set_link(c64_show::link_in_commit, in + 6);
    if (plan.player_count < 2)
        return;
    const int out = plan.player_origins[1];
    set_link(c64_show::link_out_init, out);
    set_link(c64_show::link_out_step, out + 3);
    set_link(c64_show::link_out_commit, out + 6);
}

void set_parameters(std::vector<std::uint8_t>& memory, const show_memory_plan& plan, bool hires,
                    const show_settings& settings)
{
    const auto at = [&](int address) -> std::uint8_t& {
        return memory.at(static_cast<std::size_t>(address + show_code_shift(plan)));
    };
    if (settings.tune != nullptr) {
        at(c64_show::param_song) = static_cast<std::uint8_t>(settings.song - 1);
        at(c64_show::param_tune_clock) = static_cast<std::uint8_t>(psid_clock(*settings.tune));
    }
    const int step_us = video_frames_per_fade_frame(settings.delay_ms) * pal_frame_us;
    for (int i = 0; i < 3; ++i)
        at(c64_show::param_step_us + i) = static_cast<std::uint8_t>(step_us >> (8 * i));
    at(c64_show::param_sequence) = settings.sequence ? 1 : 0;
    const int hold_frames = settings.hold_seconds * frames_per_second;
    at(c64_show::param_hold_frames) = static_cast<std::uint8_t>(hold_frames & 0xff);
    at(c64_show::param_hold_frames + 1) = static_cast<std::uint8_t>(hold_frames >> 8);
    at(c64_show::param_bank_bits) = static_cast<std::uint8_t>(plan.bank.bank_bits);
    at(c64_show::param_d018) = static_cast<std::uint8_t>(plan.bank.d018);
    at(c64_show::param_d016) = static_cast<std::uint8_t>(hires ? c64_layout::d016_hires : c64_layout::d016_multicolour);
    at(c64_show::param_border) = 0;
    at(c64_show::param_irq_line) = static_cast<std::uint8_t>(show_interrupt_line);
    at(c64_show::param_move_pages) = static_cast<std::uint8_t>(plan.move.pages);
    at(c64_show::param_move_from) = static_cast<std::uint8_t>(plan.move.from);
    at(c64_show::param_move_to) = static_cast<std::uint8_t>(plan.move.to);
}

}  // namespace

std::vector<std::uint8_t> show_program_file(const show_memory_plan& plan, bool hires, const c64_picture& picture,
                                            std::span<const fade_player> players, const show_settings& settings,
                                            const tune_rate& rate)
{
    std::vector<std::uint8_t> memory(0x10000);
    if (plan.code_origin == c64_show::load_address) {
        std::ranges::copy(show_code, memory.begin() + c64_show::load_address);
    } else {
        // The start at $0801, the code where it runs.
        std::vector<std::uint8_t> start;
        std::string reason;
        const std::vector<std::uint8_t> code = show_code_at(plan.code_origin);
        if (code.empty() || !show_start_code(plan.bitmap_move, plan.code_origin, start, reason) ||
            c64_show::load_address + static_cast<int>(start.size()) > show_start_end())
            return {};
        std::ranges::copy(code, memory.begin() + plan.code_origin);
        std::ranges::copy(start, memory.begin() + c64_show::load_address);
    }
    std::ranges::copy(picture.bitmap, memory.begin() + plan.bitmap_loaded_at);
    for (const fade_player& player : players)
        std::ranges::copy(player.bytes, memory.begin() + player.program.origin);
    set_player_links(memory, plan);
    if (const psid_tune* tune = settings.tune; tune != nullptr) {
        // The moved pages' bytes where the file holds them, the rest where they belong.
        const int moved_end = (plan.move.to + plan.move.pages) << 8;
        for (std::size_t i = 0; i < tune->data.size(); ++i) {
            const int address = tune->load + static_cast<int>(i);
            const int at = plan.move.pages > 0 && address < moved_end ? plan.tune_loaded_at + static_cast<int>(i) : address;
            memory.at(static_cast<std::size_t>(at)) = tune->data[i];
        }
        set_link(memory, c64_show::link_tune_init + show_code_shift(plan), tune->init);
        set_link(memory, c64_show::link_tune_play + show_code_shift(plan), tune->play);
    }
    set_parameters(memory, plan, hires, settings);
    if (settings.tune != nullptr && rate.by_cia && plan.rate_code != 0) {
        // Called once per video frame, the rate code makes the tune's calls at its rate.
        std::ranges::copy(rate_code_bytes(rate, plan.rate_code, settings.tune->play, show_code_shift(plan)),
                          memory.begin() + plan.rate_code);
        set_link(memory, c64_show::link_tune_play + show_code_shift(plan), plan.rate_code);
        memory.at(static_cast<std::size_t>(c64_show::param_tune_clock + show_code_shift(plan))) = 0;
    }

    // The load address, then the memory from it.
    std::vector<std::uint8_t> prg(memory.begin() + c64_show::load_address - 2, memory.begin() + plan.file_end);
    prg[0] = static_cast<std::uint8_t>(c64_show::load_address & 0xff);
    prg[1] = static_cast<std::uint8_t>(c64_show::load_address >> 8);
    return prg;
}

std::vector<memory_label> show_program_labels(const show_memory_plan& plan, std::span<const fade_player> players,
                                              const psid_tune* tune)
{
    std::vector<memory_label> labels;
    for (const auto& [name, address] : c64_show::labels)
        if (address >= c64_show::load_address && address < show_code_end())
            labels.push_back({address + show_code_shift(plan), std::string(name)});
    if (plan.code_origin != c64_show::load_address)
        labels.push_back({c64_show::start, "boot"});
    for (const fade_player& player : players)
        for (const auto& [name, address] : player.program.symbols)
            if (address >= 0x100 && address >= player.program.origin && address < player.end)
                labels.push_back({address, name});
    labels.push_back({plan.bank.screen, "screen"});
    labels.push_back({plan.bank.screen_b, "screen_b"});
    labels.push_back({plan.bank.bitmap, "bitmap"});
    if (plan.rate_code != 0)
        for (const memory_label& label : rate_code_labels(plan.rate_code))
            labels.push_back(label);
    if (tune != nullptr) {
        labels.push_back({tune->load, "tune"});
        labels.push_back({tune->init, "tune_init"});
        labels.push_back({tune->play, "tune_play"});
    }
    return labels;
}
