#pragma once

#include "quorvid/fisheye_types.h"
#include "quorvid/picture_types.h"

#include <cstdint>
#include <string>

namespace FRAMIX
{

using ::ADDITION_INFO;
using ::COLOR_PARAM;
using ::DISPLAY_INFO_YUV;
using ::FRAME_INFO;
using ::SVAC_STREAM_INFO;

/// An X11 window's id.
using WindowId = uint64_t;
inline constexpr WindowId kNoWindow = 0;

/// What a time is answered with when there is none.
inline constexpr int64_t kNoTime = -1;

/// The length with which `InputStreamData` marks the end of a stream.
inline constexpr uint32_t kEndMark = 0xFFFFFFFF;

/// The count with which `SetDisplayBuf` has every picture shown as soon as it is decoded.
inline constexpr uint32_t kShowAtOnce = 0xFFFFFFFD;

inline constexpr int kSyncGroupCount = 4;

/// How play went when a state was raised. A state is told later, when play may have changed.
struct StateMode
{
    bool isStepping = false; ///< Held by a step, from the step until play goes on.
    bool isBackward = false;
};

/// Whose lines the layer writes to the log.
struct LOGINFO
{
    std::string prefix;
    int handle = 0;
    int deviceType = 0;
};

/// The certificate for the signature checks of an SVAC stream.
struct SVAC_X509CertInfo
{
    uint32_t certificateType = 0;
    std::string certificateData;
    uint32_t certificateSize = 0;
    uint32_t crlType = 0;
    std::string crlData;
    uint32_t crlSize = 0;
};

enum class StreamKind
{
    Live,
    Recorded,
};

/// What a stream is started with.
struct PlayStreamParam
{
    WindowId window = kNoWindow;
    StreamKind kind = StreamKind::Live;
    const char* head = nullptr; ///< Read during the start only.
    uint32_t headSize = 0;
    bool gpuDecode = false;             ///< Answered with `kStateSoftwareDecoding`.
    uint32_t decodedBufSize = 0x200000; ///< How many bytes of input may wait for the decoder.
    int displayBufFrames = 6;           ///< As for `SetDisplayBuf`.
    bool bReversePlay = false;
    int deviceType = 0;
    int decodeThreads = 0; ///< 0 or less leaves the choice to the layer.
    LOGINFO logInfo;
    int64_t startTime = 0; ///< In seconds, as for `kStartAtSecond`.
    std::string fontPath;

    // The rest is accepted, and changes nothing in how a plain stream plays.
    std::string secretKey;
    bool smallEagleEye = false;
    int streamMode = 0;
    int errorConcealmentLevel = 0;
    int displayErrorRate = 0;
    int autoRefreshThreshold = 15;
    std::string keyType = "128";
    SVAC_X509CertInfo certificate;
    std::string keyVersion;
    std::string keyValue;
    std::string gbIdentity;
    int delayPlayTime = 0;
    int envVersion = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int displayEngine = 300;
    std::string decodeOptions; ///< A JSON object.
    bool smoothSwitch = false;
};

} // namespace FRAMIX
