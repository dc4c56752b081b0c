#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

std::filesystem::path process_root()
{
    return std::filesystem::temp_directory_path() / ("dusklet-test-" + std::to_string(getpid()));
}

class scratch_cleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(process_root(), ignored);
    }
};

[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(new scratch_cleanup);

}  // namespace

std::string scratch_dir()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
    for (char& c : name)
        if (c == '/')
            c = '_';
    const auto dir = process_root() / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string write_scratch_file(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = scratch_dir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
