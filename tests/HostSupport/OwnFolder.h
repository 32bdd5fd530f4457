#pragma once

#include <string>

namespace Test
{

/// The library reads its settings from beside itself, so each test process loads it from a copy of the built folder
/// that is its own. This is a path below that copy, in which the test may change, add and remove files.
std::string DistPath(const std::string& name = {});

/// The process's own $QV_LOG_DIR, where stream dumps go too, and its own $TMPDIR.
std::string LogFolder();
std::string TempFolder();

} // namespace Test
