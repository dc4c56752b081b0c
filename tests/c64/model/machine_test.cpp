// The test model's machine: the state after SYS, interrupts, the $01
// banking and its faults, the raster, the CIAs' timers and keyboard, the SID
// registers, colour memory, open bus, the VIC-II's bank and LOAD.
#include "tests/c64/assembler.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A BASIC line "10 SYS2061" followed by the source, assembled from $0801.
std::string basic_program(const std::string& body)
{
    return "* = $0801\n .word (+), 10\n .byte $9e\n .text \"2061\"\n .byte 0\n+ .word 0\n" + body;
}

// Boots the machine, loads the assembled source and starts it from its BASIC line.
std::unique_ptr<c64_machine> start(const std::string& body, const machine_boot_options& options = {})
{
    std::string errors;
    const std::vector<std::uint8_t> prg = assemble(basic_program(body), errors);
    EXPECT_FALSE(prg.empty()) << errors;
    auto m = std::make_unique<c64_machine>();
    EXPECT_TRUE(machine_start_program(*m, prg, options)) << machine_fault_text(m->fault);
    return m;
}

std::uint16_t label_address(const c64_machine& m, std::uint16_t pointer)
{
    return static_cast<std::uint16_t>(m.ram[pointer] | m.ram[static_cast<std::uint16_t>(pointer + 1)] << 8);
}

// Sets the KERNAL and BASIC aside, CIA 1's interrupt off, the IRQ and NMI vectors to
// `irq` and `nmi`; the raster interrupt at line `line`, acknowledged, enabled.
const std::string raster_setup = R"(
        sei
        lda #$35
        sta $01
        lda #$7f
        sta $dc0d
        lda $dc0d
        lda #<irq
        sta $fffe
        lda #>irq
        sta $ffff
        lda #<nmi
        sta $fffa
        lda #>nmi
        sta $fffb
        lda #100
        sta $d012
        lda #$1b
        sta $d011
        lda #1
        sta $d019
        sta $d01a
)";

}  // namespace

TEST(model_machine, starts_from_sys_as_basic_leaves_the_machine)
{
    auto m = start("        jmp *\n");
    EXPECT_EQ(m->cpu.pc, 2061);
    EXPECT_EQ(m->cpu.p & (flag_i | flag_d), 0);
    EXPECT_EQ(m->cpu.s, 0xf6);
    EXPECT_EQ(machine_peek(*m, 0x01), 0x37);
    EXPECT_EQ(machine_peek(*m, 0xd018), 0x15);
    EXPECT_EQ(machine_peek(*m, 0xd011) & 0x7f, 0x1b);
    EXPECT_EQ(machine_peek(*m, 0xd020), 0xfe);
    EXPECT_EQ(machine_peek(*m, 0xd021), 0xf6);
    EXPECT_EQ(machine_peek(*m, 0xdd00) & 3, 3);
    EXPECT_EQ(machine_vic_bank(*m), 0);
    EXPECT_EQ(machine_peek(*m, 0xdc0e) & 1, 1) << "CIA 1 timer A runs";
    EXPECT_EQ(m->cia1.timer_a.latch, 0x4025);
    EXPECT_EQ(m->cia1.icr_mask, 1);
    EXPECT_EQ(machine_peek(*m, 0x0400), 0x20);
}

TEST(model_machine, takes_the_kernals_interrupt_into_the_absent_rom_without_sei)
{
    auto m = start("        jmp *\n");
    EXPECT_EQ(machine_run_cycles(*m, 2 * pal_cycles_per_frame), run_stop::fault);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::rom_read);
    EXPECT_EQ(m->fault.address, 0xfffe);
    EXPECT_TRUE(m->fault.in_interrupt);
    EXPECT_EQ(m->fault.pc, 2061);
    // The timer underflows 0x4025 + 1 cycles after the start; the JMP loop ends within 3 more.
    EXPECT_GE(m->fault.cycle, 0x4026u + 2 + 5);
    EXPECT_LE(m->fault.cycle, 0x4026u + 2 + 2 + 5);
    EXPECT_NE(machine_fault_text(m->fault).find("KERNAL ROM at $fffe while taking an interrupt"), std::string::npos)
        << machine_fault_text(m->fault);

    auto safe = start("        sei\n        jmp *\n");
    EXPECT_EQ(machine_run_cycles(*safe, 100 * pal_cycles_per_frame), run_stop::cycle_limit);
    EXPECT_EQ(safe->fault.kind, machine_fault_kind::none);
    EXPECT_EQ(safe->cia1.timer_a.underflows, 100u * pal_cycles_per_frame / 0x4026);
}

