#pragma once

#include "Common/LogContext.h"
#include "Decoder/PlayStream.h"
#include "quorvid/codes.h"

#include <functional>
#include <memory>
#include <utility>

namespace PlayModule
{

using FRAMIX::CPlayStream;

/// The lines that report a call's outcome: the words after the operation's name, or null for no line.
struct Wording
{
    const char* success = nullptr;
    const char* failure = nullptr;
    Base::LogLevel successLevel = Base::LogLevel::Info;
};

inline constexpr Wording kNoLines;
inline constexpr Wording kFailureLine = {.failure = "is failed!"};
inline constexpr Wording kInfoLines = {"is success!", "is failed!"};
inline constexpr Wording kDebugLines = {"is success!", "is failed!", Base::LogLevel::Debug};

/// One operation's use of the decoder, which is not deleted meanwhile. If there is none, making the call warns of it.
class CDecoderCall
{
public:
    CDecoderCall(std::shared_ptr<CPlayStream> decoder, const LogContext& log, const char* operation, int line);

    explicit operator bool() const { return m_pDecoder != nullptr; }
    CPlayStream& operator*() const { return *m_pDecoder; }
    CPlayStream* operator->() const { return m_pDecoder.get(); }

    /// Calls `operation` of the decoder, which says that it is done with true or with 0, and logs the outcome.
    /// Answers QV_OK, the decoder's code or QV_ERR_NO_DECODER.
    template <typename Operation, typename... Arguments>
    int Forward(const Wording& wording, Operation operation, Arguments&&... arguments) const
    {
        if (!m_pDecoder)
        {
            return QV_ERR_NO_DECODER;
        }
        return Conclude(wording, IsDone(std::invoke(operation, *m_pDecoder, std::forward<Arguments>(arguments)...)));
    }

    /// Logs the outcome of a call that has been made, and answers QV_OK or the decoder's code.
    int Conclude(const Wording& wording, bool done) const;

private:
    static bool IsDone(bool answer) { return answer; }
    static bool IsDone(int code) { return code == 0; }

    void Log(Base::LogLevel level, int code, const char* words) const;

    std::shared_ptr<CPlayStream> m_pDecoder;
    const LogContext& m_log;
    const char* m_pOperation;
    int m_iLine;
};

} // namespace PlayModule
