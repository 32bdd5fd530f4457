/*
 * Feeds stream blocks to the analysis library, hands out the packets it cuts and turns its error
 * numbers into result codes. Bytes that make no packet yet stay in the analyser, from which
 * GetRemainData can copy them.
 */
#include "InstantReplay/PacketReader.h"

#include "Container/PackReader.h"
#include "quorvid/codes.h"

#include <memory>

namespace InstantReplay
{
namespace
{

int AnalyzeErrorToPlayError(uint32_t error)
{
    // The known numbers are kept as an offset: 12 becomes QV_ERR_ANALYSIS_BASE + 12. All others, 0
    // included, become QV_ERR_ANALYSIS_OTHER.
    const bool known = (1 <= error && error <= 5) || (11 <= error && error <= 13);
    return known ? QV_ERR_ANALYSIS_BASE + static_cast<int>(error) : QV_ERR_ANALYSIS_OTHER;
}

} // namespace

bool CPacketReader::Open(const uint8_t* mediaHead)
{
    m_pAnalyzeHandle.reset(ZVXANA_CreateStreamEx(kAnalysisSize, mediaHead));
    return IsOpen();
}

int CPacketReader::InputData(ByteView block)
{
    const bool taken = ZVXANA_InputData(m_pAnalyzeHandle.get(), block.data(), static_cast<uint32_t>(block.size())) != 0;
    return taken ? QV_OK : LastError();
}

std::optional<Packet> CPacketReader::Next()
{
    ZVXANA_PACKET analysed;
    // Anything but ZVXANA_OK ends the packets, with no difference made between a lack of data and
    // an error.
    if (ZVXANA_GetOnePacketEx(m_pAnalyzeHandle.get(), &analysed) != ZVXANA_OK)
    {
        return std::nullopt;
    }
    const bool isKey = analysed.nPacketType == ZVXANA_PACKET_KEY;
    return Packet{.bytes = {analysed.pPacketBuffer, analysed.dwPacketSize},
                  .timeMs = analysed.tUtcTime,
                  .timeStamp = analysed.dwTimeStamp,
                  .isKey = isKey,
                  .isVideo = isKey || analysed.nPacketType == ZVXANA_PACKET_PREDICTED,
                  .isDeep = (analysed.dwFlag & ZVXANA_FLAG_DEEP_FRAME) != 0};
}

int CPacketReader::GetRemainData(const ByteSink& sink) const
{
    // Room for the longest frame, of which only what is used gets touched.
    uint32_t length = Container::kMaxPackSize;
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(length);
    // `length` goes in as the buffer's room and comes back as the bytes used.
    if (ZVXANA_GetRemainData(m_pAnalyzeHandle.get(), buffer.get(), &length) != ZVXANA_OK)
    {
        return LastError();
    }
    return length == 0 ? QV_OK : sink({buffer.get(), length});
}

int CPacketReader::LastError() const
{
    // Without a handle there is no analyser to ask for its error.
    return IsOpen() ? AnalyzeErrorToPlayError(ZVXANA_GetLastErrorH(m_pAnalyzeHandle.get())) : QV_ERR_ANALYSIS_NO_HANDLE;
}

} // namespace InstantReplay
