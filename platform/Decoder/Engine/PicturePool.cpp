#include "Decoder/Engine/PicturePool.h"
#include "Runtime/Mutex.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <list>
#include <span>
#include <tuple>
#include <utility>

namespace FRAMIX
{
namespace
{

constexpr size_t kHugePageSize = 2 << 20;
/// Of address space. Only what is touched takes memory.
constexpr size_t kSlabSize = 64 << 20;
/// Smaller pictures would leave most of a huge page empty, and are left to FFmpeg.
constexpr int kMinBufferSize = 512 << 10;

/// What the widest vector instructions ask of each row, also in the planes of half the width.
constexpr int kAlignment = 64;
constexpr int kWidthAlignment = 2 * kAlignment;
/// Codecs read a little beyond a picture's end.
constexpr int kPadding = 2 * kAlignment;

/// Hands out memory, and takes none back before its end.
class CArena
{
public:
    CArena() { m_bMade.store(true, std::memory_order_release); }

    /// Often on another thread than the one that made it. The two meet only in FFmpeg's reference counts, which a
    /// thread sanitizer cannot see, so the arena's own flag tells it that the making came first.
    ~CArena()
    {
        std::ignore = m_bMade.load(std::memory_order_acquire);
        const CScopedLock lock(m_mtxSlabs);
        for (const std::span<uint8_t> slab : m_slabs)
        {
            munmap(slab.data(), slab.size());
        }
    }

    /// Null if there is no more.
    uint8_t* Allocate(size_t size)
    {
        const CScopedLock lock(m_mtxSlabs);
        if (m_free.size() < size && !AddSlab(std::max(size, kSlabSize)))
        {
            return nullptr;
        }
        return std::exchange(m_free, m_free.subspan(size)).data();
    }

private:
    [[nodiscard]] bool AddSlab(size_t size) QV_REQUIRES(m_mtxSlabs)
    {
        size_t mapped = size + kHugePageSize;
        void* begin = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (begin == MAP_FAILED)
        {
            return false;
        }
        m_slabs.emplace_back(static_cast<uint8_t*>(begin), mapped);
        madvise(begin, mapped, MADV_HUGEPAGE); // Where it is refused, small pages do.
        m_free = {static_cast<uint8_t*>(std::align(kHugePageSize, size, begin, mapped)), size};
        return true;
    }

    std::atomic<bool> m_bMade{false}; ///< Read without a lock by the destructor, for the order that is told above.
    CMutex m_mtxSlabs{ELockRank::PictureSlabs}; ///< Guards the others.
    std::list<std::span<uint8_t>> m_slabs QV_GUARDED_BY(m_mtxSlabs);
    std::span<uint8_t> m_free QV_GUARDED_BY(m_mtxSlabs);
};

/// Keeps the buffers that come back, and ends its arena after the last.
AVBufferPool* MakePool(size_t bufferSize)
{
    const auto allocate = [](void* arena, size_t size) -> AVBufferRef* {
        uint8_t* const memory = static_cast<CArena*>(arena)->Allocate(size);
        return memory != nullptr ? av_buffer_create(
                                       memory, size, [](void*, uint8_t*) {}, nullptr, 0)
                                 : nullptr;
    };
    const auto end = [](void* arena) { std::unique_ptr<CArena>(static_cast<CArena*>(arena)).reset(); };

    auto arena = std::make_unique<CArena>();
    AVBufferPool* const pool = av_buffer_pool_init2(bufferSize, arena.get(), allocate, end);
    if (pool != nullptr)
    {
        std::ignore = arena.release();
    }
    return pool;
}

} // namespace

void CPicturePool::Serve(AVCodecContext& codec)
{
    codec.opaque = this;
    codec.get_buffer2 = &GetBuffer;
#if LIBAVCODEC_VERSION_MAJOR < 60 // Later versions take it for granted.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    codec.thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

void CPicturePool::Release()
{
    const CScopedLock lock(m_mtxPool);
    m_pPool.reset();
}

int CPicturePool::GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags)
{
    const auto format = static_cast<AVPixelFormat>(frame->format);
    int width = frame->width;
    int height = frame->height;
    std::array<int, AV_NUM_DATA_POINTERS> rowAlignments{};
    avcodec_align_dimensions2(codec, &width, &height, rowAlignments.data());
    width = FFALIGN(width, kWidthAlignment);

    const int size = av_image_get_buffer_size(format, width, height, kAlignment);
    if (size < kMinBufferSize)
    {
        return avcodec_default_get_buffer2(codec, frame, flags);
    }
    frame->buf[0] = static_cast<CPicturePool*>(codec->opaque)->Take(static_cast<size_t>(size) + kPadding);
    if (frame->buf[0] == nullptr)
    {
        return AVERROR(ENOMEM);
    }
    av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, format, width, height, kAlignment);
    return 0;
}

AVBufferRef* CPicturePool::Take(size_t size)
{
    const CScopedLock lock(m_mtxPool);
    if (std::exchange(m_uBufferSize, size) != size || !m_pPool)
    {
        m_pPool.reset(MakePool(size));
    }
    return m_pPool ? av_buffer_pool_get(m_pPool.get()) : nullptr;
}

} // namespace FRAMIX
