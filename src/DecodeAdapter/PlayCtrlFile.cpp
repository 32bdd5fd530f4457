/*
 * Passes each operation on a local file to one `CPlayLocalFile`, which is created in the
 * constructor and owned for the object's whole life. Operations that the player answers with true
 * or false go through `Forward`, which turns them into QV_OK or an error code. Queries go to the
 * player directly and have a fixed answer of their own for when it could not be created. So each
 * method can be called on an object without a player. Unlike the stream's control, this code keeps
 * no play state and takes no locks.
 */
#include "DecodeAdapter/PlayCtrlFile.h"

#include "Base/Log.h"

#include <functional>
#include <limits>

namespace PlayModuleFile
{
namespace
{

using FRAMIX::CPlayLocalFile;

constexpr int64_t kNoTime = -1;
// An unsigned result cannot hold -1, and 0 could be a real position, so the largest value marks
// the missing player.
constexpr unsigned kNoPlayedTime = std::numeric_limits<unsigned>::max();

} // namespace

// Calls the player and translates its answer. The operation may be a member function pointer or
// any callable that takes the player first, since `std::invoke` accepts both. It must return
// something that tests true on success: a method that returns a code would be misread.
template <typename Operation, typename... Arguments>
int CPlayCtrlFile::Forward(Operation operation, Arguments&&... arguments) const
{
    if (!m_pPlayer)
    {
        return QV_ERR_NO_DECODER;
    }
    // The error is asked for only after a false answer, so an older error cannot spoil a success.
    return std::invoke(operation, *m_pPlayer, std::forward<Arguments>(arguments)...) ? QV_OK
                                                                                     : m_pPlayer->GetLastError();
}

CPlayCtrlFile::CPlayCtrlFile(FRAMIX::CLocalFilePlayStateCallBack* callback)
{
    try
    {
        m_pPlayer = std::make_unique<CPlayLocalFile>(callback);
    }
    catch (const std::bad_alloc&)
    {
        // The object remains usable without a player, and the failure shows in the answers of
        // later calls.
        LOG_WARN(QV_ERR_CREATE_FAILED, "CPlayLocalFile Object is Fails.");
    }
}

int CPlayCtrlFile::StartPlayFile(const FileStart& start)
{
    // The font path is set before the start, so that it is in place when the file opens. A missing
    // player is passed over here and reported by `Forward` below.
    if (m_pPlayer)
    {
        m_pPlayer->SetFontPath(start.fontPath);
    }
    // The four settings are handed over one by one, so their order in the array matters.
    return Forward(&CPlayLocalFile::StartPlayFile, start.path, start.window, start.flag, start.startTime, start.key,
                   start.logInfo, start.keyType, start.lastSeconds, start.secondFlag, start.settings[0],
                   start.settings[1], start.settings[2], start.settings[3], start.deviceType);
}

void CPlayCtrlFile::StopPlay()
{
    if (m_pPlayer)
    {
        m_pPlayer->StopPlay();
    }
}

bool CPlayCtrlFile::IsPlay() const
{
    // False means either that nothing plays or that there is no player; `GetLastError` answers
    // QV_ERR_NO_DECODER in the second case.
    return m_pPlayer && m_pPlayer->IsPlay();
}

int CPlayCtrlFile::GetDecoderCompany() const
{
    return m_pPlayer ? m_pPlayer->GetDecoderCompany() : -1;
}

int CPlayCtrlFile::GetLastError() const
{
    return m_pPlayer ? m_pPlayer->GetLastError() : QV_ERR_NO_DECODER;
}

int CPlayCtrlFile::Pause(bool pause)
{
    return Forward(&CPlayLocalFile::Pause, pause);
}

bool CPlayCtrlFile::IsPause() const
{
    return m_pPlayer && m_pPlayer->IsPause();
}

int CPlayCtrlFile::Frame()
{
    return Forward(&CPlayLocalFile::Frame);
}

int CPlayCtrlFile::FrameBack()
{
    return Forward(&CPlayLocalFile::FrameBack);
}

bool CPlayCtrlFile::IsFrame() const
{
    return m_pPlayer && m_pPlayer->IsFrame();
}

int CPlayCtrlFile::Fast()
{
    return Forward(&CPlayLocalFile::Fast);
}

int CPlayCtrlFile::Slow()
{
    return Forward(&CPlayLocalFile::Slow);
}

int CPlayCtrlFile::Normal()
{
    return Forward(&CPlayLocalFile::Normal);
}

int CPlayCtrlFile::GetPlaySpeed() const
{
    // Without a player the speed reads as normal, so a caller cannot detect the missing player by
    // it.
    return m_pPlayer ? m_pPlayer->GetPlaySpeed() : QV_SPEED_NORMAL;
}

int CPlayCtrlFile::SetPlayDirection(bool backward)
{
    return Forward(&CPlayLocalFile::SetPlayDirection, backward);
}

int CPlayCtrlFile::ThrowBFrame(unsigned count)
{
    return Forward(&CPlayLocalFile::ThrowBFrame, count);
}

int CPlayCtrlFile::SetStretchPlay(int setting, int value)
{
    return Forward(&CPlayLocalFile::SetStretchPlay, setting, value);
}

int CPlayCtrlFile::SetPlayPos(int percent)
{
    return Forward(&CPlayLocalFile::SetPlayPos, percent);
}

int CPlayCtrlFile::GetPlayPos() const
{
    // The fallback of -1 is not a position, so it stays apart from the start of the file.
    return m_pPlayer ? m_pPlayer->GetPlayPos() : -1;
}

int CPlayCtrlFile::SetPlayedTimeEx(unsigned time)
{
    return Forward(&CPlayLocalFile::SetPlayedTimeEx, time);
}

unsigned CPlayCtrlFile::GetPlayedTime() const
{
    return m_pPlayer ? m_pPlayer->GetPlayedTime() : kNoPlayedTime;
}

unsigned CPlayCtrlFile::GetRecordTime() const
{
    // The fallback is 0 here, not the marker that `GetPlayedTime` uses, so a missing player looks
    // like a record of no length.
    return m_pPlayer ? m_pPlayer->GetRecordTime() : 0U;
}

int64_t CPlayCtrlFile::GetBegTime() const
{
    return m_pPlayer ? m_pPlayer->GetBegTime() : kNoTime;
}

int64_t CPlayCtrlFile::GetEndTime() const
{
    return m_pPlayer ? m_pPlayer->GetEndTime() : kNoTime;
}

int64_t CPlayCtrlFile::GetFileTime() const
{
    return m_pPlayer ? m_pPlayer->GetFileTime() : kNoTime;
}

int64_t CPlayCtrlFile::GetOSDTime() const
{
    return m_pPlayer ? m_pPlayer->GetOSDTime() : kNoTime;
}

int64_t CPlayCtrlFile::GetCurPlaySysTime() const
{
    return m_pPlayer ? m_pPlayer->GetCurPlaySysTime() : kNoTime;
}

int CPlayCtrlFile::SetFirstFrameTime(int64_t time)
{
    return Forward(&CPlayLocalFile::SetFirstFrameTime, time);
}

int CPlayCtrlFile::Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize)
{
    // Does not go through `Forward`, because the player's answer is returned as it is and not
    // tested as true or false. Without a player, `answer` and `answerSize` are left untouched.
    return m_pPlayer ? m_pPlayer->Tptm_Interface(request, requestSize, answer, answerSize) : QV_ERR_NO_DECODER;
}

