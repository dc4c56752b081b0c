// Drops files on a window as a file manager does, through the XDND protocol:
// a source window of the test owns the XdndSelection, sends XdndEnter,
// XdndPosition and XdndDrop, hands over the text/uri-list of the files when
// the target asks for it, and waits for XdndFinished.  The target sees a real
// drop, through its toolkit's own drop handling.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct _XDisplay;
using Window = unsigned long;

// The file: URI of an absolute path, with every byte outside the unreserved set percent-encoded.
std::string file_uri(const std::string& path);

// Drops the files at window position (x, y) of target. Returns an empty string when the target
// took the drop and said it finished, else what went wrong.
std::string drop_files(_XDisplay* display, Window target, const std::vector<std::string>& paths, int x, int y,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether the window says it accepts drops (its XdndAware property).
bool accepts_drops(_XDisplay* display, Window window);
