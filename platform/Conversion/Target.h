#pragma once

#include "quorvid/sdk/kasmorph.h"

#include "Container/Head.h"

#include <exception>
#include <functional>

namespace Conversion
{

/// Ends a conversion. The exports answer its code.
struct Failure
{
    int32_t code;
};

/// Runs `work`, and answers KASMO_OK or why it failed.
template <typename Work>
int32_t CodeOf(Work work)
{
    try
    {
        work();
        return KASMO_OK;
    }
    catch (const Failure& failure)
    {
        return failure.code;
    }
    catch (const std::exception&)
    {
        return KASMO_ERR_RESOURCES;
    }
}

inline void Require(bool condition, int32_t code)
{
    if (!condition)
    {
        throw Failure{code};
    }
}

using Output = std::function<void(const KASMO_OUTPUT&)>;

/// A container that frames are written to. Its calls throw Failure.
class CTarget
{
public:
    virtual ~CTarget() = default;

    /// `head` is what the source's head says, which may be nothing or wrong.
    virtual void Begin(const Container::Head& head) = 0;
    virtual void Write(Container::Frame frame, Container::ByteView watermark) = 0;
    virtual void WriteFlushPacket() = 0;
    virtual void Finish() = 0;
};

inline KASMO_OUTPUT MakeOutput(uint16_t type, std::span<uint8_t> bytes)
{
    return {.pData = bytes.data(), .dwDataLen = static_cast<uint32_t>(bytes.size()), .wDataType = type};
}

} // namespace Conversion
