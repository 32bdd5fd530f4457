#pragma once

#include "Common/DecoderOperation.h"
#include "Decoder/PlayLocalFile.h"
#include "quorvid/types.h"

#include <array>
#include <memory>
#include <string>

namespace PlayModuleFile
{

/// What a file is started with. `FRAMIX::CPlayLocalFile::StartPlayFile` says what each field does.
struct FileStart
{
    QVWindow window = 0;
    std::string path;
    bool flag = false;
    int64_t startTime = 0;
    FRAMIX::LOGINFO logInfo;
    std::string key;
    std::string keyType;
    int lastSeconds = 0;
    bool secondFlag = false;
    std::array<int, 4> settings{};
    int deviceType = QVDeviceType_Zvx;
    std::string fontPath;
};

/// One file player of the instant-replay manager. It keeps no state and writes no log, and any thread may call it.
///
/// Each operation does what that of `FRAMIX::CPlayLocalFile` does. A query answers what the player does, and every
/// other `int` is QV_OK or the player's code. If the player could not be made, those are "none" and QV_ERR_NO_DECODER.
class CPlayCtrlFile
{
public:
    explicit CPlayCtrlFile(FRAMIX::CLocalFilePlayStateCallBack* callback);

    // Start and stop

    [[nodiscard]] int StartPlayFile(const FileStart& start);
    void StopPlay();
    bool IsPlay() const;
    int GetDecoderCompany() const;
    int GetLastError() const;

    // Speed, steps and direction

    [[nodiscard]] int Pause(bool pause);
    bool IsPause() const;
    [[nodiscard]] int Frame();
    [[nodiscard]] int FrameBack();
    bool IsFrame() const;
    [[nodiscard]] int Fast();
    [[nodiscard]] int Slow();
    [[nodiscard]] int Normal();
    int GetPlaySpeed() const;
    [[nodiscard]] int SetPlayDirection(bool backward);
    [[nodiscard]] int ThrowBFrame(unsigned count);
    [[nodiscard]] int SetStretchPlay(int setting, int value);

    // Position and times

    [[nodiscard]] int SetPlayPos(int percent);
    int GetPlayPos() const;
    [[nodiscard]] int SetPlayedTimeEx(unsigned time);
    unsigned GetPlayedTime() const;
    unsigned GetRecordTime() const;
    int64_t GetBegTime() const;
    int64_t GetEndTime() const;
    int64_t GetFileTime() const;
    int64_t GetOSDTime() const;
    int64_t GetCurPlaySysTime() const;
    [[nodiscard]] int SetFirstFrameTime(int64_t time);

    // The picture and its windows

    [[nodiscard]] int Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize);
    [[nodiscard]] int RefreshPlay();
    [[nodiscard]] int WndResolutionChange(int width, int height);
    [[nodiscard]] int SetRotate(int region, int rotation);

    // Display: regions, a camera's private data, sound, graphs, enhancement and snapshots

    /// Hands a display call to the player.
    [[nodiscard]] int Display(const DisplayOperation& operation) const;
    [[nodiscard]] int OpenRenderPrivateData(int type, bool open);
    [[nodiscard]] int OpenSound(bool share);
    void CloseSound(bool share);
    int GetVolume() const;
    int GetGraphNum(unsigned region) const;
    std::string GetLastSnapshotPath() const;

private:
    /// Calls an operation of the player that answers true, or not 0, when it is done.
    template <typename Operation, typename... Arguments>
    int Forward(Operation operation, Arguments&&... arguments) const;

    std::unique_ptr<FRAMIX::CPlayLocalFile> m_pPlayer;
};

} // namespace PlayModuleFile
