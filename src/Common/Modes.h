#pragma once

#include "quorvid/types.h"

/// Chooses the behaviour of a live stream.
enum class RealStreamSrc
{
    Device = 0,
    Kls = 3,
    Pxg = 10,
    Kwomo = 11,
    MultiCast = 12,
    Rivlet = 13,
    Mqc = 14,
    Dahua = 15,
    DeviceZeroChannel = 16,
};

/// The family of the source, as the decoder is told it.
enum class DecodeStreamMode
{
    Device = 0,
    Kls = 1, ///< Also the gateway.
    KwomoOrRivlet = 4,
    HttpOrCloud = 5,
    Dahua = 6,
    MultiCast = 7,
    Mqc = 10,
};

/// What a player shows from files of its own. While it is not None, control and display calls go to that file.
enum class PlayFileStatus
{
    None = 0,
    InstantReplay = 1,
    FrameReplay = 2, ///< Stepping through the instant buffer of a recording.
    LocalFile = 3,
};

/// What a player's sync thread is to do next.
enum class SyncGroupCommand
{
    Seek,
    ChangeMode,
    FrameStep,
    DragPosition,
    DragEnd,
    Speed,
};

/// Whether a QVPlayMode runs backward.
constexpr bool IsBackwardMode(int mode)
{
    return mode >= QV_PLAY_MODE_BACKWARD;
}

/// Whether a QVPlayMode leaves out all but the key frames.
constexpr bool IsKeyFrameMode(int mode)
{
    return mode == QV_PLAY_MODE_FORWARD_KEY_FRAMES || mode == QV_PLAY_MODE_BACKWARD_KEY_FRAMES;
}

/// Whether a QV_STREAM_ type is one that every source passes on: the head, data or the end.
constexpr bool IsStreamBlock(int dataType)
{
    return dataType == QV_STREAM_HEAD || dataType == QV_STREAM_DATA || dataType == QV_STREAM_PLAYBACK_FINISH;
}

/// Whether a QV_STREAM_ type is one of those whose bytes go to the decoder as they are.
constexpr bool IsDecoderData(int dataType)
{
    return dataType == QV_STREAM_DATA || dataType == QV_STREAM_OTHER_DATA || dataType == QV_STREAM_DRAG_DATA;
}
