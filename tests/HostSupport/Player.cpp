#include "HostSupport/Player.h"

#include <algorithm>
#include <condition_variable>
#include <ostream>
#include <stdexcept>

namespace Test
{
namespace
{

struct Record
{
    std::vector<Status> statuses;
    std::vector<Block> blocks;
    std::vector<SeenFrame> decoded;
    std::vector<SeenFrame> shown;
};

struct Hooks
{
    std::function<void(const Status&)> onStatus;
    std::function<void(const Block&)> onBlock;
    std::function<void(const SeenFrame&)> onDecoded;
};

SeenFrame ReadFrame(const char* planes, int width, int height, int64_t timeMs)
{
    const FrameLabel label = ReadLabel(reinterpret_cast<const uint8_t*>(planes), width, height, width);
    return {label.number, label.mark, timeMs};
}

std::vector<int> NumbersOf(const std::vector<SeenFrame>& frames)
{
    std::vector<int> numbers(frames.size());
    std::ranges::transform(frames, numbers.begin(), &SeenFrame::number);
    return numbers;
}

bool Holds(const std::vector<SeenFrame>& frames, int number)
{
    return std::ranges::find(frames, number, &SeenFrame::number) != frames.end();
}

} // namespace

/// What the callbacks' user pointers lead to. It outlives the player, as callbacks may.
class CPlayer::CRecorder
{
public:
    template <typename Function>
    auto With(Function function)
    {
        const std::scoped_lock lock(m_mtxRecord);
        return function(m_record);
    }

    template <typename Condition>
    bool WaitUntil(Condition condition)
    {
        return Test::WaitUntil([&] { return With(condition); });
    }

    template <typename Hook>
    void SetHook(Hook Hooks::*slot, Hook hook)
    {
        const std::scoped_lock lock(m_mtxRecord);
        m_hooks.*slot = std::move(hook);
    }

    void EndHooks()
    {
        std::unique_lock lock(m_mtxRecord);
        m_hooks = {};
        m_cvHookEnded.wait(lock, [this] { return m_iRunningHooks == 0; });
    }

    void DropBlockBytes() { m_bKeepBytes = false; }

    static void OnStatus(int, int status, int type, int errorCode, const char* text, int length, void* user)
    {
        static_cast<CRecorder*>(user)->Add(&Record::statuses, &Hooks::onStatus,
                                           Status{status, type, errorCode, std::string(text, length)});
    }

    static void OnBlock(int, void* user, int type, unsigned char* data, unsigned size)
    {
        auto& self = *static_cast<CRecorder*>(user);
        const bool keep = self.m_bKeepBytes && data != nullptr && type <= QV_STREAM_OTHER_DATA;
        self.Add(&Record::blocks, &Hooks::onBlock,
                 Block{type, keep ? Bytes(data, data + size) : Bytes(), std::chrono::steady_clock::now()});
    }

    static void OnDecoded(const char* planes, int, FRAME_INFO* info, void* user)
    {
        const SeenFrame frame = ReadFrame(planes, info->iWidth, info->iHeight, info->llTime);
        static_cast<CRecorder*>(user)->Add(&Record::decoded, &Hooks::onDecoded, frame);
    }

    static void OnShown(DISPLAY_INFO_YUV* info)
    {
        const SeenFrame frame = ReadFrame(info->pData, info->iWidth, info->iHeight, info->llTime);
        static_cast<CRecorder*>(info->pUser)->With([&](Record& record) { record.shown.push_back(frame); });
    }

private:
    template <typename Event>
    void Add(std::vector<Event> Record::*list, std::function<void(const Event&)> Hooks::*slot, const Event& event)
    {
        std::unique_lock lock(m_mtxRecord);
        (m_record.*list).push_back(event);
        if (const auto hook = m_hooks.*slot)
        {
            const CRunningHook running(*this, lock);
            hook(event);
        }
    }

    /// Counts a hook while it runs, also one that ends its thread.
    class CRunningHook
    {
    public:
        CRunningHook(CRecorder& recorder, std::unique_lock<std::mutex>& lock) : m_recorder(recorder), m_lock(lock)
        {
            ++m_recorder.m_iRunningHooks;
            m_lock.unlock();
        }
        ~CRunningHook()
        {
            m_lock.lock();
            --m_recorder.m_iRunningHooks;
            m_recorder.m_cvHookEnded.notify_all();
        }
        CRunningHook(const CRunningHook&) = delete;
        CRunningHook& operator=(const CRunningHook&) = delete;

    private:
        CRecorder& m_recorder;
        std::unique_lock<std::mutex>& m_lock;
    };

