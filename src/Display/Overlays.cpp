// What is drawn over the picture: the host's graphs, and a camera's private data.

#include "Display/DisplayCall.h"

#include <algorithm>

namespace QuorvidPluginManager
{

int CPlayerManager::SetRegion(unsigned region, const std::string& xml)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, uRegionNum:%u] SetRegion is Called.", Handle(), region);
    if (xml.empty())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[iHandle=%d] SetRegion is Fails!, sharp_list_xml.length is 0 .",
                 Handle());
        return QV_ERR_PARAMS;
    }
    return CallShown(Showing(OperationOf("SetRegion", &CPlayBase::SetRegion, region, xml)));
}

int CPlayerManager::DrawGraph(unsigned region, int& id, const std::string& xml)
{
    if (!CheckPlaying(kNotPlayRefusal))
    {
        return QV_ERR_NOT_PLAYING;
    }
    const int result = AskShown(Showing(OperationOf("DrawGraph", &CPlayBase::DrawGraph, region, id, xml)));
    return Conclude(result, Base::Format(",id=%d,uRegionNum=%d", id, region));
}

int CPlayerManager::ModGraph(unsigned region, int id, const std::string& xml, bool keep)
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d, uRegionNum:%u, id:%d, addGraph:%d] ModGraph is Called.", Handle(), region, id,
              keep);
    if (!CheckPlaying(kNotPlayRefusal))
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown(Showing(OperationOf("ModGraph", &CPlayBase::ModGraph, region, id, xml, keep))));
}

int CPlayerManager::GetGraphNum(unsigned region)
{
    return std::max(AskShown([&](auto& shown) { return shown.GetGraphNum(region); }), -1);
}

int CPlayerManager::OpenRenderPrivateData(int type)
{
    return SwitchPrivateData(type, true, __func__);
}

int CPlayerManager::CloseRenderPrivateData(int type)
{
    return SwitchPrivateData(type, false, __func__);
}

int CPlayerManager::SwitchPrivateData(int type, bool open, const char* name)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] %s is called.", Handle(), name);
    const int result = AskShown([&](auto& shown) {
        const bool done = open ? shown.OpenRenderPrivateData(type) : shown.CloseRenderPrivateData(type);
        return done ? QV_OK : shown.GetLastError();
    });
    return Conclude(result,
                    Base::Format(",data_type=%d,playFile_status:%d", type, static_cast<int>(playFile_status.load())),
                    kSucceedWording, name);
}

int CPlayerManager::RenderPrivateData(int type, bool show)
{
    const std::string values = Base::Format(",data_type=%d,show_enable=%d", type, show);
    LOG_INFO(m_stLogInfo, "[ihandle=%d%s] RenderPrivateData is called!", Handle(), values.c_str());
    const int result =
        TellShownAndStream(Showing(OperationOf("RenderPrivateData", &CPlayBase::RenderPrivateData, type, show)));
    return Conclude(result, values + Base::Format(",playFile_status:%d", static_cast<int>(playFile_status.load())));
}

int CPlayerManager::RenderPrivateDataEx(int type, int subType, bool show)
{
    const std::string values = Base::Format(",data_type=%d,sub_type=%d,show_enable=%d", type, subType, show);
    LOG_INFO(m_stLogInfo, "[ihandle=%d%s] RenderPrivateDataEx is called!", Handle(), values.c_str());
    const int result = TellShownAndStream(
        Showing(OperationOf("RenderPrivateDataEx", &CPlayBase::RenderPrivateDataEx, type, subType, show)));
    return Conclude(result, values + Base::Format(",playFile_status:%d", static_cast<int>(playFile_status.load())));
}

bool CPlayerManager::OpenPOS()
{
    return SwitchPOS(true, __func__);
}

bool CPlayerManager::ClosePOS()
{
    return SwitchPOS(false, __func__);
}

bool CPlayerManager::SwitchPOS(bool open, const char* name)
{
    const int deviceType = device_type;
    if (deviceType != QVDeviceType_Zvx)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d,device_type=%d] deviceType != 0, unspport the 3rd!",
                 Handle(), deviceType);
        return false;
    }
    const DecoderOperation operation =
        open ? OperationOf(name, &FRAMIX::CPlayStream::OpenPOS) : OperationOf(name, &FRAMIX::CPlayStream::ClosePOS);
    const bool done = GetPlayCtrl(play_type, deviceType).Display(operation) == QV_OK;
    LOG_AT(done ? Base::LogLevel::Info : Base::LogLevel::Warn, m_stLogInfo, "[iHandle=%d,device_type=%d] %s is %s",
           Handle(), deviceType, name, done ? "Success" : "Fails!");
    return done;
}

} // namespace QuorvidPluginManager
