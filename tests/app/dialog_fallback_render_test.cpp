#include "app/file_dialogs.h"
#include "editor/editor_state.h"
#include "editor/fadedata.h"
#include "editor/video.h"
#include "tests/support/render_fixture.h"

// Without a desktop toolkit (never started here) the dialog keys report and change nothing.
TEST_F(render_test, dialogs_without_a_toolkit_report_and_go_on)
{
    editor_state.background_filename = "before.koa";
    editor_state.fadedata_filename = "before.fade";
    fadedata[7] = 7;
    testing::internal::CaptureStdout();
    open_background_dialog();
    open_fadedata_dialog();
    save_fadedata_dialog();
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string line = "ERROR: Cannot open a file dialog. (";
    std::size_t count = 0;
    for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << output;
    EXPECT_EQ(editor_state.background_filename, "before.koa");
    EXPECT_EQ(editor_state.fadedata_filename, "before.fade");
    EXPECT_EQ(fadedata[7], 7);
    expect_standing_render_state();
}
