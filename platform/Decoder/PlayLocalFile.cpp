/*
 * Plays one local file by joining two objects: a `CPlayback` that the engine starts, and a
 * `CFilePlay` that opens the file and is attached to it. Speed and pausing go to the playback,
 * while seeking, stepping, direction and resuming go to the file play. Calls fetch the file play
 * as a shared pointer under the lock and use it outside, so a stop on another thread does not take
 * it from them. States of the playback are translated to file states and queued for the callback.
 * Play times handed out count from the file's first frame, but the index and the seeks work with
 * absolute times.
 */
#include "Decoder/PlayLocalFile.h"

#include "Decoder/Engine/Engine.h"
#include "Decoder/File/FilePlay.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{
namespace
{

constexpr size_t kInputCapacity = 1 << 20;
constexpr int kWholePercent = 100;
constexpr unsigned kNoPlayedTime = 0xFFFFFFFF;

/// A file has fewer states than a stream, and other numbers for them.
void PostFileState(CStateQueue& states, int state, int code)
{
    switch (state)
    {
    case kStateFirstPicture:
        return states.Post(kFileStateFirstPicture);
    case kStateFinished:
        return states.Post(kFileStateFinished);
    case kStateRuntimeError:
        return states.Post(kFileStateError, code);
    default:
        // A state without a counterpart for files is dropped here.
        return;
    }
}

// `raise` keeps a reference to the queue, so the queue must outlive the playback. The player's
// destructor sees to that by stopping before its members go.
PlaySetup FileSetup(const LOGINFO& logInfo, CStateQueue& states)
{
    return {
        .inputCapacity = kInputCapacity,
        .ending = Ending::RaisedInPlay,
        .logInfo = logInfo,
        .raise = [&states](int state, int code, const std::string&, StateMode) { PostFileState(states, state, code); }};
}

} // namespace

CPlayLocalFile::CPlayLocalFile(CLocalFilePlayStateCallBack* callback)
    : m_pStates(std::make_unique<CStateQueue>([callback](int state, int code, std::string text, StateMode) {
          callback->UpdateLocalFilePlayState(state, code, std::move(text));
      }))
{
    // With the queue closed from the beginning, the function above does not get to use the null
    // pointer.
    if (callback == nullptr)
    {
        m_pStates->Close();
    }
}

CPlayLocalFile::~CPlayLocalFile()
{
    StopPlay();
    // Closed between the two stops: from here on no callback can start another file, so the second
    // stop is final.
    m_pStates->Close();
    StopPlay(); // What the last callback has started.
}

bool CPlayLocalFile::StartPlayFile(const std::string& path, WindowId window, bool /*flag*/, int64_t startTime,
                                   const std::string& key, const LOGINFO& logInfo, const std::string& /*keyType*/,
                                   int /*lastSeconds*/, bool /*secondFlag*/, int /*setting1*/, int /*setting2*/,
                                   int /*setting3*/, int /*setting4*/, int deviceType)
{
    StopPlay();

    const auto file = std::make_shared<CFilePlay>(deviceType);
    // Opened before the engine starts, so that a wrong path or key leaves the engine stopped.
    const int code = file->Open(path, key);
    // A key error is told twice, as a state to the callback and as a refusal to the caller. It is
    // posted after `StopPlay`, which would have dropped it.
    if (code == kErrorKey)
    {
        m_pStates->Post(kFileStateKeyNeeded, code);
    }
    std::shared_ptr<CPlayback> playback;
    if (!Check(code) || !Check(Engine().Start(FileSetup(logInfo, *m_pStates), window, FontPath(), playback)))
    {
        return false;
    }
    // The engine already runs here, so a failed attach is undone by a full stop.
    if (!file->Attach(std::move(playback)))
    {
        StopPlay();
        return Refuse(kErrorResource);
    }
    // Set before the file begins, so that a callback or another thread finds it as soon as there
    // is something to show.
    SetFile(file);
    file->Begin(startTime != 0 ? std::optional(startTime) : std::nullopt);
    return true;
}

void CPlayLocalFile::SetFontPath(const std::string& path)
{
    const CScopedLock lock(m_mtxFile);
    m_strFontPath = path;
}

void CPlayLocalFile::StopPlay()
{
    Engine().Stop();
    SetFile(nullptr);
    // Dropped last, so that states raised while the engine was stopping go too.
    m_pStates->Drop();
}

bool CPlayLocalFile::IsPlay() const
{
    return Engine().Playback() != nullptr;
}

int CPlayLocalFile::GetDecoderCompany() const
{
    const std::shared_ptr<CFilePlay> file = File();
    return file ? file->DeviceType() : 0;
}

bool CPlayLocalFile::Frame()
{
    const std::shared_ptr<CFilePlay> file = File();
    // While stopped `File` has already left the code, so there is no `Refuse` of its own here.
    return file && Check(file->Step(Direction::Forward));
}

bool CPlayLocalFile::FrameBack()
{
    const std::shared_ptr<CFilePlay> file = File();
    return file && Check(file->Step(Direction::Backward));
}

bool CPlayLocalFile::Fast()
{
    return SetSpeed(GetPlaySpeed() + 1);
}

bool CPlayLocalFile::Slow()
{
    return SetSpeed(GetPlaySpeed() - 1);
}