int CPlayCtrlFile::RefreshPlay()
{
    return Forward(&CPlayLocalFile::RefreshPlay);
}

int CPlayCtrlFile::WndResolutionChange(int width, int height)
{
    return Forward(&CPlayLocalFile::WndResolutionChange, width, height);
}

int CPlayCtrlFile::SetRotate(int region, int rotation)
{
    return Forward(&CPlayLocalFile::SetRotate, region, rotation);
}

int CPlayCtrlFile::Display(const DisplayOperation& operation) const
{
    // The stored callable gets the player as its only argument, so it must already carry its own
    // parameters. The operation's name is not used, as nothing is logged here.
    return Forward(operation.call);
}

int CPlayCtrlFile::OpenRenderPrivateData(int type, bool open)
{
    // One method serves both directions: `open` decides, where the stream's control has a method
    // for each.
    return Forward(&CPlayLocalFile::OpenRenderPrivateData, type, open);
}

int CPlayCtrlFile::OpenSound(bool share)
{
    return Forward(&CPlayLocalFile::OpenSound, share);
}

void CPlayCtrlFile::CloseSound(bool share)
{
    if (m_pPlayer)
    {
        // The caller must pass the mode, since this class does not remember how the sound was
        // opened.
        m_pPlayer->CloseSound(share);
    }
}

int CPlayCtrlFile::GetVolume() const
{
    // Here a missing player gives -1, whereas the stream's control answers with full volume.
    return m_pPlayer ? m_pPlayer->GetVolume() : -1;
}

int CPlayCtrlFile::GetGraphNum(unsigned region) const
{
    return m_pPlayer ? m_pPlayer->GetGraphNum(region) : -1;
}

std::string CPlayCtrlFile::GetLastSnapshotPath() const
{
    return m_pPlayer ? m_pPlayer->GetLastSnapshotPath() : std::string();
}

} // namespace PlayModuleFile
