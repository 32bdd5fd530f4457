#include "Decoder/File/FilePlay.h"

#include "Decoder/Codes.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

bool CFilePlay::Attach(std::shared_ptr<CPlayback> playback)
{
    m_pPlayback = playback;
    return m_feeder.Start(std::move(playback));
}

void CFilePlay::Begin(std::optional<int64_t> heldMs)
{
    if (heldMs)
    {
        m_pPlayback->HoldAsPause(false);
    }
    Seek(heldMs ? Index().FromRecorded(*heldMs) : Index().FirstMs());
}

void CFilePlay::Seek(int64_t timeMs)
{
    const CScopedLock lock(m_mtxControl);
    const int64_t pictureMs = Index().PictureAt(timeMs);
    m_pPlayback->Hold(false);
    m_feeder.FeedFrom(pictureMs, m_direction, [&]() QV_REQUIRES(m_mtxControl) {
        m_pPlayback->StartFrom(pictureMs);
        m_pPlayback->Turn(m_direction);
    });
    // A seek answers nothing: a picture that comes too late for it is left to play.
    static_cast<void>(m_pPlayback->ShowNext());
    m_pPlayback->Release(); // A pause or frame mode holds on.
}

int CFilePlay::Step(Direction direction)
{
    const CScopedLock lock(m_mtxControl);
    Turn(direction);
    if (m_pPlayback->Step())
    {
        return 0;
    }
    return direction == Direction::Forward && m_pPlayback->HasEnded() ? kErrorEndOfFile : kErrorNoNextPicture;
}

void CFilePlay::Resume()
{
    const CScopedLock lock(m_mtxControl);
    Turn(m_direction);
    m_pPlayback->Resume();
}

void CFilePlay::SetDirection(Direction direction)
{
    const CScopedLock lock(m_mtxControl);
    m_direction = direction;
    Turn(direction);
    m_pPlayback->Release(); // A pause or frame mode holds on.
}

void CFilePlay::Turn(Direction direction)
{
    if (m_pPlayback->GetDirection() == direction)
    {
        return;
    }
    m_pPlayback->Hold(false);
    m_pPlayback->Clear(); // A picture that has been played may have been waiting to be drawn.
    const std::optional<ShownPicture> shown = m_pPlayback->Shown();
    m_feeder.FeedFrom(shown ? shown->timeMs : Index().FirstMs(), direction, [&] {
        m_pPlayback->GoOnFromShown(true);
        m_pPlayback->Turn(direction);
    });
}

} // namespace FRAMIX
