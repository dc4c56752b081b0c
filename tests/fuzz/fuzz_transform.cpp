// A transform's text in (up to the first line end), the grid it works on after it:
// the text is taken exactly when it names a transform ("reverse", "mirror-x",
// "mirror-y", "shift:K" with K in -255..255, "stretch:N" with N in 0..255, K and N
// whole decimal numbers with an optional sign), and the transformed grid is what
// that transform promises.
#include "core/transforms.h"
#include "tests/fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The amount a text names, written apart from the parser: an optional sign, then digits only.
std::optional<int> expected_amount(std::string_view text, int min, int max)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    value = negative ? -value : value;
    return value >= min && value <= max ? std::optional<int>(value) : std::nullopt;
}

std::optional<grid_transform> expected_transform(std::string_view text)
{
    if (text == "reverse")
        return grid_transform{transform_kind::reverse, 0};
    if (text == "mirror-x")
        return grid_transform{transform_kind::mirror_x, 0};
    if (text == "mirror-y")
        return grid_transform{transform_kind::mirror_y, 0};
    if (text.starts_with("shift:"))
        if (const auto k = expected_amount(text.substr(6), -255, 255))
            return grid_transform{transform_kind::shift, *k};
    if (text.starts_with("stretch:"))
        if (const auto n = expected_amount(text.substr(8), 0, 255))
            return grid_transform{transform_kind::stretch, *n};
    return std::nullopt;
}

int at(const fade_grid& grid, int column, int row) { return grid[static_cast<std::size_t>(fade_cell_index(column, row))]; }

// The transformed grid keeps the transform's promise, cell by cell.
FUZZ_NO_COVERAGE void check_result(const fade_grid& grid, grid_transform transform, const fade_grid& result)
{
    const auto [low_it, high_it] = std::minmax_element(grid.begin(), grid.end());
    const int low = *low_it, high = *high_it;
    for (int row = 0; row < fade_rows; ++row)
        for (int column = 0; column < fade_columns; ++column) {
            const int v = at(grid, column, row), out = at(result, column, row);
            switch (transform.kind) {
            case transform_kind::reverse:
                fuzz_require(out == low + high - v);
                break;
            case transform_kind::mirror_x:
                fuzz_require(out == at(grid, fade_columns - 1 - column, row));
                break;
            case transform_kind::mirror_y:
                fuzz_require(out == at(grid, column, fade_rows - 1 - row));
                break;
            case transform_kind::shift:
                fuzz_require(out == std::clamp(v + transform.amount, 0, 255));
                break;
            case transform_kind::stretch:
                // Within half a step of the exact (v - low) * N / (high - low); all 0 without spread.
                if (high == low)
                    fuzz_require(out == 0);
                else
                    fuzz_require(std::abs(2 * out * (high - low) - 2 * (v - low) * transform.amount) <= high - low);
                break;
            }
        }
    if (transform.kind == transform_kind::stretch && high > low) {
        fuzz_require(*std::min_element(result.begin(), result.end()) == 0);
        fuzz_require(*std::max_element(result.begin(), result.end()) == transform.amount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = std::min(input.find('\n'), input.size());
    const std::string_view text = input.substr(0, line_end);
    const auto parsed = parse_transform(text);
    const auto expected = expected_transform(text);
    fuzz_require(parsed.has_value() == expected.has_value());
    if (!parsed)
        return 0;
    fuzz_require(parsed->kind == expected->kind && parsed->amount == expected->amount);

    fade_grid grid{};
    const std::string_view cells = input.substr(std::min(line_end + 1, input.size()));
    std::copy_n(cells.begin(), std::min(cells.size(), grid.size()), grid.begin());
    check_result(grid, *parsed, apply_transform(grid, *parsed));
    return 0;
}
