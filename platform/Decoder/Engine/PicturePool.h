#pragma once

#include "Container/Media/FFmpeg.h"
#include "Runtime/Mutex.h"

namespace FRAMIX
{

/// Gives a codec the memory for its pictures. Large ones lie side by side in huge pages: touching a 1080p picture for
/// the first time in small pages can cost more than decoding it, and every start and backward pass would pay for that.
///
/// Thread-safe. A picture may outlive the pool.
class CPicturePool
{
public:
    /// Before the codec is opened. The pool must outlive it.
    void Serve(AVCodecContext& codec);
    /// The memory goes as soon as no picture is left in it.
    void Release();

private:
    struct PoolDeleter
    {
        void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
    };

    [[nodiscard]] static int GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
    AVBufferRef* Take(size_t size);

    CMutex m_mtxPool{ELockRank::PicturePool}; ///< Guards the others.
    std::unique_ptr<AVBufferPool, PoolDeleter> m_pPool QV_GUARDED_BY(m_mtxPool);
    size_t m_uBufferSize QV_GUARDED_BY(m_mtxPool) = 0;
};

} // namespace FRAMIX
