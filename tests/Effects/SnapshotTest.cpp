/*
 * Saves pictures of the playing stream, singly, as a part or in series, and checks the files
 * themselves: their number, size, codec and the frame number readable in them. Requests go through
 * either form of Take, one with a structure and one with JSON, and both leave the answered path in
 * m_strPath. Each test has its own temporary folder, so counting its files tells what a request
 * saved.
 */
#include "Effects/EffectsFixture.h"
#include "Support/Ffmpeg.h"

#include <sys/resource.h>

#include <csignal>

namespace Test
{
namespace
{

class Snapshots : public CEffectsFixture
{
protected:
    // The folder does not exist yet, so saving has to create it.
    QVSnapshotParam Request(int mode = QV_SNAP_ONE, int times = 0, int interval = 0) const
    {
        QVSnapshotParam request = {.enumSnapMode = mode, .iSnapTimes = times, .iSnap = interval};
        SetText(request.szSystemCfgPath, m_folder.PathOf("new/folder"));
        SetText(request.szAreaName, "Hall");
        SetText(request.szCameraName, "Tür");
        return request;
    }

    // The path goes into a buffer of room zero bytes; assigning c_str() afterwards cuts the string
    // at the first zero, so it can be compared and opened.
    int Take(const QVSnapshotParam& request, int room = 400)
    {
        m_strPath.assign(room, '\0');
        const int result = QV_Snapshot(Handle(), &request, m_strPath.data(), room);
        m_strPath = m_strPath.c_str();
        return result;
    }

    // Appends members to the JSON as they are, which lets a test pass malformed text.
    int Take(const std::string& members)
    {
        m_strPath.assign(400, '\0');
        const std::string json = R"({"systemCfgPath":")" + m_folder.Path() + "\"," + members + "}";
        const int result = QV_Snapshot_V20(Handle(), json.c_str(), m_strPath.data(), 400);
        m_strPath = m_strPath.c_str();
        return result;
    }

    std::vector<std::string> Files() const { return FilesIn(m_folder.Path()); }

    CTempFolder m_folder;
    std::string m_strPath;
};

TEST_F(Snapshots, AreTheShownFrameAtItsOwnSizeAndNeverOverwrite)
{
    Hold();
    const int shown = m_player.Window().ShownNumber();
    // Zooms the window in, yet the saved picture must have its full width of 160.
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0, 0, 0.5F, 0.5F), QV_OK);
    for (const auto& [type, codec] : {std::pair{QV_SNAP_JPEG, "mjpeg"},
                                      {QV_SNAP_BMP, "bmp"},
                                      {QV_SNAP_D3D_JPEG, "mjpeg"},
                                      {QV_SNAP_D3D_BMP, "bmp"}})
    {
        QVSnapshotParam request = Request();
        request.enumSnapsSaveType = type;
        ASSERT_EQ(Take(request), QV_OK);
        EXPECT_TRUE(m_strPath.starts_with(m_folder.PathOf("new/folder/Hall_Tür_20240101T0000"))) << m_strPath;
        EXPECT_TRUE(Probe(m_strPath, "stream=codec_name").starts_with(codec));
        const Picture saved = Picture::Load(m_strPath);
        EXPECT_EQ(saved.width, 160);
        EXPECT_EQ(ReadLabel(saved).number, shown);
        EXPECT_TRUE(saved.AtFraction(0.1, 0.9).IsNear(kRed, 12));
    }
    // The same held frame was saved four times, so each needed a name of its own.
    EXPECT_EQ(Files().size(), 4U);
}

TEST_F(Snapshots, ARectangleIsThatPartAndAnEmptyOneTheWhole)
{
    Hold();
    ASSERT_EQ(Take(R"("snapMode":3,"snapLeftRect":0.5,"snapTopRect":0.8,"snapRightRect":0.75,"snapBottomRect":1)"),
              QV_OK);
    const Picture part = Picture::Load(m_strPath);
    // A quarter of 160 is 40, and a fifth of 120 is 24.
    EXPECT_EQ(part.width, 40);
    EXPECT_EQ(part.height, 24);
    EXPECT_TRUE(part.AtFraction(0.5, 0.5).IsNear(kBlue));
    ASSERT_EQ(Take(R"("snapMode":3)"), QV_OK);
    EXPECT_EQ(Picture::Load(m_strPath).width, 160);
}

