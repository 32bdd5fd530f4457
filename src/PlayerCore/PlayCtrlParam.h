#pragma once

#include "Common/Modes.h"
#include "Decoder/Types.h"

#include <string>

namespace QuorvidPluginManager
{

/// What the running stream asks of its decoder. The keys never reach the log.
struct PlayCtrlParam
{
    QVWindow m_hPlayWnd = 0;
    bool m_bIsPreview = true;
    bool bResverPlay = false;
    /// A start by QVRealStreamParam puts its QVStreamMode here, so not every value has a name.
    DecodeStreamMode streamMode = DecodeStreamMode::Device;
    bool IsSmallEagleEyeAbility = false;
    bool IsClearDecoderBuffer = false;
    bool m_bSmoothSwitch = false;
    int m_iDecodeThreadNum = 4;

    std::string m_strSecretKey;
    FRAMIX::SVAC_X509CertInfo m_stCertInfo;
    std::string m_strStreamKey; ///< With its version, it serves one start of the decoder.
    std::string m_strStreamKeyVersion;
    std::string m_strGBID;
};

} // namespace QuorvidPluginManager
