#pragma once

#include "Common/LogContext.h"
#include "InstantReplay/Types.h"
#include "quorvid/sdk/kasmorph.h"

namespace InstantReplay
{

/// One session of the container converter, which repacks a stream as MP4. It serves one thread at a time. An `int`
/// result is QV_OK, the converter's code, or QV_ERR_SDK_ENTRY_MISSING.
class CMp4Converter
{
public:
    using Output = std::function<void(ByteView bytes)>;

    explicit CMp4Converter(const LogContext& log) : m_log(log) {}
    ~CMp4Converter();
    CMp4Converter(const CMp4Converter&) = delete;
    CMp4Converter& operator=(const CMp4Converter&) = delete;

    // Blocks to a callback, which runs inside these three calls.

    [[nodiscard]] int Start(const StreamHeads& heads, Output output);
    void InputData(ByteView block);
    /// Delivers what is left.
    [[nodiscard]] int Stop();

    /// A file to a new file, which exists only if it is complete.
    [[nodiscard]] int TransLoop(const StreamHeads& heads, const std::string& source, const std::string& target);

private:
    static void ConvertDataCallBack(const KASMO_OUTPUT* output, void* user);

    [[nodiscard]] int WaitUntilComplete() const;
    /// Logs a failure, and answers the result.
    [[nodiscard]] int Check(int result, const char* function) const;

    const LogContext& m_log;
    Output m_output;
    KASMO_HANDLE m_hTransHandle = nullptr;
};

} // namespace InstantReplay
