/*
 * Puts fixed options before the caller's arguments and runs `ffmpeg` or `ffprobe` to its end
 * through `RunProgram`.
 */
#include "Support/Ffmpeg.h"

#include <stdexcept>

namespace Test
{

RunResult RunFfmpeg(const Command& arguments)
{
    Command command = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-filter_threads", "1", "-threads", "1"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
}

void RunFfmpegOrThrow(const Command& arguments)
{
    if (const RunResult result = RunFfmpeg(arguments); result.exitCode != 0)
    {
        throw std::runtime_error("ffmpeg failed: " + result.errors);
    }
}

std::string Probe(const std::string& path, const std::string& entries)
{
    // The format options drop section names and keys, so just the values are left. The exit code
    // is not passed on: a file that cannot be read gives an empty text.
    return RunProgram({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1:nk=1", path}).output;
}

} // namespace Test
