#pragma once

#include <cstdint>

// Every lock of the process, in the order in which a thread may take them: one that holds a lock takes only locks
// further down. docs/tour.md gives the same table with what each lock is for, and a test holds the two to one order. A
// callback of the host starts the order anew (CLockOrderBarrier), and so does a source SDK, whose locks a callback into
// the plug-in never sees.
//
// Each rank is one kind of lock, and docs/tour.md says where it is. The objects of one kind share its rank, so none of
// them is taken under another.
#define QV_LOCK_RANKS(RANK)                                                                         \
    /* The environment and the handle table. */                                                     \
    RANK(Environment)                                                                               \
    RANK(HandleSlots)                                                                               \
    /* A player's operations. */                                                                    \
    RANK(SyncGroup)                                                                                 \
    RANK(Control)                                                                                   \
    /* A live stream's start, stop and observers. */                                                \
    RANK(LiveStartStop)                                                                             \
    RANK(LiveStop)                                                                                  \
    RANK(LiveObservers)                                                                             \
    RANK(LiveRetired)                                                                               \
    /* A recorded source's operations, and what they share. */                                      \
    RANK(TakePicture)                                                                               \
    RANK(SourceThreads)                                                                             \
    RANK(Sdks)                                                                                      \
    RANK(LinkQuality)                                                                               \
    RANK(NetCards)                                                                                  \
    /* A source's callbacks on their way up, and what they take there. */                           \
    RANK(SourcePictureCallback)                                                                     \
    RANK(SourceDataCallback)                                                                        \
    RANK(SourceMessageCallback)                                                                     \
    RANK(SourceControls)                                                                            \
    RANK(CloudPictureSessions)                                                                      \
    RANK(KlsFetch)                                                                                  \
    RANK(CloudOperate)                                                                              \
    RANK(CloudReader)                                                                               \
    RANK(KlsServerState)                                                                            \
    RANK(PauseSpeedCommands)                                                                        \
    RANK(SourceGate)                                                                                \
    RANK(KlsSession)                                                                                \
    RANK(LqmLife)                                                                                   \
    RANK(LqmResults)                                                                                \
    /* A block on its way in: the watermark, the intake, the pool, the feed, the instant replay. */ \
    RANK(Watermark)                                                                                 \
    RANK(Data)                                                                                      \
    RANK(DecoderGroupPause)                                                                         \
    RANK(HostMessageCallback)                                                                       \
    RANK(Clip)                                                                                      \
    RANK(Pool)                                                                                      \
    RANK(PoolStream)                                                                                \
    RANK(Feed)                                                                                      \
    RANK(DecoderPlay)                                                                               \
    RANK(ReplayData)                                                                                \
    RANK(ReplayReport)                                                                              \
    RANK(ReplayFile)                                                                                \
    RANK(StreamKeys)                                                                                \
    RANK(PlayCtrlList)                                                                              \
    /* The decoder. */                                                                              \
    RANK(DecoderStreamGroup)                                                                        \
    RANK(DecoderInput)                                                                              \
    RANK(DecoderSyncGroup)                                                                          \
    RANK(FileControl)                                                                               \
    RANK(FileJob)                                                                                   \
    RANK(LocalFile)                                                                                 \
    RANK(EngineLifecycle)                                                                           \
    RANK(Engine)                                                                                    \
    RANK(Step)                                                                                      \
    RANK(Audience)                                                                                  \
    RANK(StreamParser)                                                                              \
    RANK(Pipeline)                                                                                  \
    RANK(Clock)                                                                                     \
    RANK(StoredPicture)                                                                             \
    RANK(SnapshotThread)                                                                            \
    RANK(SnapshotSeries)                                                                            \
    RANK(FishEyePorts)                                                                              \
    RANK(SoundWork)                                                                                 \
    RANK(Sounds)                                                                                    \
    RANK(LevelListener)                                                                             \
    RANK(Screen)                                                                                    \
    RANK(FishEyeOutlines)                                                                           \
    RANK(FishEyeScene)                                                                              \
    RANK(Panorama)                                                                                  \
    RANK(Graphs)                                                                                    \
    RANK(Enhancer)                                                                                  \
    RANK(Fonts)                                                                                     \
    RANK(DisplayShared)                                                                             \
    RANK(DisplayWatches)                                                                            \
    RANK(States)                                                                                    \
    RANK(Wakeup)                                                                                    \
    RANK(PicturePool)                                                                               \
    RANK(PictureSlabs)                                                                              \
    RANK(InjectedRestarts)                                                                          \
    /* The layers below, and the records kept for the log. */                                       \
    RANK(ConverterSessions)                                                                         \
    RANK(PushDemuxer)                                                                               \
    RANK(HttpServerStart)                                                                           \
    RANK(MessageLoopControl)                                                                        \
    RANK(MessageLoopQueues)                                                                         \
    RANK(WholeStreamDumps)                                                                          \
    RANK(ConfigDump)                                                                                \
    RANK(Config)                                                                                    \
    RANK(CodePages)                                                                                 \
    RANK(HandleLogs)                                                                                \
    /* The source SDKs, each in a library of its own. */                                            \
    RANK(LinkMonitorSessions)                                                                       \
    RANK(SdkHandles)                                                                                \
    RANK(SdkSessions)                                                                               \
    RANK(SdkConnections)                                                                            \
    RANK(SdkRecordingIndexes)                                                                       \
    RANK(KlsThumbnails)                                                                             \
    RANK(KcvRead)                                                                                   \
    RANK(VantorFlow)                                                                                \
    RANK(UrlStream)                                                                                 \
    RANK(SdkStream)                                                                                 \
    RANK(SdkQueue)                                                                                  \
    RANK(KwomoToken)                                                                                \
    RANK(SdkTestRig)                                                                                \
    RANK(SdkCallbackTarget)                                                                         \
    /* Those held for little more than their own members, under any of the above. */                \
    RANK(BenchTimes)                                                                                \
    RANK(CallbackGuards)                                                                            \
    RANK(WaitGraph)                                                                                 \
    RANK(SyncQueue)                                                                                 \
    RANK(BackgroundRuns)                                                                            \
    RANK(HostCallbackCalls)                                                                         \
    RANK(Guarded)                                                                                   \
    RANK(LogPrefix)                                                                                 \
    RANK(Thread)                                                                                    \
    RANK(Event)                                                                                     \
    RANK(FlagState)

enum class ELockRank : std::uint8_t
{
#define QV_LOCK_RANK_ENUMERATOR(name) name,
    QV_LOCK_RANKS(QV_LOCK_RANK_ENUMERATOR)
#undef QV_LOCK_RANK_ENUMERATOR
};

/// The rank's name as the table gives it.
const char* LockRankName(ELockRank rank);
