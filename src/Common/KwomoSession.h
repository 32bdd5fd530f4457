#pragma once

#include "Common/LogContext.h"
#include "Common/SdkEntryPoints.h"

#include <optional>
#include <string>

/// The name of a session of the Kwomo SDK, with the calls that the live and the recorded source share. It owns nothing,
/// so a task may take a copy. Calls answer 0, or a result code that is also logged and stored as the last error.
class CKwomoSession
{
public:
    explicit CKwomoSession(const LogContext& context) : m_stLogContext(context) {}

    [[nodiscard]] int AllocSession(LumaSDK_MsgCallBack callback, void* user);
    [[nodiscard]] int FreeSession() const { return Call(SdkEntryPoints::Kwomo.LumaSDK_FreeSession); }
    [[nodiscard]] int SetDataCallBack(LumaSDK_DataCallBack callback, void* user) const;

    /// A start goes on without it.
    void AskForProgramStream() const;

    /// Calls a function whose first argument is the session. The host may unload the SDK at any moment.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Call(const Entry& entry, Arguments... arguments) const
    {
        const auto function = entry.Get();
        return function ? Judge(entry.Name(), function(Name(), arguments...)) : ReportMissing(entry.Name());
    }

    bool IsAllocated() const { return !m_strSession.empty(); }
    const char* Name() const { return m_strSession.c_str(); }

private:
    [[nodiscard]] int Judge(const char* function, int result) const;
    [[nodiscard]] int ReportMissing(const char* function) const;

    LogContext m_stLogContext;
    std::string m_strSession;
};

/// The calling thread's last failure in the Kwomo SDK.
struct KwomoFailure
{
    int code = 0;
    const char* description = "";
};
KwomoFailure LastKwomoFailure();

/// For a camera behind another device, whose serial is "device-camera": the device's serial.
std::optional<std::string> KwomoParentSerial(const std::string& serial);
