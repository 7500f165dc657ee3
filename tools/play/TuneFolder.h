#pragma once
#include <string>
#include <vector>

// The tunes below `folder` as the desktop player lists them: files with a layout
// tag, hidden names left out, each folder in natural order. `cutShort` tells
// whether the scan met its limits or a stop signal.
std::vector<std::string> TuneFolder(const std::string& folder, bool& cutShort);