TEST(model_machine, reads_absent_rom_as_a_fault_and_writes_under_it_as_ram)
{
    struct bank_case {
        int port;
        std::uint16_t address;
        const char* hits;  // "ram", "io" (the border colour) or "rom"
    };
    const std::array<bank_case, 24> cases{{
        {0x37, 0xa000, "rom"}, {0x37, 0xd020, "io"}, {0x37, 0xe000, "rom"},
        {0x36, 0xa000, "ram"}, {0x36, 0xd020, "io"}, {0x36, 0xe000, "rom"},
        {0x35, 0xa000, "ram"}, {0x35, 0xd020, "io"}, {0x35, 0xe000, "ram"},
        {0x34, 0xa000, "ram"}, {0x34, 0xd020, "ram"}, {0x34, 0xe000, "ram"},
        {0x33, 0xa000, "rom"}, {0x33, 0xd020, "rom"}, {0x33, 0xe000, "rom"},
        {0x32, 0xa000, "ram"}, {0x32, 0xd020, "rom"}, {0x32, 0xe000, "rom"},
        {0x31, 0xa000, "ram"}, {0x31, 0xd020, "rom"}, {0x31, 0xe000, "ram"},
        {0x30, 0xa000, "ram"}, {0x30, 0xd020, "ram"}, {0x30, 0xe000, "ram"},
    }};
    for (const bank_case& c : cases) {
        auto m = start("        sei\n        lda #" + std::to_string(c.port) + "\n        sta $01\n        lda " +
                       std::to_string(c.address) + "\n        sta $c000\n        jmp *\n");
        m->ram[c.address] = 0x5a;
        machine_run_cycles(*m, 100);
        const std::string where = "$01 = " + std::to_string(c.port) + ", address " + std::to_string(c.address);
        if (std::string(c.hits) == "rom") {
            EXPECT_EQ(m->fault.kind, machine_fault_kind::rom_read) << where;
            EXPECT_EQ(m->fault.address, c.address) << where;
        } else {
            EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << where << ": " << machine_fault_text(m->fault);
            EXPECT_EQ(m->ram[0xc000], std::string(c.hits) == "ram" ? 0x5a : 0xfe) << where;
        }
    }

    auto m = start(R"(
        sei
        lda #$11
        sta $a000
        sta $e000
        sta $d020
        lda #$34
        sta $01
        lda #$22
        sta $d020
        jmp *
)");
    m->ram[0xd020] = 0x5a;
    machine_run_cycles(*m, 100);
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
    EXPECT_EQ(m->ram[0xa000], 0x11);
    EXPECT_EQ(m->ram[0xe000], 0x11);
    EXPECT_EQ(m->ram[0xd020], 0x22) << "with I/O in, $d020 went to the VIC-II only";
    EXPECT_EQ(m->vic.registers[0x20], 0x11);
}

TEST(model_machine, counts_raster_lines_and_frames)
{
    for (const int line : {0, 1, 100, 255, 256, 300, 311}) {
        auto m = start("        sei\n        jmp *\n", {10, 0, 0x4025});
        for (const std::uint64_t frame : {1u, 7u}) {
            ASSERT_TRUE(machine_run_until_raster(*m, frame, line));
            EXPECT_EQ(machine_frame(*m), frame);
            EXPECT_EQ(machine_raster_line(*m), line);
            EXPECT_EQ(machine_peek(*m, 0xd012), line & 0xff);
            EXPECT_EQ(machine_peek(*m, 0xd011) >> 7, line >> 8);
            EXPECT_LT(machine_line_cycle(*m), 3) << "the first instruction boundary of the line";
        }
    }
    auto m = start("        sei\n        jmp *\n", {10, 0, 0x4025});
    EXPECT_EQ(machine_raster_cycle(*m, 0, 10), 0);
    EXPECT_EQ(machine_raster_cycle(*m, 1, 10), pal_cycles_per_frame);
    int lines = 0;
    std::uint64_t frames = 0;
    m->on_line = [&lines](c64_machine&, int) { ++lines; };
    m->on_frame = [&frames](c64_machine&, std::uint64_t frame) { frames = frame; };
    ASSERT_TRUE(machine_run_until_raster(*m, 3, 10));
    EXPECT_EQ(lines, 3 * pal_lines);
    EXPECT_EQ(frames, 3u);
}

