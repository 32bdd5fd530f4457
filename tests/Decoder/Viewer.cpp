/*
 * Drives a play control as a player would and writes down what comes back. Pictures and statuses
 * arrive through callbacks, which run the test's hook first and then add to the record under a
 * mutex; the queries copy from that record under the same mutex, and the waits are built on these
 * queries. Hooks are to be set before the start, as the callbacks read them without the lock.
 */
#include "Decoder/Viewer.h"

#include <gtest/gtest.h>

namespace Test
{

CViewer::CViewer() : param{.window = window.Id(), .kind = FRAMIX::StreamKind::Recorded}
{
    ctrl.SetPlayerManager(this);
    // The viewer's waits fail if a callback is not taken.
    static_cast<void>(ctrl.SetDecDataCallBack(&OnPlayed, this));
    static_cast<void>(ctrl.SetDisplayCallBackYUV(&OnShown, true, this));
}

int CViewer::Start(const Bytes& head)
{
    // The head goes into a copy, so `param` is not left pointing at bytes that may be gone after
    // the call.
    FRAMIX::PlayStreamParam record = param;
    record.head = reinterpret_cast<const char*>(head.data());
    record.headSize = static_cast<uint32_t>(head.size());
    return ctrl.StartPlay(record);
}

void CViewer::StartAtOnce()
{
    ASSERT_EQ(Start(), 0);
    // The pictures shown judge the setting.
    static_cast<void>(ctrl.SetDisplayBuf(FRAMIX::kShowAtOnce));
}

void CViewer::StartPaused()
{
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(ctrl.Pause(true), 0);
}

void CViewer::Feed(const Bytes& bytes, size_t blockSize)
{
    // The last block is what remains: 10 bytes in blocks of 4 go as 4, 4 and 2. Empty input makes
    // no call, and the block size must not be 0.
    for (size_t at = 0; at < bytes.size(); at += blockSize)
    {
        // A stopped decoder refuses data, which is what some tests feed it.
        static_cast<void>(
            ctrl.InputStreamData(&bytes[at], static_cast<uint32_t>(std::min(blockSize, bytes.size() - at))));
    }
}

// Sets the stream id first, since the finished status carries it. The mark itself is a call
// without data that has kEndMark in place of the size.
void CViewer::End(int streamId)
{
    // The statuses judge the end.
    static_cast<void>(ctrl.SetStretchPlay(FRAMIX::kStretchStreamId, streamId));
    static_cast<void>(ctrl.InputStreamData(nullptr, FRAMIX::kEndMark));
}

void CViewer::Seek(int64_t timeMs)
{
    // The throw flag covers both the clearing and the new start time, and is taken back before the
    // new data comes. The time is cut to whole seconds, so 2960 ms starts at second 2.
    ctrl.SetThrowErrStreamFlag(FRAMIX::kThrowInput);
    ctrl.ClearBuf(0);
    EXPECT_NE(ctrl.SetStreamStartTime(FRAMIX::kStartAtSecond, timeMs / 1000, false), 0);
    ctrl.SetThrowErrStreamFlag(FRAMIX::kThrowNothing);
}

void CViewer::Turn(bool backward)
{
    EXPECT_EQ(ctrl.SetStretchPlay(FRAMIX::kStretchSwitchMode, FRAMIX::kSwitchPrecise), 0);
    EXPECT_EQ(ctrl.ReversePlay(backward, window.Id(), 2), 0);
}

int CViewer::Step()
{
    EXPECT_EQ(ctrl.Frame(), 0);
    // If nothing new was drawn, this is still the former picture's number.
    return window.ShownNumber();
}

std::vector<int> CViewer::Shown() const
{
    const std::lock_guard lock(m_mtxRecord);
    return m_vShown;
}

std::vector<int> CViewer::Played() const
{
    const std::lock_guard lock(m_mtxRecord);
    return m_vPlayed;
}

int CViewer::LastShown() const
{
    const std::lock_guard lock(m_mtxRecord);
    return m_vShown.empty() ? kNoFrame : m_vShown.back();
}

std::vector<CViewer::Status> CViewer::Statuses(int status) const
{
    const std::lock_guard lock(m_mtxRecord);
    std::vector<Status> found;
    std::ranges::copy_if(m_vStatuses, std::back_inserter(found), [&](const Status& s) { return s.status == status; });
    return found;
}

std::vector<int> CViewer::StatusOrder() const
{
    const std::lock_guard lock(m_mtxRecord);
    std::vector<int> order;
    std::ranges::transform(m_vStatuses, std::back_inserter(order), &Status::status);
    std::erase(order, QV_STATUS_QUALITY_INFO); // It comes by the wall clock.
    return order;
}

void CViewer::Forget()
{
    const std::lock_guard lock(m_mtxRecord);
    m_vShown.clear();
    m_vPlayed.clear();
    m_vStatuses.clear();
}

bool CViewer::WaitFor(int status, size_t count) const
{
    return WaitUntil([&] { return Count(status) >= count; });
}

bool CViewer::WaitForShown(int number) const
{
    // Compares the latest picture, so a number that others soon follow may be missed.
    return WaitUntil([&] { return LastShown() == number; });
}

bool CViewer::Holds(int number) const
{
    return WaitForShown(number) && HoldsFor([&] { return LastShown() == number; }, std::chrono::milliseconds(150));
}

void CViewer::CallBackErrorInfo(int /*type*/, int status, int errorCode, std::string text, int streamId)
{
    Record({status, errorCode, std::move(text), streamId});
}

void CViewer::CallBackEnd(int /*type*/, int status, std::string text, int streamId, EndMode mode)
{
    Record({status, QV_OK, std::move(text), streamId, mode});
}

void CViewer::Record(Status status)
{
    // The hook runs outside the lock, so it may block or ask this viewer for its record. The
    // status is stored after it returns.
    if (onStatus)
    {
        onStatus(status.status);
    }
    const std::lock_guard lock(m_mtxRecord);
    m_vStatuses.push_back(std::move(status));
}

void CViewer::OnPlayed(const char* data, int size, FRAME_INFO* info, void* user)
{
    auto& self = *static_cast<CViewer*>(user);
    if (self.onPlayed)
    {
        self.onPlayed(*info, size);
    }
    const FrameLabel label =
        ReadLabel(reinterpret_cast<const uint8_t*>(data), info->iWidth, info->iHeight, info->iWidth);
    const std::lock_guard lock(self.m_mtxRecord);
    self.m_vPlayed.push_back(label.number);
}

void CViewer::OnShown(DISPLAY_INFO_YUV* info)
{
    auto& self = *static_cast<CViewer*>(info->pUser);
    // Read before the hook runs, as that may stop or restart the stream and so change what the
    // window shows.
    const int number = self.window.ShownNumber();
    if (self.onShown)
    {
        self.onShown(*info);
    }
    const std::lock_guard lock(self.m_mtxRecord);
    self.m_vShown.push_back(number);
}

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace Test
