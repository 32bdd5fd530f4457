/*
 * Adds a memory of speed and sound to the base file player. The speed calls go through CountStep,
 * which moves the level only when the base call succeeds, and SetSpeed relies on that to tell how
 * far it got.
 */
#include "InstantReplay/FilePlayer.h"

#include <limits>

namespace InstantReplay
{

// Null means that this player is the own format's, and it then refers to itself. Another player
// passed here must outlive this one.
CFilePlayer::CFilePlayer(FRAMIX::CLocalFilePlayStateCallBack* callback, CFilePlayer* ownFormat)
    : CPlayCtrlFile(callback), m_ownFormat(ownFormat != nullptr ? *ownFormat : *this)
{}

void CFilePlayer::StopPlay()
{
    m_iSpeedLevel = QV_SPEED_NORMAL;
    m_bOpenSound = false;
    m_bSoundShared = false;
    CPlayCtrlFile::StopPlay();
}

int CFilePlayer::Frame(bool forward)
{
    return forward ? CPlayCtrlFile::Frame() : FrameBack();
}

int CFilePlayer::Fast()
{
    return CountStep(CPlayCtrlFile::Fast(), 1);
}

int CFilePlayer::Slow()
{
    return CountStep(CPlayCtrlFile::Slow(), -1);
}

int CFilePlayer::Normal()
{
    // Takes back all steps counted so far: a level of 2 gets a step of -2.
    return CountStep(CPlayCtrlFile::Normal(), -m_iSpeedLevel);
}

int CFilePlayer::CountStep(int result, int step)
{
    m_iSpeedLevel += result == QV_OK ? step : 0;
    return result;
}

int CFilePlayer::SetSpeed(int level, int& steps)
{
    const int before = m_iSpeedLevel;
    int result = QV_OK;
    while (result == QV_OK && m_iSpeedLevel < level)
    {
        result = Fast();
    }
    while (result == QV_OK && m_iSpeedLevel > level)
    {
        result = Slow();
    }
    // From level 1 to 4, with the third step failing, this gives 2 along with the failure; the
    // level stays at 3.
    steps = m_iSpeedLevel - before;
    return result;
}

unsigned CFilePlayer::GetPlayedTime() const
{
    const unsigned time = CPlayCtrlFile::GetPlayedTime();
    return time == std::numeric_limits<unsigned>::max() ? 0 : time;
}

int CFilePlayer::OpenSound(bool share)
{
    const int result = CPlayCtrlFile::OpenSound(share);
    if (result == QV_OK)
    {
        m_bSoundShared = share;
        m_bOpenSound = true;
    }
    return result;
}

void CFilePlayer::CloseSound()
{
    m_bOpenSound = false;
    // The base must be told the same sharing mode that the sound was opened with, so the flag is
    // read and reset in one step.
    CPlayCtrlFile::CloseSound(m_bSoundShared.exchange(false));
}

int CFilePlayer::Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize)
{
    return &m_ownFormat == this ? m_ownFormat.Tptm_Interface(request, requestSize, answer, answerSize)
                                : QV_ERR_UNSUPPORTED;
}

} // namespace InstantReplay