TEST(model_machine, raises_the_raster_interrupt_once_a_frame_in_seven_cycles)
{
    auto m = start(raster_setup + R"(
        cli
        jmp *
irq     inc $d019                       ; acknowledges: the first write puts back the set bit
nmi     rti
)");
    ASSERT_TRUE(machine_run_until_raster(*m, 0, 50)) << machine_fault_text(m->fault);
    const std::uint16_t handler = label_address(*m, 0xfffe);
    ASSERT_TRUE(machine_run_until_pc(*m, handler, pal_cycles_per_frame)) << machine_fault_text(m->fault);
    EXPECT_EQ(machine_frame(*m), 0u);
    EXPECT_EQ(m->cycle - m->interrupt_cycle, 7u);
    const std::int64_t line_start = machine_raster_cycle(*m, 0, 100);
    const auto taken = static_cast<std::int64_t>(m->interrupt_cycle);
    EXPECT_GE(taken, line_start + 2) << "asserted before the last cycle of the instruction";
    EXPECT_LT(taken, line_start + 2 + 3) << "at the first end of a JMP after that";
    const std::uint8_t pushed = m->ram[static_cast<std::uint16_t>(0x101 + m->cpu.s)];
    EXPECT_EQ(pushed & (flag_b | flag_u), flag_u) << "B clear, bit 5 set";
    EXPECT_NE(m->cpu.p & flag_i, 0);
    EXPECT_EQ(machine_peek(*m, 0xd019), 0xf1) << "the flag and the IRQ bit until acknowledged";

    ASSERT_TRUE(machine_run_until_raster(*m, 100, 0));
    EXPECT_EQ(m->entries[handler], 100u);
    EXPECT_EQ(m->irqs_taken, 100u);
    EXPECT_EQ(m->vic.raster_interrupts, 100u);
    EXPECT_EQ(machine_peek(*m, 0xd019), 0x70) << "acknowledged";
    EXPECT_EQ(m->fault.kind, machine_fault_kind::none) << machine_fault_text(m->fault);
}

TEST(model_machine, stops_before_a_watched_instruction_once_and_then_runs_it)
{
    auto m = start(raster_setup + R"(
        cli
        jmp *
irq     inc $d019
nmi     rti
)");
    ASSERT_TRUE(machine_run_until_raster(*m, 0, 100));
    const std::uint16_t handler = label_address(*m, 0xfffe);
    while (m->irqs_taken == 0)
        ASSERT_EQ(machine_run(*m, m->cycle + 1), run_stop::cycle_limit);
    ASSERT_EQ(m->cpu.pc, handler) << "between the interrupt's cycles and its first instruction";
    const std::uint64_t cycle = m->cycle;
    EXPECT_TRUE(machine_run_until_pc(*m, handler, pal_cycles_per_frame));
    EXPECT_EQ(m->cycle, cycle) << "standing there already";
    EXPECT_EQ(m->entries[handler], 0u);
    EXPECT_TRUE(machine_run_until_pc(*m, handler, 2 * pal_cycles_per_frame)) << "the next entry, a frame later";
    EXPECT_EQ(m->entries[handler], 1u);
    EXPECT_EQ(machine_frame(*m), 1u);
    m->breakpoints[handler] = 1;
    EXPECT_EQ(machine_run_cycles(*m, 2 * pal_cycles_per_frame), run_stop::breakpoint);
    EXPECT_EQ(m->entries[handler], 2u);
    EXPECT_TRUE(machine_run_until_raster(*m, 5, 0)) << "passes breakpoints";
    EXPECT_EQ(m->entries[handler], 5u);
}

TEST(model_machine, lets_one_instruction_run_after_cli_and_one_irq_through_cli_sei)
{
    // The raster flag is pending when CLI runs: the INC after it still runs first.
    const std::string wait_for_the_flag = R"(
-       lda $d012
        cmp #101
        bne -
)";
    auto m = start(raster_setup + wait_for_the_flag + R"(
        cli
        inc marker
        sei
        jmp *
irq     lda marker
        sta seen
        inc $d019
nmi     rti
marker  .byte 0
seen    .byte $ff
)");
    ASSERT_TRUE(machine_run_until_raster(*m, 2, 0));
    const std::uint16_t handler = label_address(*m, 0xfffe);
    EXPECT_EQ(m->entries[handler], 1u);
    EXPECT_EQ(m->irqs_taken, 1u);
    const std::uint16_t seen = static_cast<std::uint16_t>(handler + 11);
    EXPECT_EQ(m->ram[seen], 1) << "INC ran before the interrupt";

    // CLI then SEI: the poll after SEI still sees I clear, so one interrupt comes through,
    // after SEI: the flags it pushes have I set.
    auto through = start(raster_setup + wait_for_the_flag + R"(
        cli
        sei
        jmp *
irq     tsx
        lda $0101, x
        sta pushed
        inc $d019
nmi     rti
pushed  .byte 0
)");
    ASSERT_TRUE(machine_run_until_raster(*through, 2, 0));
    EXPECT_EQ(through->irqs_taken, 1u);
    EXPECT_NE(through->ram[static_cast<std::uint16_t>(label_address(*through, 0xfffe) + 11)] & flag_i, 0);
}

