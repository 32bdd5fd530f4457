#pragma once

#include "HostSupport/Player.h"

#include <gtest/gtest.h>

namespace Test
{

/// A live player and two cameras that run for a minute before they loop. Each is marked with its number.
class CLiveFixture : public testing::Test
{
protected:
    static constexpr int kH264Camera = 1;
    static constexpr int kH265Camera = 2;

    explicit CLiveFixture(const IniSettings& settings = {}) : m_host(settings), m_player(m_host)
    {
        m_host.AddCamera(kH264Camera, {.gop = 10, .frames = 1500, .mark = kH264Camera});
        m_host.AddCamera(kH265Camera, {.codec = Codec::H265,
                                       .gop = 10,
                                       .frames = 600,
                                       .rate = 10,
                                       .width = 192,
                                       .height = 144,
                                       .mark = kH265Camera});
    }

    void Play(int camera)
    {
        ASSERT_EQ(m_player.StartLive(camera), QV_OK);
        ASSERT_TRUE(m_player.Window().WaitForMark(camera));
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE));
    }

    int StartIn(QVWindow window, int camera)
    {
        QVRealStreamParam request = m_host.LiveRequest(camera);
        request.hHandle = window;
        return QV_StartRealPlay(Handle(), &request);
    }

    int Handle() const { return m_player.Handle(); }

    bool SessionsClose()
    {
        return WaitUntil([this] { return m_host.Device()->OpenSessions() == 0; });
    }

    /// A "ZJOV" head, as the device sends it in mid-stream.
    void SendGatewayHead(std::string_view decodeId)
    {
        Bytes head{'Z', 'J', 'O', 'V', 0, 0, 0, 0, 0, 2, 0, 0x1B};
        head.resize(QV_STREAM_HEAD_SIZE);
        std::ranges::copy(decodeId, head.begin() + 24);
        m_host.Device()->SendBlock(QV_STREAM_HEAD, head);
    }

    std::atomic<bool> m_bInCallback = false; ///< For hooks, which can outlive a test's locals.
    CHost m_host;
    CPlayer m_player;
};

} // namespace Test