bool CPlayLocalFile::Normal()
{
    // Resuming comes last, so that play goes on with the new speed and direction. The first
    // refusal ends the chain.
    return SetSpeed(QV_SPEED_NORMAL) && SetPlayDirection(false) && Pause(false);
}

bool CPlayLocalFile::Pause(bool pause)
{
    // Resuming goes through the file play, because that is where `SetPlayDirection` keeps the
    // direction to go on in.
    return pause ? WithPlayback(&CPlayback::Pause) : WithFile(&CFilePlay::Resume);
}

bool CPlayLocalFile::SetPlayDirection(bool backward)
{
    return WithFile([&](CFilePlay& file) { file.SetDirection(backward ? Direction::Backward : Direction::Forward); });
}

bool CPlayLocalFile::SetPlayPos(int percent)
{
    if (percent < 0 || percent > kWholePercent)
    {
        return Refuse(kErrorParameter);
    }
    // 25 percent of a file of 10000 ms gives 2500, to which the first frame's time is added. While
    // stopped the length is `kNoTime`, but then `WithFile` refuses and the product is not used.
    const int64_t time = GetEndTime() * percent / kWholePercent;
    return WithFile([&](CFilePlay& file) { file.Seek(file.Index().FirstMs() + time); });
}

int CPlayLocalFile::GetPlayPos() const
{
    const int64_t length = GetEndTime();
    const unsigned played = GetPlayedTime();
    if (length == kNoTime)
    {
        return -1;
    }
    // 2500 ms played of 10000 give 25. The product is made in 64 bits, since in 32 it would
    // overflow after about 12 hours of play. A length of 0 answers 0 without dividing.
    return length > 0 && played != kNoPlayedTime ? static_cast<int>(int64_t{played} * kWholePercent / length) : 0;
}

bool CPlayLocalFile::SetPlayedTimeEx(unsigned time)
{
    return WithFile([&](CFilePlay& file) { file.Seek(file.Index().FirstMs() + time); });
}

unsigned CPlayLocalFile::GetPlayedTime() const
{
    const std::shared_ptr<CFilePlay> file = File();
    const std::optional<ShownPicture> shown = Shown();
    return file && shown ? static_cast<unsigned>(shown->timeMs - file->Index().FirstMs()) : kNoPlayedTime;
}

int64_t CPlayLocalFile::GetBegTime() const
{
    return File() ? 0 : kNoTime;
}

int64_t CPlayLocalFile::GetEndTime() const
{
    const std::shared_ptr<CFilePlay> file = File();
    return file ? file->Index().LastMs() - file->Index().FirstMs() : kNoTime;
}

int64_t CPlayLocalFile::GetFileTime() const
{
    return GetEndTime();
}

unsigned CPlayLocalFile::GetRecordTime() const
{
    // While stopped the length is negative, which an unsigned result cannot hold, so it becomes 0.
    return static_cast<unsigned>(std::max<int64_t>(ToSeconds(GetEndTime()), 0));
}

int64_t CPlayLocalFile::GetCurPlaySysTime() const
{
    const std::shared_ptr<CFilePlay> file = File();
    const std::optional<ShownPicture> shown = Shown();
    return file && shown ? file->TimeOfDay(shown->timeMs) : kNoTime;
}

int64_t CPlayLocalFile::GetOSDTime() const
{
    return ToSeconds(GetCurPlaySysTime());
}

bool CPlayLocalFile::SetFirstFrameTime(int64_t time)
{
    return time >= 0 ? WithFile([&](CFilePlay& file) { file.SetFirstFrameTime(time); }) : Refuse(kErrorParameter);
}

int CPlayLocalFile::SetRotate(int region, int rotation)
{
    // The bool becomes the int: 1 for done, 0 for a refusal.
    return Check(Screen().SetRotation(region, rotation));
}

int CPlayLocalFile::SetStretchPlay(int setting, int value)
{
    return StoreStretchSetting(setting, value);
}

bool CPlayLocalFile::OpenRenderPrivateData(int type, bool open)
{
    return RenderPrivateData(type, open);
}

bool CPlayLocalFile::SetSpeed(int speed)
{
    if (speed < QV_SPEED_MIN || speed > QV_SPEED_MAX)
    {
        return Refuse(kErrorParameter);
    }
    return WithPlayback([&](CPlayback& playback) { playback.SetSpeed(speed); });
}

std::shared_ptr<CFilePlay> CPlayLocalFile::File() const
{
    const CScopedLock lock(m_mtxFile);
    Check(m_pFile ? 0 : kErrorNotStarted);
    return m_pFile;
}

bool CPlayLocalFile::WithFile(const std::function<void(CFilePlay&)>& act) const
{
    const std::shared_ptr<CFilePlay> file = File();
    if (file)
    {
        act(*file);
    }
    return file != nullptr;
}

std::string CPlayLocalFile::FontPath() const
{
    const CScopedLock lock(m_mtxFile);
    return m_strFontPath;
}

void CPlayLocalFile::SetFile(std::shared_ptr<CFilePlay> file)
{
    const CScopedLock lock(m_mtxFile);
    // The swap hands the old file to the parameter, which is destroyed after `lock`. If this was
    // the last reference, the file is therefore let go without the mutex held.
    m_pFile.swap(file);
}

} // namespace FRAMIX
