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
        {"pic.kla", ".kla", picture_kind::koala},
        {"dir/pic.aas", ".aas", picture_kind::art_studio},
        {"pic.hpi", ".hpi", picture_kind::art_studio},
        {"PIC.KLA", ".KLA", picture_kind::other},
        {"pic.Aas", ".Aas", picture_kind::other},
        {"pic.HPI", ".HPI", picture_kind::other},
        {"pic.kla.png", ".png", picture_kind::other},
        {".hpi", ".hpi", picture_kind::art_studio},
        {"c:\\pics\\a.aas", ".aas", picture_kind::art_studio},
        {"my.kla/picture", "", picture_kind::other},
        {"pic.klaa", ".klaa", picture_kind::other},
    };
    for (const row& r : rows) {
        EXPECT_EQ(picture_extension(r.name), r.extension) << r.name;
        EXPECT_EQ(picture_kind_for(r.name), r.kind) << r.name;
    }
}
