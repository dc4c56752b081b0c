// The clean-frame figures of `dusklet-fade prg` for `make bench` (tools/bench/bench-c64):
//
//     frame_bench DUSKLET_FADE SCRATCH_DIR
//
// For Koala and Art Studio pictures made here, PAL and NTSC, and 0, 100, 250, 500 and 1000
// cells changing in the same 15 frames (value 100; all other cells 0), the program runs from
// its BASIC start on the test model with bad lines at 20 ms per fade frame.  Per grid: the
// worst step of frames 101..115 in cycles, its draw (into the matrix not shown, JSR to return)
// and its commit (from the switch request to the end of the colour writes: the waits for the
// beam and the interrupt included, the bad lines too), the free cycles of a video frame (a frame less what its bad lines took),
// the video frames one fade frame took at most, and, over the whole run, the video frames that
// mixed two fade frames and the cells shown half drawn (both goal 0).
#include "c64/fade/c64_fade.h"
#include "c64/picture/c64_formats.h"
#include "tests/c64/frame_check.h"
#include "tests/c64/model/c64_machine.h"
#include "tests/c64/model/machine_screen.h"
#include "tests/support/c64_files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdio>
#include <string>
#include <fstream>
#include <memory>

namespace {

struct figures {
    long draw = 0, commit = 0, free_cycles = 0;
    std::int64_t frames_per_step = 0;
    std::uint64_t mixed = 0, half_drawn = 0, checked = 0;
};

bool run(const std::string& fade, const std::string& scratch, bool hires, video_standard video, int changing,
         figures& f)
{
    const c64_picture picture = random_picture(hires ? 5 : 4);
    const std::string picture_path = scratch + (hires ? "/bench.art" : "/bench.koa");
    const auto bytes = hires ? art_studio_file_bytes(picture) : koala_file_bytes(picture);
    std::ofstream(picture_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fade_grid grid{};
    for (int i = 0; i < changing; ++i)
        grid[static_cast<std::size_t>(i * 1000 / changing)] = 100;
    const std::string grid_path = scratch + "/bench.fade";
    std::ofstream(grid_path, std::ios::binary).write(reinterpret_cast<const char*>(grid.data()), 1000);
    const std::string prg_path = scratch + "/bench.prg", labels_path = scratch + "/bench.lbl";
    const program_result made =
        run_program(fade, {"prg", picture_path, grid_path, "--delay", "20", "-o", prg_path, "--symbols", labels_path});
    if (made.exit_status != 0) {
        std::fprintf(stderr, "frame_bench: %s", made.errors.c_str());
        return false;
    }
    const auto labels = read_vice_label_file(labels_path);
    c64_picture parsed;
    std::string reason;
    const auto file = read_whole_file(picture_path);
    if (!(hires ? parse_art_studio(file, parsed, reason) : parse_koala(file, parsed, reason)))
        return false;
    const picture_kind kind = hires ? picture_kind::art_studio : picture_kind::koala;
    auto check = make_frame_check(preview_frame_count + 1, [&](int index, frame_pixels& pixels) {
        (void)c64_frame_colours(kind, parsed, grid, {fade_in, default_ladder}, index, pixels);
    });
    auto m = std::make_unique<c64_machine>();
    machine_boot_options boot;
    boot.video = video;
    if (!machine_start_program(*m, read_whole_file(prg_path), boot))
        return false;
    std::uint64_t stolen_before = 0, frames = 0, stolen = 0;
    m->on_frame = [&](c64_machine& machine, std::uint64_t frame) {
        if (frame > 0)
            check_video_frame(*check, machine, frame - 1);
        if (frame > 5) {
            stolen += machine.vic.stolen_cycles - stolen_before;
            ++frames;
        }
        stolen_before = machine.vic.stolen_cycles;
    };
    const std::uint16_t step = labels.at("in_step"), commit = labels.at("in_commit"),
                        switched = labels.at("in_commit_switched");
    const std::uint16_t armed = labels.at("in_commit_armed");
    for (int frame = 1; frame <= preview_frame_count; ++frame) {
        std::uint64_t entered = 0;
        if (!machine_run_call(*m, step, 40 * m->cycles_per_frame, entered))
            return false;
        const auto draw = static_cast<long>(m->cycle - entered);
        if (!machine_run_until_pc(*m, commit, 40 * m->cycles_per_frame) ||
            !machine_run_until_pc(*m, armed, 40 * m->cycles_per_frame))
            return false;
        const std::uint64_t start = m->cycle;
        if (!machine_run_until_pc(*m, switched, 40 * m->cycles_per_frame))
            return false;
        const auto commit_cycles = static_cast<long>(m->cycle - start);
        if (frame >= 101 && frame <= 115 && draw + commit_cycles > f.draw + f.commit) {
            f.draw = draw;
            f.commit = commit_cycles;
        }
    }
    machine_run_until_raster(*m, machine_frame(*m) + 3, 0);
    for (int frame = 102; frame <= 115; ++frame)
        f.frames_per_step = std::max(f.frames_per_step, check->first_shown[static_cast<std::size_t>(frame)] -
                                                            check->first_shown[static_cast<std::size_t>(frame - 1)]);
    f.free_cycles = static_cast<long>(m->cycles_per_frame) - static_cast<long>(stolen / std::max<std::uint64_t>(frames, 1));
    f.mixed = check->frames_mixed;
    f.half_drawn = check->half_drawn_cells;
    f.checked = check->frames_checked;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: frame_bench DUSKLET_FADE SCRATCH_DIR\n", stderr);
        return 2;
    }
    std::printf("| picture | machine | changing cells | worst step: draw + commit | free cycles a frame | video frames "
                "per fade frame | mixed frames | half-drawn cells |\n|---|---|---|---|---|---|---|---|\n");
    std::uint64_t mixed = 0, half = 0, checked = 0;
    for (const bool hires : {false, true})
        for (const video_standard video : {video_standard::pal, video_standard::ntsc})
            for (const int changing : {0, 100, 250, 500, 1000}) {
                figures f;
                if (!run(argv[1], argv[2], hires, video, changing, f))
                    return 1;
                const std::string per_step = changing == 0 ? "-" : std::to_string(f.frames_per_step);
                std::printf("| %s | %s | %d | %ld + %ld = %ld | %ld | %s | %llu of %llu | %llu |\n",
                            hires ? "Art Studio" : "Koala", video == video_standard::pal ? "PAL" : "NTSC", changing,
                            f.draw, f.commit, f.draw + f.commit, f.free_cycles,
                            per_step.c_str(), static_cast<unsigned long long>(f.mixed),
                            static_cast<unsigned long long>(f.checked), static_cast<unsigned long long>(f.half_drawn));
                mixed += f.mixed;
                half += f.half_drawn;
                checked += f.checked;
            }
    std::printf("\nAll grids: %llu of %llu video frames mixed two fade frames, %llu cells were shown half drawn%s\n",
                static_cast<unsigned long long>(mixed), static_cast<unsigned long long>(checked),
                static_cast<unsigned long long>(half), mixed + half == 0 ? "" : "  MISS");
    return mixed + half == 0 ? 0 : 1;
}
