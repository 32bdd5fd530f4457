#include "StreamPlayback/HeadSplitter.h"

#include "quorvid/types.h"

#include <algorithm>
#include <string_view>

namespace PlaybackLogical
{
namespace
{

constexpr std::string_view kHeadMark = "ZQRB";

} // namespace

CHeadSplitter::CHeadSplitter(Head head, Output output) : m_eHead(head), m_fnOutput(std::move(output)) {}

void CHeadSplitter::Input(Bytes bytes)
{
    if (!m_bPastHead)
    {
        const Bytes taken = bytes.first(std::min(bytes.size(), QV_STREAM_HEAD_SIZE - m_vGathered.size()));
        m_vGathered.insert(m_vGathered.end(), taken.begin(), taken.end());
        bytes = bytes.subspan(taken.size());

        const bool isHead = CanBeHead();
        if (isHead && m_vGathered.size() < QV_STREAM_HEAD_SIZE)
        {
            return;
        }
        m_bPastHead = true;
        m_fnOutput(isHead ? QV_STREAM_HEAD : QV_STREAM_DATA, m_vGathered);
    }

    if (!bytes.empty())
    {
        m_fnOutput(QV_STREAM_DATA, bytes);
    }
}

bool CHeadSplitter::CanBeHead() const
{
    const std::string_view seen = kHeadMark.substr(0, m_vGathered.size());
    return m_eHead == Head::Always || std::equal(seen.begin(), seen.end(), m_vGathered.begin());
}

} // namespace PlaybackLogical
