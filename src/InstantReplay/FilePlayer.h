#pragma once

#include "DecodeAdapter/PlayCtrlFile.h"

#include <atomic>

namespace InstantReplay
{

/// The file player of one device type, with the calls of a stream's play control, so that the player can hand a display
/// call to either. It remembers the speed and the sound until its stop. Any thread may call it.
class CFilePlayer : public PlayModuleFile::CPlayCtrlFile
{
public:
    /// The other vendor's player is given the own format's, which alone rotates and stretches.
    CFilePlayer(FRAMIX::CLocalFilePlayStateCallBack* callback, CFilePlayer* ownFormat);

    void StopPlay();

    [[nodiscard]] int Frame(bool forward);
    [[nodiscard]] int Fast();
    [[nodiscard]] int Slow();
    [[nodiscard]] int Normal();
    /// Goes to a speed step by step, until one fails. `steps` says how far it got, negative for slower.
    [[nodiscard]] int SetSpeed(int level, int& steps);
    /// 0 before the first picture.
    unsigned GetPlayedTime() const;

    [[nodiscard]] int OpenSound(bool share);
    void CloseSound();
    bool IsOpenSound() const { return m_bOpenSound; }

    [[nodiscard]] bool OpenRenderPrivateData(int type)
    {
        return CPlayCtrlFile::OpenRenderPrivateData(type, true) == QV_OK;
    }
    [[nodiscard]] bool CloseRenderPrivateData(int type)
    {
        return CPlayCtrlFile::OpenRenderPrivateData(type, false) == QV_OK;
    }

    [[nodiscard]] int SetRotate(int region, int rotation) { return m_ownFormat.SetRotate(region, rotation); }
    [[nodiscard]] int SetStretchPlay(int setting, int value) { return m_ownFormat.SetStretchPlay(setting, value); }
    /// QV_ERR_UNSUPPORTED for the other vendor's files.
    [[nodiscard]] int Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize);

private:
    [[nodiscard]] int CountStep(int result, int step);

    CPlayCtrlFile& m_ownFormat;
    // Set and read without a lock, by any thread.
    std::atomic<int> m_iSpeedLevel = QV_SPEED_NORMAL;
    std::atomic<bool> m_bOpenSound = false;
    std::atomic<bool> m_bSoundShared = false;
};

} // namespace InstantReplay
