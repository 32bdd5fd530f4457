#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace PlaybackLogical
{

/// Turns a download's bytes, however they are cut, into one 40-byte head and the data after it.
class CHeadSplitter
{
public:
    using Bytes = std::span<const std::uint8_t>;
    /// Never called with no bytes.
    using Output = std::function<void(int dataType, Bytes bytes)>;

    enum class Head
    {
        Always,     ///< The first 40 bytes are the head, whatever they hold.
        WhenMarked, ///< A download that does not begin as our own stream format does is data from its first byte.
    };

    CHeadSplitter(Head head, Output output);

    void Input(Bytes bytes);

private:
    bool CanBeHead() const;

    const Head m_eHead;
    const Output m_fnOutput;
    std::vector<std::uint8_t> m_vGathered;
    bool m_bPastHead = false;
};

} // namespace PlaybackLogical
