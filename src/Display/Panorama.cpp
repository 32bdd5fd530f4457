// The view of a 360-degree picture.

#include "Display/DisplayCall.h"
#include "Display/NamedCall.h"

namespace QuorvidPluginManager
{

int CPlayerManager::SetPanoramaDisplayMode(int mode)
{
    return CallPanorama(CNamedCall("Movi9_SetPanoramaDisplayEffect").Add(mode), __func__);
}

int CPlayerManager::GetPanoramaViewParam(int type, float& value)
{
    CNamedCall call("Movi9_GetPanoramaSphereViewParam");
    const int result = CallPanorama(call.Add(type), __func__);
    if (const std::optional<double> answered = call.Value(0))
    {
        value = static_cast<float>(*answered);
    }
    return result;
}

int CPlayerManager::SetPanoramaViewParam(int type, float value)
{
    return CallPanorama(CNamedCall("Movi9_SetPanoramaSphereViewParam").Add(type).Add(value), __func__);
}

int CPlayerManager::CallPanorama(CNamedCall& call, const char* name)
{
    if (!CheckPlaying(kShortPlayStatusRefusal, name))
    {
        return QV_ERR_NOT_PLAYING;
    }
    const int result = AskShown([&](auto& shown) { return call.Send(shown); });
    LOG_INFO(m_stLogInfo, "[ihandle=%d,strResult=%s] 360video_%s is called!", Handle(), call.Answer().c_str(), name);
    return Conclude(result, call.Describe(), {}, name);
}

} // namespace QuorvidPluginManager
