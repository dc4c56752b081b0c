#include "app/dialog_filter.h"
#include "c64/picture/c64_paint_layouts.h"

#include <gtest/gtest.h>

namespace {

// The paint programs' extensions of the layout table as dialog patterns, in the table's order.
const std::vector<std::string>& paint_patterns()
{
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> made;
        for (const paint_layout& layout : paint_layouts)
            for (const std::string_view extension : layout.extensions)
                if (!extension.empty())
                    made.push_back(std::string("*").append(extension));
        return made;
    }();
    return patterns;
}

}  // namespace

TEST(dialog_filter, picture_filter_offers_its_type_then_all_files)
{
    const auto choices = parse_dialog_filter(picture_filter);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].description,
              "image (*.koa;*.art;*.bmp;*.ico;*.cur;*.bmp;*.gif;*.jpg;*.lbm;*.pcx;*.png;*.pnm;*.xcf;*.xpm;*.xv)");
    const std::vector<std::string> patterns{"*.koa", "*.art", "*.bmp", "*.ico", "*.cur", "*.bmp", "*.gif", "*.jpg",
                                            "*.lbm", "*.pcx", "*.png", "*.pnm", "*.xcf", "*.xpm", "*.xv"};
    EXPECT_EQ(choices[0].patterns, patterns);
    EXPECT_EQ(choices[1].description, "all files (*)");
    EXPECT_EQ(choices[1].patterns, std::vector<std::string>{"*"});
}

TEST(dialog_filter, fadedata_filter_and_odd_strings)
{
    const auto choices = parse_dialog_filter(fadedata_filter);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].description, "fade data (*.fade;*.bin)");
    EXPECT_EQ(choices[0].patterns, (std::vector<std::string>{"*.fade", "*.bin"}));
    EXPECT_EQ(choices[1].patterns, std::vector<std::string>{"*"});

    EXPECT_TRUE(parse_dialog_filter("").empty());
    EXPECT_TRUE(parse_dialog_filter("lonely description").empty());
    EXPECT_EQ(parse_dialog_filter("a|*.a|dangling").size(), 1u);
}

TEST(dialog_filter, picture_dialog_adds_the_other_c64_names)
{
    const auto plain = parse_dialog_filter(picture_filter);
    const auto choices = parse_dialog_filter(picture_dialog_filter);
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].description, plain[0].description);
    std::vector<std::string> patterns = plain[0].patterns;
    patterns.insert(patterns.end(), {"*.kla", "*.aas", "*.hpi"});
    patterns.insert(patterns.end(), paint_patterns().begin(), paint_patterns().end());
    EXPECT_EQ(choices[0].patterns, patterns);
    EXPECT_EQ(choices[1].description, plain[1].description);
    EXPECT_EQ(choices[1].patterns, plain[1].patterns);
    std::vector<std::string> c64{"*.koa", "*.kla", "*.art", "*.aas", "*.hpi"};
    std::string described = "C64 pictures (*.koa;*.kla;*.art;*.aas;*.hpi";
    for (const std::string& pattern : paint_patterns())
        described += ";" + pattern;
    c64.insert(c64.end(), paint_patterns().begin(), paint_patterns().end());
    EXPECT_EQ(choices[2].description, described + ")");
    EXPECT_EQ(choices[2].patterns, c64);
}
