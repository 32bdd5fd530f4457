#pragma once

namespace FRAMIX
{

/// What `GetLastError` answers after a refusal.
enum ErrorCode : int
{
    kErrorParameter = 0x0E480001,  ///< A value is out of range, or not a number.
    kErrorNotStarted = 0x0E480002, ///< The call needs a started stream or file.
    kErrorNotSupported = 0x0E480003,
    kErrorResource = 0x0E480004,      ///< No memory or no thread.
    kErrorWindow = 0x0E480005,        ///< The window does not exist, or cannot show true colour.
    kErrorDisplay = 0x0E480006,       ///< There is no connection to a display.
    kErrorWriteFile = 0x0E480007,     ///< A file or folder could not be made or written.
    kErrorOpenFile = 0x0E480008,      ///< A file is missing or cannot be read.
    kErrorFileFormat = 0x0E480009,    ///< A file is damaged, or holds no video that can be played.
    kErrorKey = 0x0E48000A,           ///< The key of an encrypted clip is missing or wrong.
    kErrorDecode = 0x0E48000C,        ///< A frame could not be decoded.
    kErrorNoPicture = 0x0E48000D,     ///< No picture has been shown yet.
    kErrorInputRefused = 0x0E48000E,  ///< The data was discarded.
    kErrorNoNextPicture = 0x0E48001F, ///< No picture came in time for a step.
    kErrorEndOfFile = 0x0E410032,     ///< The file player's step found the file's end.
};

/// What a stream tells its `CPlayStateCallBack`.
enum PlayState : int
{
    kStateStarted = 1,
    kStateRuntimeError = 13, ///< With the error's code.
    kStateFirstPicture = 15,
    kStateQualityReport = 19, ///< With a JSON text.
    kStateSoftwareDecoding = 20,
    kStateGroupWait = 21,
    kStateFinished = 22,          ///< The code is the ID of the stream that has ended.
    kStateFirstScreenReport = 23, ///< With a JSON text.
    kStateRenderOver = 134,       ///< The first picture after a start, a clear or a seek.
    kStateGroupResume = 136,
};

/// What the file player tells its `CLocalFilePlayStateCallBack`.
enum LocalFileState : int
{
    kFileStateFinished = 13,
    kFileStateNotice = 14, ///< With a text for the host. This layer has none to give.
    kFileStateKeyNeeded = 17,
    kFileStateError = 18, ///< With the error's code.
    kFileStateFirstPicture = 19,
};

/// The settings of `SetStretchPlay`.
enum StretchSetting : int
{
    kStretchBufferTime = 1,        ///< Only stored.
    kStretchSmartDistribution = 2, ///< Only stored.
    kStretchDrawMode = 3,          ///< Only stored.
    kStretchSwitchMode = 4,        ///< Takes a `SwitchMode`.
    kStretchQuerySkipping = 5,     ///< Answers 1 while frames are being skipped.
    kStretchPlayFromCurrent = 6,   ///< Like `kSwitchPrecise`.
    kStretchShowBeforePause = 8,   ///< 1: the next pause first shows one picture. 0: it holds at once.
    kStretchDrag = 9,              ///< Takes a `DragPhase`.
    kStretchStreamId = 10,         ///< Names the stream that the coming end mark ends.
};

enum SwitchMode : int
{
    kSwitchPrecise = 1,   ///< Go on next to the shown picture, and hide what is sent again.
    kSwitchStartOver = 2, ///< Begin with whatever the new data holds.
};

enum DragPhase : int
{
    kDragBegin = 0,
    kDragEnd = 1,
};

/// The types of `SetStreamStartTime`.
enum StartTimeType : int
{
    kStartAtSecond = 0,   ///< Hides the pictures before this second (after it, backward). 0 hides nothing.
    kStartEndTime = 1,    ///< In ms. Only stored.
    kStartAtPicture = 2,  ///< In ms. Shows the last picture at or before that time, at once.
    kStartAtKeyFrame = 3, ///< Shows the next key frame at once.
};

/// The values of `SetThrowErrStreamFlag`.
enum ThrowFlag : int
{
    kThrowNothing = 0,
    kThrowInput = 1,
    kThrowEnded = 2, ///< Like `kThrowNothing`.
};

/// The commands of `stGeneralInterface`. All but the last take a group's index and a value.
enum GeneralCommand : int
{
    kCommandRebase = 1,           ///< Releases blocked input. The clock starts again from the members' new data.
    kCommandPause = 2,            ///< 1 pauses the group, 0 resumes it.
    kCommandStep = 3,             ///< Moves the group on by one frame of its fastest member, and holds it.
    kCommandSyncConfig = 9,       ///< Accepted, and changes nothing.
    kCommandShowBeforePause = 10, ///< 1: the next pause first shows each member's first new picture.
    kCommandDeviceSource = 11,    ///< Accepted, and changes nothing.
};

} // namespace FRAMIX
