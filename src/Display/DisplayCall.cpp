#include "Display/DisplayCall.h"

namespace QuorvidPluginManager
{
namespace
{

std::string MethodName(const char* name)
{
    return std::string("QuorvidPluginManager::CPlayerManager::") + name;
}

} // namespace

bool CPlayerManager::CheckPlaying(const char* refusal, const char* name, int line) const
{
    const bool playing = m_bPlay;
    if (!playing && Base::LogLevel::Warn >= Base::g_logLevel)
    {
        Base::WriteLog({Base::LogLevel::Warn, MethodName(name).c_str(), line}, m_stLogInfo, QV_ERR_NOT_PLAYING,
                       "[iHandle=%d] %s%s", Handle(), name, refusal);
    }
    return playing;
}

int CPlayerManager::Conclude(int result, const std::string& values, const DisplayWording& wording, const char* name,
                             int line) const
{
    if (result == QV_OK && Base::LogLevel::Info >= Base::g_logLevel)
    {
        Base::WriteLog({Base::LogLevel::Info, MethodName(name).c_str(), line}, m_stLogInfo, "[ihandle=%d%s] %s %s",
                       Handle(), values.c_str(), name, wording.success);
    }
    else if (result != QV_OK && Base::LogLevel::Warn >= Base::g_logLevel)
    {
        Base::WriteLog({Base::LogLevel::Warn, MethodName(name).c_str(), line}, m_stLogInfo, result,
                       "[ihandle=%d%s] %s %s", Handle(), values.c_str(), name, wording.failure);
    }
    return result;
}

} // namespace QuorvidPluginManager