TEST_F(Snapshots, ASeriesByTimeGivesItsCountUnlessAStopEndsIt)
{
    Hold();
    ASSERT_EQ(Take(Request(QV_SNAP_SERIES, 4, 20)), QV_OK);
    EXPECT_TRUE(WaitUntil([&] { return Files().size() == 4; }));
    // Waiting on after the fourth file shows that no fifth follows.
    EXPECT_TRUE(HoldsFor([&] { return Files().size() == 4; }));

    ASSERT_EQ(Take(Request(QV_SNAP_SERIES, 100000, 20)), QV_OK);
    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    // Counted after the stop, as the series may have saved several by then. Playing anew must not
    // revive it.
    const size_t count = Files().size();
    Play();
    EXPECT_TRUE(HoldsFor([&] { return Files().size() == count; }));
}

TEST_F(Snapshots, ASeriesOfSuccessiveFramesLeavesNoneOut)
{
    Hold();
    const int first = m_player.Window().ShownNumber();
    ASSERT_EQ(Take(Request(QV_SNAP_SUCCESSIVE, 4)), QV_OK);
    // Five steps for four pictures: the extra ones show that the series ends by itself. Each step
    // waits for its frame, so the numbers saved can be compared with those shown.
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_EQ(QV_Frame(Handle(), 0), QV_OK);
        ASSERT_TRUE(m_player.WaitForShown(first + step));
    }
    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    std::vector<int> numbers;
    for (const std::string& path : Files())
    {
        numbers.push_back(ReadLabel(Picture::Load(path)).number);
    }
    // Relies on Files giving the paths in the order they were taken.
    EXPECT_EQ(numbers, Numbers(first, first + 3));
}

TEST_F(Snapshots, WhatCannotBeSavedGivesACodeAndNoFile)
{
    // Even with malformed text, the missing stream is reported first.
    EXPECT_EQ(Take("broken"), QV_ERR_NOT_PLAYING);
    Hold();
    // Among these are a name that leaves the folder, one with a zero byte inside, a mode given as
    // text, and an interval of 19 where a series above uses 20.
    for (const char* members :
         {"broken", R"("snapPicName":"../x")", R"("snapPicName":"a\u0000b")", R"("snapMode":"0")", R"("snapMode":4)",
          R"("snapMode":1,"snapTimes":3,"snapTimeInterval":19)", R"("snapMode":2)"})
    {
        EXPECT_EQ(Take(members), QV_ERR_PARAMS) << members;
    }
    EXPECT_PRED1(IsDecoderCode, Take(R"("snapSaveType":4)"));
    EXPECT_PRED1(IsDecoderCode, Take(R"("snapMode":3,"snapRightRect":2,"snapBottomRect":1)"));
    // A structure without a rectangle is refused, while JSON without one means the whole picture.
    EXPECT_EQ(Take(Request(QV_SNAP_RECTANGLE)), QV_ERR_PARAMS);

    QVSnapshotParam request = Request();
    SetText(request.szAreaName, "../x");
    EXPECT_EQ(Take(request), QV_ERR_PARAMS);
    request = Request();
    // A folder cannot be created below /dev/null, which is not a directory.
    SetText(request.szSystemCfgPath, "/dev/null/folder");
    EXPECT_PRED1(IsDecoderCode, Take(request));

    // A limit on the size of files stands in for a full disk.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit to 100 bytes and keeps the hard one, so that it can be raised again.
    const rlimit small = {100, limit.rlim_max};
    // By default this signal ends the process; ignored, it lets the write fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = Take(Request());
    // Restored before the checks, because the limit holds for the whole process and would affect
    // other files written by it.
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_PRED1(IsDecoderCode, result);
    EXPECT_TRUE(Files().empty());

    // Comes after the folder was found empty, so it makes no statement about whether a file is
    // left.
    EXPECT_EQ(Take(Request(), 10), QV_ERR_BUFFER_TOO_SMALL);
}

} // namespace
} // namespace Test
