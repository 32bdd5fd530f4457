#pragma once

#include "Container/Frame.h"

#include <cstdint>
#include <functional>
#include <string>

namespace InstantReplay
{

using Container::Bytes;
using Container::ByteView;

/// Takes the next bytes of a stream. Answers 0, or the code with which the reading is to end.
using ByteSink = std::function<int(ByteView bytes)>;

/// Gets a clip in place of a file. `dataType` is QV_STREAM_HEAD or QV_STREAM_DATA.
using ClipSink = std::function<void(int dataType, ByteView bytes)>;

/// The tag number that is left out of names.
inline constexpr int64_t kNoTagNumber = -1;

struct StreamHeads
{
    Bytes received; ///< Begins every file in the received format.
    Bytes media;    ///< Describes the stream to the analyser and the converter; empty for another vendor's.

    const uint8_t* MediaOrNull() const { return media.empty() ? nullptr : media.data(); }
};

/// What a clip does at its greatest size.
enum class SaveMode
{
    RollOver = 0,
    Stop = 1,
};

struct ClipsParam
{
    uint32_t uCamearID = 0xFFFFFFFF;
    std::string strSystemCfgPath; ///< The folder.
    std::string strAreaName;
    std::string strCameraName;
    int64_t llTagNumber = kNoTagNumber; ///< Its first 8 digits name a sub-folder.
    int64_t iMaxSize = 0x80000000;
    SaveMode iSaveMode = SaveMode::RollOver;
    std::string strEncryptKey; ///< Never reaches the log.
};

struct DownLoadFileParam
{
    std::string strSystemCfgPath; ///< The folder.
    std::string strAreaName;
    std::string strDownLoadCond;
    int64_t llTagNumber = kNoTagNumber;
};

} // namespace InstantReplay
