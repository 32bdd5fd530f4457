#pragma once

#include "Decoder/PlayBase.h"
#include "Runtime/Mutex.h"

#include <memory>
#include <string>

namespace FRAMIX
{

class CFilePlay;
class CStateQueue;

class CLocalFilePlayStateCallBack
{
public:
    /// Gets each `LocalFileState`, on a thread of the layer and with no lock held. It may call the file player.
    virtual void UpdateLocalFilePlayState(int state, int code, std::string text) = 0;
    /// A second way for states, which this layer does not use.
    virtual void UpdateLocalFilePlayStateEx(int state, int code, std::string text) = 0;

protected:
    ~CLocalFilePlayStateCallBack() = default;
};

/// Plays a local file: a head and a stream, an ordinary container such as MP4, or an encrypted clip of either kind.
/// Until its first start it holds no thread, buffer or display connection.
class CPlayLocalFile final : public CPlayBase
{
public:
    explicit CPlayLocalFile(CLocalFilePlayStateCallBack* callback);
    /// Stops, and waits for a state that is being raised. Not to be called from a callback.
    ~CPlayLocalFile();

    // Start and stop

    /// Plays the file from its start, after stopping what was playing. A `startTime` other than 0 is a play time in ms
    /// since 1970: that frame is shown and held. With `lastSeconds` above 0 a file is still played whole. The flags,
    /// the key type, the four settings and the device type change nothing.
    [[nodiscard]] bool StartPlayFile(const std::string& path, WindowId window, bool flag, int64_t startTime,
                                     const std::string& key, const LOGINFO& logInfo, const std::string& keyType,
                                     int lastSeconds, bool secondFlag, int setting1, int setting2, int setting3,
                                     int setting4, int deviceType);
    /// The font for the texts on the pictures, from the next start on.
    void SetFontPath(const std::string& path);
    /// Drops the states not yet raised, and lets go of the file and the windows. It does not wait for a state callback.
    void StopPlay();
    bool IsPlay() const;
    /// The device type of the start.
    int GetDecoderCompany() const;

    // Speed, steps and direction

    /// Enters frame mode and shows the next picture. `kErrorEndOfFile` after the last one.
    [[nodiscard]] bool Frame();
    /// Enters frame mode and shows the picture before. `kErrorNoNextPicture` at the first one.
    [[nodiscard]] bool FrameBack();
    /// Doubles the speed.
    [[nodiscard]] bool Fast();
    /// Halves the speed.
    [[nodiscard]] bool Slow();
    /// Plays on forward at normal speed.
    [[nodiscard]] bool Normal();
    /// Holds the picture, or plays on in the direction that was set, whichever way the last step went.
    [[nodiscard]] bool Pause(bool pause);
    [[nodiscard]] bool SetPlayDirection(bool backward);

    // Position. These times are ms from the file's first frame.

    /// Goes to a percentage of the file. A seek returns when its picture shows, and leaves pause and frame mode as they
    /// are.
    [[nodiscard]] bool SetPlayPos(int percent);
    /// -1 while stopped.
    int GetPlayPos() const;
    /// Goes to the last picture at or before `time`.
    [[nodiscard]] bool SetPlayedTimeEx(unsigned time);
    /// 0xFFFFFFFF before the first picture.
    unsigned GetPlayedTime() const;
    /// 0, or -1 while stopped.
    int64_t GetBegTime() const;
    /// The last frame's time, or -1 while stopped.
    int64_t GetEndTime() const;
    /// The same as `GetEndTime`.
    int64_t GetFileTime() const;
    /// The file's length in whole seconds.
    unsigned GetRecordTime() const;

    // Times of day, in ms since 1970

    /// The shown frame's; -1 before the first.
    int64_t GetCurPlaySysTime() const;
    /// The same in seconds.
    int64_t GetOSDTime() const;
    /// Says when the first frame was taken, in place of what the file says.
    [[nodiscard]] bool SetFirstFrameTime(int64_t time);

    // The two that answer int answer 1 if they were done, else 0.

    /// Takes one of the `QV_ROTATE_` values.
    [[nodiscard]] int SetRotate(int region, int rotation);
    /// Takes a `StretchSetting` of those that are only stored.
    [[nodiscard]] int SetStretchPlay(int setting, int value);
    /// Only stored.
    [[nodiscard]] bool OpenRenderPrivateData(int type, bool open);

private:
    [[nodiscard]] bool SetSpeed(int speed);
    // Both refuse while stopped.
    std::shared_ptr<CFilePlay> File() const;
    [[nodiscard]] bool WithFile(const std::function<void(CFilePlay&)>& act) const;
    std::string FontPath() const;
    void SetFile(std::shared_ptr<CFilePlay> file);

    const std::unique_ptr<CStateQueue> m_pStates;

    mutable CMutex m_mtxFile{ELockRank::LocalFile};              ///< Guards the next two.
    std::shared_ptr<CFilePlay> m_pFile QV_GUARDED_BY(m_mtxFile); ///< Null while stopped.
    std::string m_strFontPath QV_GUARDED_BY(m_mtxFile);
};

} // namespace FRAMIX