    std::atomic<bool> m_bKeepBytes = true;
    std::mutex m_mtxRecord; ///< Guards all below.
    std::condition_variable m_cvHookEnded;
    Record m_record;
    Hooks m_hooks;
    int m_iRunningHooks = 0;
};

std::ostream& operator<<(std::ostream& out, const Status& status)
{
    return out << "status " << status.status << " of type " << status.type << ", code 0x" << std::hex
               << status.errorCode << std::dec << ": " << status.text;
}

CPlayer::CPlayer(CHost& host, QVPlayType playType, int windowWidth, int windowHeight)
    : m_host(host), m_window(windowWidth, windowHeight), m_iHandle(QV_CreateInstance(playType)),
      m_pRecorder(std::make_shared<CRecorder>())
{
    if (m_iHandle < 0)
    {
        throw std::runtime_error("QV_CreateInstance failed");
    }
    host.KeepUntilRelease(m_pRecorder);
    QV_SetMsgInfoCallBack(m_iHandle, CRecorder::OnStatus, m_pRecorder.get());
    QV_SetStreamDataCallBack(m_iHandle, CRecorder::OnBlock, m_pRecorder.get());
    WatchPictures();
}

CPlayer::~CPlayer()
{
    m_pRecorder->EndHooks();
    Destroy();
}

int CPlayer::StartLive(int camera, int streamMode)
{
    return StartLive(m_host.LiveRequest(camera, streamMode));
}

int CPlayer::StartLive(QVRealStreamParam request)
{
    request.hHandle = m_window.Id();
    return QV_StartRealPlay(m_iHandle, &request);
}

int CPlayer::Configure(const std::string& json)
{
    return QV_SetGeneralConfig(m_iHandle, json.c_str(), static_cast<int>(json.size()));
}

// Only once, since the handle may soon be another player's.
int CPlayer::Destroy()
{
    return m_bDestroyed.exchange(true) ? QV_ERR_INVALID_HANDLE : QV_DestroyInstance(m_iHandle);
}

std::vector<Status> CPlayer::Statuses() const
{
    return m_pRecorder->With([](const Record& record) { return record.statuses; });
}

std::vector<Status> CPlayer::Statuses(int status) const
{
    std::vector<Status> statuses = Statuses();
    std::erase_if(statuses, [status](const Status& one) { return one.status != status; });
    return statuses;
}

std::optional<Status> CPlayer::WaitFor(int status, size_t times) const
{
    if (!WaitUntil([&] { return Count(status) >= times; }))
    {
        return std::nullopt;
    }
    return Statuses(status).at(times - 1);
}

std::vector<Block> CPlayer::Blocks() const
{
    return m_pRecorder->With([](const Record& record) { return record.blocks; });
}

size_t CPlayer::BlockCount() const
{
    return m_pRecorder->With([](const Record& record) { return record.blocks.size(); });
}

Bytes CPlayer::Stream() const
{
    Bytes stream;
    for (const Block& block : Blocks())
    {
        if (block.type != QV_STREAM_HEAD || stream.empty())
        {
            stream.insert(stream.end(), block.bytes.begin(), block.bytes.end());
        }
    }
    return stream;
}

bool CPlayer::WaitForBlocks(size_t count) const
{
    return WaitUntil([&] { return BlockCount() >= count; });
}

void CPlayer::DropBlockBytes()
{
    m_pRecorder->DropBlockBytes();
}

std::vector<SeenFrame> CPlayer::DecodedFrames() const
{
    return m_pRecorder->With([](const Record& record) { return record.decoded; });
}

std::vector<int> CPlayer::Decoded() const
{
    return NumbersOf(DecodedFrames());
}

std::vector<SeenFrame> CPlayer::ShownFrames() const
{
    return m_pRecorder->With([](const Record& record) { return record.shown; });
}

std::vector<int> CPlayer::Shown() const
{
    return NumbersOf(ShownFrames());
}

bool CPlayer::WaitForDecodedCount(size_t count) const
{
    return m_pRecorder->WaitUntil([count](const Record& record) { return record.decoded.size() >= count; });
}

bool CPlayer::WaitForDecoded(int number) const
{
    return m_pRecorder->WaitUntil([number](const Record& record) { return Holds(record.decoded, number); });
}

bool CPlayer::WaitForShown(int number) const
{
    return m_pRecorder->WaitUntil([number](const Record& record) { return Holds(record.shown, number); });
}

bool CPlayer::WaitForMorePictures(size_t count) const
{
    const size_t wanted = ShownFrames().size() + count;
    return m_pRecorder->WaitUntil([wanted](const Record& record) { return record.shown.size() >= wanted; });
}

void CPlayer::WatchPictures()
{
    QV_SetDecDataCallBack(m_iHandle, CRecorder::OnDecoded, m_pRecorder.get());
    QV_SetDisplayCallBackYUV(m_iHandle, CRecorder::OnShown, 1, m_pRecorder.get());
}

void CPlayer::Forget()
{
    m_pRecorder->With([](Record& record) { record = {}; });
}

void CPlayer::OnStatus(std::function<void(const Status&)> hook)
{
    m_pRecorder->SetHook(&Hooks::onStatus, std::move(hook));
}

void CPlayer::OnDecoded(std::function<void(const SeenFrame&)> hook)
{
    m_pRecorder->SetHook(&Hooks::onDecoded, std::move(hook));
}

void CPlayer::OnBlock(std::function<void(const Block&)> hook)
{
    m_pRecorder->SetHook(&Hooks::onBlock, std::move(hook));
}

} // namespace Test
