#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Bench
{

inline constexpr int kFrameRate = 25;
/// What a user leaves between two seeks at the least. The work that one has left behind ends meanwhile.
inline constexpr std::chrono::milliseconds kPauseBetweenSeeks{200};

/// H.264 without B-frames: `testsrc2` with light noise, and each frame's label in the top left corner.
struct Clip
{
    int camera = 0; ///< Which one it is in the media folder.
    int width = 0;
    int height = 0;
    int kilobitsPerSecond = 0;
    int gop = 0;
    int seconds = 0;

    int Frames() const { return seconds * kFrameRate; }
};

/// How much of everything is measured.
struct Scenario
{
    Clip clip;
    Clip smallClip;
    int wallCameras = 0;
    int fewCameras = 0;
    int manyCameras = 0;
    int liveSeconds = 0; ///< How long live cameras are watched.
    int repeats = 0;     ///< Of a start or a seek.
    int idleHandles = 0;
};

inline constexpr Scenario kFullScenario{.clip = {1, 1920, 1080, 4000, 50, 12},
                                        .smallClip = {2, 640, 360, 450, 50, 12},
                                        .wallCameras = 16,
                                        .fewCameras = 4,
                                        .manyCameras = 64,
                                        .liveSeconds = 10,
                                        .repeats = 30,
                                        .idleHandles = 999};

/// Shows that every measurement works. Its figures mean nothing.
inline constexpr Scenario kBriefScenario{.clip = {1, 320, 180, 200, 10, 3},
                                         .smallClip = {2, 320, 180, 100, 10, 1},
                                         .wallCameras = 2,
                                         .fewCameras = 1,
                                         .manyCameras = 3,
                                         .liveSeconds = 1,
                                         .repeats = 2,
                                         .idleHandles = 20};

/// The whole seconds to which a paused player seeks, one after the other; it is held at `kFirstSeekSecond` before.
inline constexpr int kFirstSeekSecond = 1;
std::vector<int> SeekSeconds(const Clip& clip, int count);

/// Makes the clip in `folder` with the stock `ffmpeg`, and answers its path.
std::string MakeClip(const Clip& clip, const std::string& folder);

/// The label takes this share of a picture's width and height.
inline constexpr int kLabelShare = 5;

} // namespace Bench
