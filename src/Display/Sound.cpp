// Sound and its volume.

#include "Display/DisplayCall.h"

namespace QuorvidPluginManager
{

int CPlayerManager::OpenSound(bool share)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bShare:%d] OpenSound is Called.", Handle(), share);
    if (playFile_status != PlayFileStatus::LocalFile && !CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown([&](auto& shown) { return shown.OpenSound(share); }));
}

void CPlayerManager::CloseSound()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] CloseSound is Called.", Handle());
    if (CheckPlaying())
    {
        TellShownAndStream([](auto& shown) { shown.CloseSound(); });
        Conclude(QV_OK);
    }
}

bool CPlayerManager::IsOpenSound()
{
    if (!CheckPlaying())
    {
        return false;
    }
    const bool open = AskShown([](auto& shown) { return shown.IsOpenSound(); });
    LOG_INFO(m_stLogInfo, "[ihandle=%d] IsOpenSound Status is %s!", Handle(), open ? "True" : " Fails");
    return open;
}

int CPlayerManager::SetVolume(uint16_t volume)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, uVolume:%u] SetVolume is Called.", Handle(), volume);
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown(Showing(OperationOf("SetVolume", &CPlayBase::SetVolume, volume))), "",
                    {"is success!", "is failed!"});
}

int CPlayerManager::GetVolume()
{
    if (!CheckPlaying())
    {
        return -1;
    }
    const int volume = AskShown([](auto& shown) -> int { return shown.GetVolume(); });
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iResult=%d] GetVolume is end!", Handle(), volume);
    return volume;
}

} // namespace QuorvidPluginManager
