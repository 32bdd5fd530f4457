#pragma once

#include "Support/ChildProcess.h"

namespace Test
{

/// Runs the stock `ffmpeg`, which then says nothing but its errors and may overwrite files.
RunResult RunFfmpeg(const Command& arguments);

/// The same, for work that a test relies on: throws with `ffmpeg`'s errors if it fails.
void RunFfmpegOrThrow(const Command& arguments);

/// What the stock `ffprobe` says of a file, one value a line: `Probe(path, "stream=codec_name")`.
std::string Probe(const std::string& path, const std::string& entries);

} // namespace Test
