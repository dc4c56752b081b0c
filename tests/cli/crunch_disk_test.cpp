// dusklet-fade prg --crunch and .d64 output as a process: the sizes line,
// the disk image read back through the public D64 layout (the BAM's disk
// name and id, the directory entry, the file's chain of sectors) holding the
// program byte for byte, the names' options, and the errors.  What the
// crunched program does on the machine is tested in tests/c64/crunch.
#include "tests/support/pictures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

// Sectors per track of a 35-track D64 (the 1541's four speed zones).
int sectors_of_track(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

std::size_t sector_offset(int track, int sector)
{
    std::size_t blocks = 0;
    for (int t = 1; t < track; ++t)
        blocks += static_cast<std::size_t>(sectors_of_track(t));
    return (blocks + static_cast<std::size_t>(sector)) * 256;
}

// A name field padded with $a0 as text.
std::string padded_name(const std::vector<std::uint8_t>& disk, std::size_t at, std::size_t length)
{
    std::string name;
    for (std::size_t i = 0; i < length && disk[at + i] != 0xa0; ++i)
        name += static_cast<char>(disk[at + i]);
    return name;
}

struct disk_file {
    std::string disk_name;
    std::string disk_id;
    std::string file_name;
    int file_type = 0;
    int blocks = 0;
    std::vector<std::uint8_t> bytes;
};

// The first file of the directory and the disk's names; false when the image is not a D64.
bool read_disk(const std::vector<std::uint8_t>& disk, disk_file& file)
{
    if (disk.size() != 174848)
        return false;
    const std::size_t bam = sector_offset(18, 0);
    file.disk_name = padded_name(disk, bam + 0x90, 16);
    file.disk_id = padded_name(disk, bam + 0xa2, 2);
    const std::size_t entry = sector_offset(18, 1);
    file.file_type = disk[entry + 2];
    file.file_name = padded_name(disk, entry + 5, 16);
    file.blocks = disk[entry + 30] | disk[entry + 31] << 8;
    int track = disk[entry + 3];
    int sector = disk[entry + 4];
    for (int count = 0; track != 0; ++count) {
        if (track > 35 || sector >= sectors_of_track(track) || count > 683)
            return false;
        const std::size_t at = sector_offset(track, sector);
        const int next_track = disk[at];
        const int next_sector = disk[at + 1];
        const std::size_t end = next_track == 0 ? static_cast<std::size_t>(next_sector) + 1 : 256;
        file.bytes.insert(file.bytes.end(), disk.begin() + static_cast<std::ptrdiff_t>(at + 2),
                          disk.begin() + static_cast<std::ptrdiff_t>(at + end));
        track = next_track;
        sector = next_sector;
    }
    return true;
}

std::string fade_file()
{
    std::vector<std::uint8_t> grid(1000);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % 150);
    return write_scratch_file("disk.fade", grid);
}

}  // namespace

TEST(crunch_disk, crunch_prints_the_sizes_and_the_disk_holds_the_program)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string plain = scratch_dir() + "/plain.prg";
    const std::string crunched = scratch_dir() + "/crunched.prg";
    const std::string disk_path = scratch_dir() + "/Dusk Show.D64";
    ASSERT_EQ(run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", plain}).exit_status, 0);
    const program_result made = run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", crunched, "--crunch"});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::size_t before = read_whole_file(plain).size();
    const std::vector<std::uint8_t> program = read_whole_file(crunched);
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.1f%%", 100.0 * static_cast<double>(program.size()) / static_cast<double>(before));
    EXPECT_NE(made.output.find(" -> "), std::string::npos);
    EXPECT_EQ(made.output.substr(0, 10), "crunched: ");
    EXPECT_NE(made.output.find(std::string("bytes (") + ratio + ")\n"), std::string::npos) << made.output;
    EXPECT_TRUE(made.errors.empty());

    // The same, to standard output: the sizes go to standard error.
    const program_result piped = run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", "-", "--crunch"});
    ASSERT_EQ(piped.exit_status, 0);
    EXPECT_EQ(piped.output.size(), program.size());
    EXPECT_EQ(piped.errors, made.output);

    const program_result on_disk =
        run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", disk_path, "--crunch"});
    ASSERT_EQ(on_disk.exit_status, 0) << on_disk.errors;
    EXPECT_EQ(on_disk.output, made.output);
    disk_file file;
    ASSERT_TRUE(read_disk(read_whole_file(disk_path), file));
    EXPECT_EQ(file.disk_name, "DUSK SHOW");  // PETSCII capitals
    EXPECT_EQ(file.disk_id, "DU");
    EXPECT_EQ(file.file_name, "DUSK SHOW");
    EXPECT_EQ(file.file_type, 0x82) << "a closed PRG";
    EXPECT_EQ(file.blocks, static_cast<int>((program.size() + 253) / 254));
    EXPECT_EQ(file.bytes, program);
}

TEST(crunch_disk, the_names_can_be_set_and_are_checked)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string disk_path = scratch_dir() + "/release.d64";
    const program_result made =
        run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", disk_path, "--disk-name", "Dusk 2026!",
                                          "--disk-id", "x1", "--file-name", "fade+tune"});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_TRUE(made.output.empty()) << "nothing printed without --crunch";
    disk_file file;
    ASSERT_TRUE(read_disk(read_whole_file(disk_path), file));
    EXPECT_EQ(file.disk_name, "DUSK 2026!");
    EXPECT_EQ(file.disk_id, "X1");
    EXPECT_EQ(file.file_name, "FADE+TUNE");
    const std::string plain = scratch_dir() + "/plain.prg";
    ASSERT_EQ(run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", plain}).exit_status, 0);
    EXPECT_EQ(file.bytes, read_whole_file(plain)) << "the uncrunched program";

    struct usage_case {
        std::vector<std::string> options;
        const char* message;
    };
    for (const usage_case& c : {
             usage_case{{"-o", "x.prg", "--disk-name", "a"}, "--disk-name needs -o OUT.d64"},
             usage_case{{"-o", "x.d64", "--disk-id", "abc"}, "--disk-id must have 1 to 2 characters, not abc"},
             usage_case{{"-o", "x.d64", "--file-name", "a,b"},
                        "--file-name may hold letters, digits, space and !$%&'()*+-./:;<=>? only, not a,b"},
             usage_case{{"-o", "x.d64", "--disk-name", "seventeen letters"},
                        "--disk-name must have 1 to 16 characters, not seventeen letters"},
         }) {
        std::vector<std::string> args{"prg", koala, fade_file()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const program_result r = run_program(DUSKLET_FADE_BINARY, args);
        EXPECT_EQ(r.exit_status, 2) << c.message;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

TEST(crunch_disk, a_missing_cc1541_is_a_clear_error)
{
    const std::string koala = fixture_path(multicolour_fixture);
    const std::string disk_path = scratch_dir() + "/nowhere.d64";
    const std::string empty = scratch_dir() + "/no-tools";
    std::filesystem::create_directories(empty);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", empty.c_str(), 1);
    const program_result r = run_program(DUSKLET_FADE_BINARY, {"prg", koala, fade_file(), "-o", disk_path});
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, "ERROR: " + disk_path + ": writing a .d64 disk image needs cc1541 (Debian's package cc1541), which was "
                                    "not found\n");
    EXPECT_FALSE(std::filesystem::exists(disk_path));
}
