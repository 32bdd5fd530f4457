#pragma once

#include "InstantReplay/Types.h"
#include "Runtime/File.h"

namespace InstantReplay
{

/// Gives all of a file's content to the sink, and answers 0, the sink's code or its own.
using FileContent = std::function<int(const ByteSink& sink)>;

/// Writes a file that was just created at `path`, and closes it. Answers 0; or the content's code or the system's error
/// number, and has then removed the file.
[[nodiscard]] int FillNewFile(XRT_File& file, const std::string& path, const FileContent& content);

/// Copies a file to one that must not exist. Answers 0, or the system's error number and then leaves no copy.
[[nodiscard]] int CopyToNewFile(const std::string& source, const std::string& target);

} // namespace InstantReplay
