/*
 * Turns a recipe into the path of a video that `ffmpeg` has encoded, and makes the video only if
 * the cache folder does not hold it yet. The recipe becomes three things: raw pictures, the
 * options to read them, and the options to encode them with a tone if one is wanted. A hash of all
 * three names the file, so a changed recipe or option leads to a new clip and old ones stay as
 * they are. A new clip is written under a draft name and then renamed.
 */
#include "Support/Clip.h"

#include "Support/Ffmpeg.h"
#include "Support/FrameLabel.h"

#include <unistd.h>

#include <filesystem>

namespace Test
{
namespace
{

using std::to_string;

void Append(Command& command, const Command& words)
{
    command.insert(command.end(), words.begin(), words.end());
}

bool IsG711(Sound sound)
{
    return sound == Sound::ALaw || sound == Sound::MuLaw;
}

std::string Extension(const ClipRecipe& recipe)
{
    if (!recipe.container.empty())
    {
        return recipe.container;
    }
    return IsG711(recipe.sound) ? "mov" : "mp4";
}

/// The pictures that `ffmpeg` scales up and encodes, as packed RGB.
std::string RawFrames(const ClipRecipe& recipe)
{
    // The bytes go out as they lie in memory, so `Colour` must stay three packed bytes to match
    // "rgb24".
    const auto bytesOf = [](const Picture& picture) {
        return std::string(reinterpret_cast<const char*>(picture.pixels.data()),
                           picture.pixels.size() * sizeof(Colour));
    };
    if (!recipe.still.IsEmpty())
    {
        // One picture is enough, as the loop filter in `VideoOptions` repeats it.
        return bytesOf(recipe.still);
    }
    std::string frames;
    for (int number = 0; number < recipe.frames; ++number)
    {
        frames += bytesOf(DrawLabel({number, recipe.mark}));
    }
    return frames;
}

/// How to read `RawFrames`; its path comes next.
Command InputOptions(const ClipRecipe& recipe)
{
    // Labels are all drawn at the same size, so an empty one serves to measure them.
    const Picture& first = recipe.still.IsEmpty() ? DrawLabel({}) : recipe.still;
    const std::string size = to_string(first.width) + 'x' + to_string(first.height);
    return {"-f", "rawvideo",   "-pixel_format",        "rgb24", "-video_size",
            size, "-framerate", to_string(recipe.rate), "-i"};
}

Command SoundOptions(const ClipRecipe& recipe)
{
    if (recipe.sound == Sound::None)
    {
        return {};
    }
    // The tone lasts as long as the pictures: 100 frames at a rate of 25 give 4 seconds. For
    // G.711, 320 samples at 8000 Hz make blocks of 40 ms.
    const std::string tone = "aevalsrc=" + to_string(recipe.loudness) + "*sin(2*PI*" + to_string(recipe.pitchHz) +
                             "*t)" + (IsG711(recipe.sound) ? ":s=8000:n=320" : ":s=16000") +
                             ":d=" + to_string(static_cast<double>(recipe.frames) / recipe.rate);
    const char* encoder = recipe.sound == Sound::ALaw ? "pcm_alaw" : recipe.sound == Sound::MuLaw ? "pcm_mulaw" : "aac";
    return {"-f", "lavfi", "-i", tone, "-c:a", encoder};
}

Command VideoOptions(const ClipRecipe& recipe)
{
    // The filter counts the repeats after the first showing, so 100 frames need "loop=99:1".
    const std::string repeat = recipe.still.IsEmpty() ? "" : "loop=" + to_string(recipe.frames - 1) + ":1,";
    // Nearest neighbour keeps the edges of the label's cells sharp. At 160 by 120, a cell of the 8
    // by 5 grid becomes 20 by 24 pixels.
    const std::string scale = "scale=" + to_string(recipe.width) + ':' + to_string(recipe.height) + ":flags=neighbor";
    Command options = {"-vf", repeat + scale, "-pix_fmt", "yuv420p", "-threads", "1", "-preset", "superfast"};

    // Equal upper and lower bounds, without scene cuts, put the key frames at exactly the
    // multiples of `gop`.
    std::string settings = "keyint=" + to_string(recipe.gop) + ":min-keyint=" + to_string(recipe.gop) +
                           ":scenecut=0:open-gop=0:b-adapt=0:bframes=" + to_string(recipe.bFrames);
    if (recipe.paddedFrameSize > 0)
    {
        // Frames of 10000 bytes at a rate of 25 give 2000 kilobits a second. The buffer then holds
        // two frames, 161 kilobits, which keeps single frames near the average.
        const std::string kilobits = to_string(int64_t{recipe.paddedFrameSize} * recipe.rate * 8 / 1000);
        settings += ":filler=1:bitrate=" + kilobits + ":vbv-maxrate=" + kilobits +
                    ":vbv-bufsize=" + to_string(recipe.paddedFrameSize * 2 * 8 / 1000 + 1);
    }
    if (recipe.codec == Codec::H264)
    {
        Append(options, {"-c:v", "libx264", "-x264-params", settings});
    }
    else
    {
        Append(options, {"-c:v", "libx265", "-x265-params", settings + ":pools=none:frame-threads=1:log-level=error"});
    }
    return options;
}

Command OutputOptions(const ClipRecipe& recipe)
{
    // The tone is an input of its own and must come first: `ffmpeg` applies options to the next
    // file named, so video options before its "-i" would be taken for input options.
    Command options = SoundOptions(recipe);
    Append(options, VideoOptions(recipe));
    if (!recipe.creationTime.empty())
    {
        Append(options, {"-metadata", "creation_time=" + recipe.creationTime});
    }
    return options;
}

/// A name that changes with everything that goes into the clip.
std::string CacheName(std::string frames, const Command& input, const Command& output)
{
    for (const Command& options : {input, output})
    {
        for (const std::string& word : options)
        {
            frames += ' ' + word;
        }
    }
    return to_string(std::hash<std::string>{}(frames));
}

} // namespace

std::string ClipPath(const ClipRecipe& recipe)
{
    const std::string frames = RawFrames(recipe);
    Command arguments = InputOptions(recipe);
    const Command output = OutputOptions(recipe);
    // Taken before the path of the raw pictures is appended: that path differs from run to run,
    // and the clip would not be found again.
    const std::string name = CacheName(frames, arguments, output) + '.' + Extension(recipe);
    const std::filesystem::path cache = QUORVID_FIXTURE_FOLDER;
    if (std::filesystem::exists(cache / name))
    {
        return cache / name;
    }

    // Tests that run side by side may each make it: a clip gets its name only when it is whole.
    std::filesystem::create_directories(cache);
    // The thread's id keeps drafts made at the same time apart. The name stays at the end because
    // `ffmpeg` picks the container by the extension.
    const std::string draft = cache / ("draft-" + to_string(gettid()) + '-' + name);
    const CTempFolder folder;
    WriteText(folder.PathOf("frames"), frames);
    arguments.push_back(folder.PathOf("frames"));
    Append(arguments, output);
    arguments.push_back(draft);
    RunFfmpegOrThrow(arguments);
    // Within one folder this replaces the name in a single step. If two tests made the same clip,
    // the later one takes the place of the earlier, and a reader that has that open keeps its
    // data.
    std::filesystem::rename(draft, cache / name);
    return cache / name;
}

} // namespace Test