TEST(model_machine, takes_an_nmi_on_each_press_of_restore)
{
    auto m = start(raster_setup + R"(
        lda #0
        sta $d01a
        jmp *
irq     rti
nmi     inc count
        rti
count   .byte 0
)");
    ASSERT_TRUE(machine_run_until_raster(*m, 1, 0));
    const std::uint16_t handler = label_address(*m, 0xfffa);
    machine_set_restore(*m, true);
    ASSERT_TRUE(machine_run_until_raster(*m, 3, 0));
    EXPECT_EQ(m->entries[handler], 1u) << "held down: one NMI";
    machine_set_restore(*m, false);
    ASSERT_TRUE(machine_run_until_raster(*m, 4, 0));
    machine_set_restore(*m, true);
    ASSERT_TRUE(machine_run_until_raster(*m, 5, 0));
    EXPECT_EQ(m->nmis_taken, 2u);
    EXPECT_EQ(m->ram[static_cast<std::uint16_t>(handler + 4)], 2);
}

TEST(model_machine, runs_cia_timers_continuously_and_once)
{
    auto m = start(R"(
        sei
        lda #$7f
        sta $dc0d
        lda $dc0d
        lda #<999
        sta $dc04
        lda #>999
        sta $dc05
        lda #$11                        ; start, continuous, load the latch now
        sta $dc0e
        lda #<499
        sta $dc06
        lda #>499
        sta $dc07
        lda #$19                        ; start, one shot, load now
        sta $dc0f
        jmp *
)");
    ASSERT_EQ(machine_run_until_pc(*m, static_cast<std::uint16_t>(2061 + 34), 1000), true);
    const std::uint64_t started = m->cycle;
    machine_run_cycles(*m, 100'000);
    const std::uint64_t elapsed = m->cycle - started;
    EXPECT_NEAR(static_cast<double>(m->cia1.timer_a.underflows), static_cast<double>(elapsed) / 1000, 1.0);
    EXPECT_EQ(m->cia1.timer_b.underflows, 1u);
    EXPECT_EQ(machine_peek(*m, 0xdc0f) & 1, 0) << "a one-shot timer stops";
    EXPECT_EQ(machine_peek(*m, 0xdc06) | machine_peek(*m, 0xdc07) << 8, 499) << "and holds its latch";
    EXPECT_EQ(machine_peek(*m, 0xdc0d), 0x03) << "both flags, no interrupt: masked";
    const int before = machine_peek(*m, 0xdc04) | machine_peek(*m, 0xdc05) << 8;
    machine_run_cycles(*m, 100);
    const int after = machine_peek(*m, 0xdc04) | machine_peek(*m, 0xdc05) << 8;
    EXPECT_EQ((before - after + 1000) % 1000, static_cast<int>((m->cycle - started - elapsed) % 1000));
    EXPECT_EQ(m->irqs_taken, 0u);
}

TEST(model_machine, interrupts_on_an_unmasked_timer_until_its_flags_are_read)
{
    auto m = start(raster_setup + R"(
        lda #0
        sta $d01a
        lda #<1999
        sta $dc04
        lda #>1999
        sta $dc05
        lda #$11
        sta $dc0e
        lda #$81                        ; timer A raises the interrupt
        sta $dc0d
        cli
        jmp *
irq     lda $dc0d                       ; reading clears the flags and the line
        sta last
nmi     rti
last    .byte 0
)");
    ASSERT_TRUE(machine_run_until_raster(*m, 10, 0));
    EXPECT_GE(m->irqs_taken, 96u);
    EXPECT_EQ(m->irqs_taken, m->cia1.timer_a.underflows);
    const std::uint16_t last = static_cast<std::uint16_t>(label_address(*m, 0xfffe) + 7);
    EXPECT_EQ(m->ram[last], 0x81);
    EXPECT_EQ(m->cia1.icr_mask, 0x01);
}

TEST(model_machine, reads_the_keyboard_matrix_both_ways)
{
    auto m = start("        sei\n        jmp *\n");
    m->cia1.ddra = 0xff;
    m->cia1.ddrb = 0x00;
    m->cia1.pra = 0x7f;  // column 7
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xff);
    machine_set_key(*m, key_space, true);
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xef);
    m->cia1.pra = 0xfe;  // column 0: RETURN's, not space's
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xff);
    machine_set_key(*m, key_return, true);
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xfd);
    m->cia1.pra = 0x00;  // every column
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xed);
    machine_set_key(*m, key_space, false);
    machine_set_key(*m, key_return, false);
    EXPECT_EQ(machine_peek(*m, 0xdc01), 0xff);
    // Rows driven through port B, columns read on port A.
    m->cia1.ddra = 0x00;
    m->cia1.ddrb = 0xff;
    m->cia1.prb = 0xef;  // row 4
    machine_set_key(*m, key_space, true);
    EXPECT_EQ(machine_peek(*m, 0xdc00), 0x7f);
}

