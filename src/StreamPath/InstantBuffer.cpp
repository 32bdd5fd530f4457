// The buffer that keeps the newest part of the stream, and the host's settings for it and for the pool.

#include "InstantReplay/InstantManager.h"
#include "PlayerCore/PlayerManager.h"
#include "quorvid/instant_replay.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

/// What the analyser and the converter are told of a stream. The first bytes of an ordinary container describe it too.
CStreamHead ToMediaHead(const CStreamHead& head)
{
    if (head.IsOfDahua())
    {
        return {};
    }
    return head.GetKind() == CStreamHead::Kind::Gateway ? head.ToZqrb() : head;
}

InstantReplay::Bytes BytesOf(const CStreamHead& head)
{
    return {head.Bytes().begin(), head.Bytes().end()};
}

} // namespace

InstantReplay::BufferSettings CPlayerManager::InstantSettings()
{
    return {
        .isLive = IsLive(),
        .dwPoolSize = static_cast<uint32_t>(instant_buffer_size),
        .iFixtime = instant_fix_time,
        .onTime = [this](int64_t timeMs, int gopSeconds, bool deep) { MemFirstIFrameTime(timeMs, gopSeconds, deep); },
        .folder = m_strBufferStreamPath.Load()};
}

// Without the buffer the stream still plays, and clips begin with its next block.
void CPlayerManager::InitInstantBuffer()
{
    if (is_enable_instant && !playfile_manager->Init(InstantSettings()))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_INSTANT_INIT, "[ihandle=%d] playfile_manager Init Fails.", Handle());
    }
}

void CPlayerManager::ResizeInstantBuffer(int bytes, int seconds)
{
    const bool sameBytes = instant_buffer_size.exchange(bytes) == bytes;
    const bool sameSeconds = instant_fix_time.exchange(seconds) == seconds;
    if (sameBytes && sameSeconds)
    {
        return;
    }
    if (playfile_manager->IsInit())
    {
        if (!playfile_manager->Reset(InstantSettings()))
        {
            LOG_WARN(m_stLogInfo, QV_ERR_INSTANT_INIT,
                     "[ihandle=%d, instant_buffer_size:%d, instant_fix_time:%d] playfile_manager Reset Fails.",
                     Handle(), bytes, seconds);
        }
    }
    else if (stream_play_status)
    {
        // A player that has no stream yet leaves it to the start to make the buffer, in the folder that the host has
        // given by then; the buffer keeps the folder in which it was made.
        InitInstantBuffer();
    }
}

void CPlayerManager::KeepInstantHead(const CStreamHead& head)
{
    playfile_manager->InputHead({.received = BytesOf(head), .media = BytesOf(ToMediaHead(head))});
}

void CPlayerManager::ClearInstantBuffer()
{
    EndFrameBackReplay();
    playfile_manager->ClearBuffer();
}

int CPlayerManager::SetInstantEnable(int instantType, bool enable)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,instant_type=%d,is_Enable=%d] SetInstantEnable is called!", Handle(),
             instantType, enable);
    if (instantType == (IsLive() ? QV_PLAY_BACK : QV_PLAY_LIVE))
    {
        return QV_ERR_PARAMS;
    }
    is_enable_instant = enable;
    return QV_OK;
}

void CPlayerManager::SetInstantBufferSize(int kilobytes)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iSize=%d] SetInstantBufferSize is called.", Handle(), kilobytes);
    if (!IsLive())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[ihandle=%d] SetInstantBufferSize filed.", Handle());
        return;
    }
    ResizeInstantBuffer(std::clamp(kilobytes, QV_INSTANT_MIN_KILOBYTES, QV_INSTANT_MAX_KILOBYTES) * 1024, 0);
}

int CPlayerManager::SetStreamLimitSpeed(int mode)
{
    constexpr int kLastFluidMode = 2;

    LOG_INFO(m_stLogInfo, "[ihandle=%d, iMode=%d, m_iFluidMode:%d] SetStreamLimitSpeed is Called.", Handle(), mode,
             m_iFluidMode.load());
    if (mode < kNoFluidControl || mode > kLastFluidMode)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "[ihandle=%d, iMode=%d] SetStreamLimitSpeed is failed.", Handle(), mode);
        return QV_ERR_PARAMS;
    }
    m_iFluidMode = mode;
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iFluidMode:%d] SetStreamLimitSpeed is end.", Handle(), mode);
    return QV_OK;
}

void CPlayerManager::SetStreamBufferSize(int size)
{
    constexpr int kLargestSize = 0x1400000;

    LOG_DEBUG(m_stLogInfo, "[ihandle=%d,size=%d] SetStreamBufferSize is called!", Handle(), size);
    m_iStreamBufferSize = 0 < size && size <= kLargestSize ? size : kDefaultStreamBufferSize;
}

void CPlayerManager::SetStreamBufferPath(const std::string& folder)
{
    m_strBufferStreamPath.Store(folder);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_strBufferStreamPath=%s]CPlayerManager::SetStreamBufferPath called.", Handle(),
             folder.c_str());
}

} // namespace QuorvidPluginManager
