#include "core/picture_name.h"

#include <gtest/gtest.h>

TEST(picture_name, extension_decides_the_reader)
{
    struct row {
        const char* name;
        const char* extension;
        picture_kind kind;
    };
    const row rows[] = {
        {"pic.koa", ".koa", picture_kind::koala},
        {"dir/pic.art", ".art", picture_kind::art_studio},
        {"PIC.KOA", ".KOA", picture_kind::other},
        {"pic.Koa", ".Koa", picture_kind::other},
        {"pic.koa.png", ".png", picture_kind::other},
        {"my.pics/picture", "", picture_kind::other},
        {"picture.", ".", picture_kind::other},
        {".koa", ".koa", picture_kind::koala},
        {"c:\\pics\\a.art", ".art", picture_kind::art_studio},
        {"c:\\my.pics\\a", "", picture_kind::other},
        {"disk:a", "", picture_kind::other},
        {"", "", picture_kind::other},
    };
    for (const row& r : rows) {
        EXPECT_EQ(picture_extension(r.name), r.extension) << r.name;
        EXPECT_EQ(picture_kind_for(r.name), r.kind) << r.name;
    }
}
