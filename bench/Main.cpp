// Measures the built library as a host meets it, and prints a table in Markdown. It needs a display, such as that of
// scripts/with-display.sh, and the stock `ffmpeg`. It judges no figure: it fails only if a measurement cannot be made.

#include "Support/MediaFolder.h"
#include "bench/Floors.h"
#include "bench/Measurements.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

namespace Bench
{
namespace
{

constexpr double kPercent = 100;
constexpr size_t kFigureSize = 32;

void PrintTimes(const char* work, const CTimes& times, const Floors& floors, const char* goal)
{
    std::printf("| %s | %.3f G (%.1f ms; worst %.1f ms) | %s G |\n", work, times.Mean() / floors.gop, times.Mean(),
                times.Worst(), goal);
}

// Unlike PrintTimes, gives the worst time as a share of G too, and takes the goal with its units,
// as it holds two figures.
void PrintMeanAndWorst(const std::string& work, const CTimes& times, const Floors& floors, const char* goal)
{
    std::printf("| %s: mean, worst | %.3f G, %.3f G (%.1f ms, %.1f ms) | %s |\n", work.c_str(),
                times.Mean() / floors.gop, times.Worst() / floors.gop, times.Mean(), times.Worst(), goal);
}

// Runs the wall twice, since counting frames copies each picture, which would inflate the CPU
// time. The cost is that of one camera for one second, so it compares directly with F: 11.5 ms
// against an F of 10 ms is 1.15 F, just the goal.
void PrintWall(const Scenario& scenario, const Floors& floors)
{
    const int cameras = scenario.wallCameras;
    const CameraCost cost = InOwnProcess([&] { return MeasureWall(scenario.clip, cameras, scenario.liveSeconds); });
    const int dropped = InOwnProcess([&] { return CountDroppedFrames(scenario.clip, cameras, scenario.liveSeconds); });
    std::printf("| %d live cameras: CPU for each | %.2f F (%.1f ms a second), %d frames dropped | 1.15 F, none |\n",
                cameras, cost.cpuMsPerSecond / floors.paced, cost.cpuMsPerSecond, dropped);
    std::printf("| the same: memory that each adds | %.1f MiB | 20 MiB |\n", cost.memory);
}

// Compares the cost of one camera on a large wall with that on a small one, and so shows what
// grows faster than the number of cameras. With 10 ms for few and 12 ms for many, 12 / 10 - 1
// prints as +20 %, just the goal; a negative figure means that a camera on the large wall costs
// less.
void PrintScaling(const Scenario& scenario)
{
    const auto measure = [&](int cameras) {
        return InOwnProcess([&] { return MeasureWall(scenario.smallClip, cameras, scenario.liveSeconds); });
    };
    const CameraCost few = measure(scenario.fewCameras);
    const CameraCost many = measure(scenario.manyCameras);
    std::printf("| %d cameras against %d, at %dx%d: CPU and memory for each "
                "| %+.0f %% (%.1f against %.1f ms a second), %+.0f %% (%.1f against %.1f MiB) | +20 %% |\n",
                scenario.manyCameras, scenario.fewCameras, scenario.smallClip.width, scenario.smallClip.height,
                (many.cpuMsPerSecond / few.cpuMsPerSecond - 1) * kPercent, many.cpuMsPerSecond, few.cpuMsPerSecond,
                (many.memory / few.memory - 1) * kPercent, many.memory, few.memory);
}

// Both measurements end at the window's pixels, so the figures hold the drawing as well as the
// decoding.
void PrintDelays(const Scenario& scenario, const Floors& floors)
{
    const Clip& clip = scenario.clip;
    PrintTimes("live start to the first picture",
               InOwnProcess([&] { return MeasureLiveStart(clip, scenario.repeats); }), floors, "0.5");
    PrintTimes("live: from a frame's last byte to its pixels",
               InOwnProcess([&] { return MeasureLiveDelay(clip, scenario.liveSeconds); }), floors, "0.15");
}

void PrintSeekStages(const SeekTimes& seeks)
{
    // One name for each stage, at the index that SeekStage gives it. A new stage needs its name in
    // the same place, or rows are mislabelled and the last one hands printf a null pointer.
    constexpr std::array<const char*, kSeekStages> kStageNames{
        "the call until the source is asked", "until its first block", "until the first frame reaches the decoder",
        "until the seek's picture is decoded", "until the window shows it"};
    double others = 0;
    for (size_t stage = 0; stage < kSeekStages; ++stage)
    {
        const CTimes& times = seeks.stages[stage];
        std::printf("| the same, %s: mean, worst | %.1f ms, %.1f ms | |\n", kStageNames[stage], times.Mean(),
                    times.Worst());
        // This row ends at a point within the following stage, so it is printed as a part of that
        // one and not added to the sum.
        if (stage == static_cast<size_t>(SeekStage::Fed))
        {
            std::printf(
                "| the same, of the next: until the seek's own frame reaches the decoder | %.1f ms, %.1f ms | |\n",
                seeks.seekFrameFed.Mean(), seeks.seekFrameFed.Worst());
        }
        // Decoding is left out of the sum, which is held against a goal of its own: means of 1,
        // 0.5, 0.4, 30 and 0.6 ms, with 30 for decoding, give 2.5 ms.
        others += stage == static_cast<size_t>(SeekStage::Decoded) ? 0 : times.Mean();
    }
    std::printf("| the same, all stages but decoding: mean | %.1f ms | 3 ms |\n", others);
}

/// One figure for each count of frame threads, as "a, b, c".
template <typename Figure>
std::string ForEachThreadCount(const Figure& figure)
{
    // The figure is asked for by its index in kFrameThreads, not by the thread count: index 2
    // stands for 8 threads. Figures of 12.34, 5 and 4.06 become "12.3, 5.0, 4.1".
    std::string text;
    for (size_t count = 0; count < kFrameThreads.size(); ++count)
    {
        std::array<char, kFigureSize> number{};
        std::snprintf(number.data(), number.size(), count == 0 ? "%.1f" : ", %.1f", figure(count));
        text += number.data();
    }
    return text;
}

// What the decoder's frame threads cost a seek, which waits for its last frame, against what they give a play.
void PrintThreadedDecodes(const ThreadedDecodes& decodes)
{
    std::string threads;
    for (const int count : kFrameThreads)
    {
        threads += (threads.empty() ? "" : ", ") + std::to_string(count);
    }
    // The strings behind these c_str() calls are temporaries, which live until the whole printf
    // statement has ended.
    std::printf("| libavcodec alone, the same seeks' frames from their key frames, on %s frame threads: mean, worst "
                "| %s ms; %s ms | |\n",
                threads.c_str(), ForEachThreadCount([&](size_t count) { return decodes.seeks[count].Mean(); }).c_str(),
                ForEachThreadCount([&](size_t count) { return decodes.seeks[count].Worst(); }).c_str());
    std::printf("| the same, %lld ms apart as the player's seeks: mean, worst | %s ms; %s ms | |\n",
                static_cast<long long>(kPauseBetweenSeeks.count()),
                ForEachThreadCount([&](size_t count) { return decodes.spacedSeeks[count].Mean(); }).c_str(),
                ForEachThreadCount([&](size_t count) { return decodes.spacedSeeks[count].Worst(); }).c_str());
    std::printf("| libavcodec alone, a GOP at full speed on %s frame threads: time, CPU | %s ms; %s ms | |\n",
                threads.c_str(), ForEachThreadCount([&](size_t count) { return decodes.gop[count]; }).c_str(),
                ForEachThreadCount([&](size_t count) { return decodes.gopCpu[count]; }).c_str());
}

void PrintScrubbing(const Scenario& scenario, const Floors& floors, const std::string& clipPath)
{
    const Clip& clip = scenario.clip;
    // Seeks and steps come from the same run, since the memory figure is the peak over both.
    const ScrubCost cost = InOwnProcess([&] { return MeasureScrubbing(clip, clipPath, scenario.repeats); });
    PrintMeanAndWorst("seek to a random whole second while paused, device source", cost.seeks, floors,
                      "0.14 G, 0.22 G");
    PrintSeekStages(cost.stages);
    std::printf("| the same, libavcodec alone on %d frame threads, each seek's frames just before the seek: mean, "
                "worst | %.1f ms, %.1f ms | |\n",
                kFrameThreads.back(), cost.decodesAlone.Mean(), cost.decodesAlone.Worst());
    // The decoders with other thread counts run apart from the player, so that they do not enter
    // its figures.
    PrintThreadedDecodes(InOwnProcess([&] { return MeasureThreadedDecodes(clipPath, clip, scenario.repeats); }));
    PrintMeanAndWorst("one step backward, " + std::to_string(cost.stepsBack.Count()) +
                          " steps through two GOP boundaries",
                      cost.stepsBack, floors, "0.03 G, 0.25 G");
    std::printf("| what a player that seeks and steps adds to memory | %.0f MiB | 160 MiB |\n", cost.memory);
}

// Takes three runs: the peak memory of one play would hide that of the next, and counting the
// shown frames copies pictures, which would add to the CPU time. The CPU times can be divided by
// each other because both plays cover the whole clip.
void PrintBackwardPlay(const Clip& clip)
{
    const PlayCost forward = InOwnProcess([&] { return MeasurePlay(clip, false); });
    const PlayCost backward = InOwnProcess([&] { return MeasurePlay(clip, true); });
    const int shown = InOwnProcess([&] { return CountFramesShownBackward(clip); });
    std::printf("| backward play at normal speed | %d of %d frames, %.2f times the CPU of forward play, %.0f MiB added "
                "| every frame, 1.5 times, 400 MiB |\n",
                shown, clip.Frames(), backward.cpuMs / forward.cpuMs, backward.memory);
}

// The thread figure is the increase over the count before the handles were made, so 0 means that
// they share what was there.
void PrintIdleHandles(int count)
{
    const IdleCost cost = InOwnProcess([&] { return MeasureIdleHandles(count); });
    std::printf("| %d idle handles | %.1f MiB in all, %d threads | 64 MiB, no thread for each |\n", count, cost.memory,
                cost.threads);
}

void Run(const Scenario& scenario)
{
    // Read first, before making the clips and measuring can raise it.
    const double loadBefore = LoadAverage();
    const Test::CMediaFolder media;
    const std::string clipPath = MakeClip(scenario.clip, media.Path());
    // The path is not needed, as live play asks for this clip by its camera number.
    MakeClip(scenario.smallClip, media.Path());

    // The floors come first, since many rows below are given as shares of them.
    const Floors floors = InOwnProcess([&] { return MeasureFloors(clipPath); });
    std::printf("H.264 at %dx%d and %d kb/s, a key frame every %d, on %u cores with a load of %.1f beforehand.\n",
                scenario.clip.width, scenario.clip.height, scenario.clip.kilobitsPerSecond, scenario.clip.gop,
                std::thread::hardware_concurrency(), loadBefore);
    std::printf(
        "libavcodec alone takes F = %.1f ms of CPU for a second at the clip's pace, and G = %.1f ms for a GOP.\n",
        floors.paced, floors.gop);

    std::printf("\n| work | measured | goal |\n|---|---|---|\n");
    PrintWall(scenario, floors);
    PrintScaling(scenario);
    PrintDelays(scenario, floors);
    PrintScrubbing(scenario, floors, clipPath);
    PrintBackwardPlay(scenario.clip);
    PrintIdleHandles(scenario.idleHandles);
}

} // namespace
} // namespace Bench

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is compared only when it is the sole argument. An
    // unknown argument, or more than one, ends with the usage line.
    const bool isBrief = argc == 2 && argv[1] == std::string_view("--brief");
    if (argc > 1 && !isBrief)
    {
        std::fprintf(stderr, "Usage: quorvid-bench [--brief]\n");
        return EXIT_FAILURE;
    }
    try
    {
        Bench::Run(isBrief ? Bench::kBriefScenario : Bench::kFullScenario);
        return EXIT_SUCCESS;
    }
    catch (const std::exception& error)
    {
        // An exception that leaves Run ends the bench here; rows that were already printed stay.
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
}
