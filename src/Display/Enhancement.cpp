// Picture enhancement.

#include "Display/DisplayCall.h"

namespace QuorvidPluginManager
{

int CPlayerManager::SetVideoEnhance(int module, bool enable)
{
    const std::string values = Base::Format(",enhance_type=%d,bEnable=%d", module, enable);
    LOG_INFO(m_stLogInfo, "[iHandle=%d%s] SetVideoEnhance is Called.", Handle(), values.c_str());
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    return Conclude(AskShown(Showing(OperationOf("SetVideoEnhance", &CPlayBase::SetVideoEnhance, module, enable))),
                    values);
}

int CPlayerManager::SetEnhanceParamConfig(const VIE_MODULE_PARAM& param)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, moduFlag:%d] SetEnhanceParamConfig is Called.", Handle(), param.moduFlag);
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    const int result =
        AskShown(Showing(OperationOf("SetEnhanceParamConfig", &CPlayBase::SetEnhanceParamConfig, param)));
    return Conclude(result, Base::Format(",device_type=%d", device_type.load()));
}

} // namespace QuorvidPluginManager