TEST(model_machine, counts_sid_writes_and_keeps_colour_memory_in_four_bits)
{
    auto m = start(R"(
        sei
        lda #$0f
        sta $d418
        lda #$21
        sta $d404
        lda #$20
        sta $d424                       ; a mirror of $d404
        lda #$ab
        sta $d800
        lda $de00                       ; open bus
        sta $c000
        lda $d41b
        sta $c001
        jmp *
)");
    machine_run_cycles(*m, 200);
    EXPECT_EQ(m->sid.writes[0x18], 1u);
    EXPECT_EQ(m->sid.writes[0x04], 2u);
    EXPECT_EQ(m->sid.last[0x04], 0x20);
    EXPECT_EQ(m->sid.last[0x18], 0x0f);
    EXPECT_EQ(m->sid.total_writes, 3u);
    EXPECT_EQ(m->colour_ram[0], 0x0b);
    EXPECT_EQ(machine_peek(*m, 0xd800), 0xfb);
    EXPECT_EQ(m->ram[0xc000], 0xff);
    EXPECT_EQ(m->open_bus_reads, 1u);
    EXPECT_EQ(m->ram[0xc001], 0x00);
    EXPECT_EQ(machine_vic_record(*m).colour_memory[0], 0x0b);
}

TEST(model_machine, shows_the_bank_cia_2_selects)
{
    auto m = start(R"(
        sei
        lda $dd00
        and #$fc
        ora #$01                        ; bank 2: $8000-$bfff
        sta $dd00
        lda #$77
        sta $8400
        jmp *
)");
    machine_run_cycles(*m, 100);
    EXPECT_EQ(machine_vic_bank(*m), 2);
    EXPECT_EQ(machine_vic_peek(*m, 0x0400), 0x77);
    EXPECT_EQ(machine_vic_record(*m).bank.at(0x0400), 0x77);
    m->cia2.ddra = 0x00;  // the lines as inputs float high: bank 0
    EXPECT_EQ(machine_vic_bank(*m), 0);
}

TEST(model_machine, refuses_to_load_what_a_real_load_could_not)
{
    struct load_case {
        std::uint16_t address;
        std::size_t size;
        machine_fault_kind fault;
        std::uint16_t fault_address;
    };
    const std::array<load_case, 5> cases{{
        {0xc000, 0x1001, machine_fault_kind::load_into_io, 0xd000},
        {0xdff0, 0x10, machine_fault_kind::load_into_io, 0xdff0},
        {0xff00, 0x101, machine_fault_kind::load_past_end, 0xffff},
        {0xc000, 0x1000, machine_fault_kind::none, 0},
        {0xe000, 0x2000, machine_fault_kind::none, 0},
    }};
    for (const load_case& c : cases) {
        std::vector<std::uint8_t> prg{static_cast<std::uint8_t>(c.address), static_cast<std::uint8_t>(c.address >> 8)};
        prg.resize(prg.size() + c.size, 0x42);
        auto m = std::make_unique<c64_machine>();
        machine_boot(*m);
        EXPECT_EQ(machine_load_prg(*m, prg), c.fault == machine_fault_kind::none) << c.address;
        EXPECT_EQ(m->fault.kind, c.fault) << c.address;
        EXPECT_EQ(m->fault.address, c.fault_address) << c.address;
        if (c.fault == machine_fault_kind::none) {
            EXPECT_EQ(m->ram[static_cast<std::uint16_t>(c.address + c.size - 1)], 0x42);
        }
    }
    auto m = std::make_unique<c64_machine>();
    machine_boot(*m);
    EXPECT_FALSE(machine_load_prg(*m, std::vector<std::uint8_t>{0x01}));
    EXPECT_EQ(m->fault.kind, machine_fault_kind::load_too_short);
}
