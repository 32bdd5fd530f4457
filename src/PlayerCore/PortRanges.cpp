#include "PlayerCore/PortRanges.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Base/VpConfig.h"
#include "Common/DeviceError.h"
#include "Common/SdkEntryPoints.h"
#include "quorvid/codes.h"

namespace QuorvidPluginManager
{
namespace
{

using SdkEntryPoints::Kls;
using SdkEntryPoints::Vantor;

std::string KlsSetting(const char* protocol, PortRange range)
{
    return range.IsValid()
               ? Base::Format("&%s_port_base=%d&%s_port_count=%d", protocol, range.min, protocol, range.max - range.min)
               : "";
}

void BindVantorPorts(int settingType, const char* member, const char* setting, PortRange range)
{
    if (!range.IsValid())
    {
        return;
    }
    const std::string ports = Base::Format("m_%sMinPort=%d, m_%sMaxPort=%d", member, range.min, member, range.max);
    const LNK_DEV_PORT_RANGE record{.wMinPort = static_cast<uint16_t>(range.min),
                                    .wMaxPort = static_cast<uint16_t>(range.max)};
    if (Vantor.LNK_DEV_SetSDKLocalCfg(settingType, &record))
    {
        LOG_INFO("[%s] VANTOR_DVR_SetSDKLocalCfg %s is succ.", ports.c_str(), setting);
        return;
    }
    const DeviceError error = TakeDeviceError();
    LOG_WARN(error.code, "[%s, iErrCode=%u] VANTOR_DVR_SetSDKLocalCfg %s is failed.", ports.c_str(), error.sdkCode,
             setting);
}

} // namespace

CPortRanges CPortRanges::UnlessConfigured() const
{
    const PortRange udp{CVpConfig::m_iUdpMinPort, CVpConfig::m_iUdpMaxPort};
    const PortRange tcp{CVpConfig::m_iTcpMinPort, CVpConfig::m_iTcpMaxPort};
    const auto isNamed = [](PortRange range) {
        return range.min != CVpConfig::kNotSet || range.max != CVpConfig::kNotSet;
    };
    return isNamed(udp) || isNamed(tcp) ? CPortRanges(udp, tcp) : *this;
}

void CPortRanges::SetKlsPortRange() const
{
    if (!Kls.KLSClient_SetCustomParams || !(m_udp.IsValid() || m_tcp.IsValid()))
    {
        return;
    }
    const std::string settings = "Conn=4&Rtsp=10" + KlsSetting("tcp", m_tcp) + KlsSetting("udp", m_udp);
    if (Kls.KLSClient_SetCustomParams(settings.c_str()) == 0)
    {
        LOG_INFO("[strPortConfig=%s]KLSClient_SetCustomParams success.", settings.c_str());
    }
    else
    {
        LOG_WARN(QV_ERR_KLS_INIT, "[strPortConfig=%s]KLSClient_SetCustomParams is Fails", settings.c_str());
    }
}

void CPortRanges::SetVantorPortRange() const
{
    if (Vantor.LNK_DEV_SetSDKLocalCfg)
    {
        BindVantorPorts(LNK_DEV_CFG_UDP_PORT_BIND, "Udp", "UDP_PORT_BIND", m_udp);
        BindVantorPorts(LNK_DEV_CFG_TCP_PORT_BIND, "Tcp", "TCP_PORT_BIND", m_tcp);
    }
}

} // namespace QuorvidPluginManager
