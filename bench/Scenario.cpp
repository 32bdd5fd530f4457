#include "bench/Scenario.h"

#include "Support/Ffmpeg.h"
#include "Support/Files.h"
#include "Support/FrameLabel.h"

#include <algorithm>
#include <iterator>
#include <random>

namespace Bench
{
namespace
{

using std::to_string;

std::string SizeText(int width, int height)
{
    return to_string(width) + 'x' + to_string(height);
}

/// As packed RGB.
std::string Labels(int count)
{
    std::string labels;
    for (int number = 0; number < count; ++number)
    {
        const Test::Picture label = Test::DrawLabel({number});
        labels.append(reinterpret_cast<const char*>(label.pixels.data()), label.pixels.size() * sizeof(Test::Colour));
    }
    return labels;
}

} // namespace

std::vector<int> SeekSeconds(const Clip& clip, int count)
{
    std::vector<int> seconds;
    std::minstd_rand random;
    int second = kFirstSeekSecond;
    std::generate_n(std::back_inserter(seconds), count, [&] {
        return second = (second + std::uniform_int_distribution(1, clip.seconds - 1)(random)) % clip.seconds;
    });
    return seconds;
}

std::string MakeClip(const Clip& clip, const std::string& folder)
{
    const Test::CTempFolder scratch;
    const std::string labels = scratch.PathOf("labels.rgb");
    Test::WriteText(labels, Labels(clip.Frames()));

    const Test::Picture label = Test::DrawLabel({});
    const std::string rate = to_string(kFrameRate);
    const std::string graph =
        "testsrc2=size=" + SizeText(clip.width, clip.height) + ":rate=" + rate +
        ",noise=alls=6:allf=t[scene];[0]scale=size=" + SizeText(clip.width / kLabelShare, clip.height / kLabelShare) +
        ":flags=neighbor[label];[scene][label]overlay=shortest=1";
    const std::string bitRate = to_string(clip.kilobitsPerSecond) + 'k';
    const std::string settings = "bframes=0:scenecut=0:keyint=" + to_string(clip.gop);
    std::string path = folder + '/' + to_string(clip.camera) + ".mp4";
    // clang-format off
    Test::RunFfmpegOrThrow({"-f", "rawvideo", "-pixel_format", "rgb24", "-framerate", rate,
                            "-video_size", SizeText(label.width, label.height), "-i", labels,
                            "-filter_complex", graph, "-pix_fmt", "yuv420p",
                            "-c:v", "libx264", "-preset", "veryfast", "-x264-params", settings,
                            "-b:v", bitRate, "-maxrate", bitRate, "-bufsize", bitRate, path});
    // clang-format on
    return path;
}

} // namespace Bench
