#pragma once

#include "Support/Picture.h"

#include <cstdint>
#include <string>

namespace Test
{

enum class Codec
{
    H264,
    H265
};

enum class Sound
{
    None,
    ALaw,
    MuLaw,
    Aac
};

/// Where the recording of a clip without a creation time begins: 2024-01-01T00:00:00Z.
inline constexpr int64_t kRecordingBeginMs = 1'704'067'200'000;

/// A small video in closed GOPs whose frames are numbered from 0 (see FrameLabel.h).
struct ClipRecipe
{
    Codec codec = Codec::H264;
    int bFrames = 0; ///< Between two reference frames.
    int gop = 25;    ///< Every frame whose number is a multiple of this is a key frame, and no other.
    int frames = 100;
    int rate = 25;
    int width = 160;
    int height = 120;
    int mark = 0; ///< Tells one camera from another.
    Sound sound = Sound::None;
    int pitchHz = 440;
    double loudness = 0.5;    ///< The tone's amplitude, of full scale.
    std::string container;    ///< A file extension ("mkv", "ts", "h264", ...). Empty: "mp4", or "mov" for G.711.
    std::string creationTime; ///< Such as "2024-05-06T07:08:09Z". Empty: none.
    int paddedFrameSize = 0;  ///< H.264 only: filler data brings the frames to this many bytes on average.
    Picture still;            ///< If not empty, every frame shows this in place of its label.
};

/// The path of such a clip. The stock `ffmpeg` makes it once; all tests share it, so it must not be changed.
std::string ClipPath(const ClipRecipe& recipe = {});

} // namespace Test
