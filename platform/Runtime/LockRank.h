#pragma once

#include <cstdint>

// Every lock of the process, in the order in which a thread may take them: one that holds a lock takes only locks
// further down. docs/tour.md gives the same table with what each lock is for. A callback of the host starts the order
// anew (CLockOrderBarrier), and so does a source SDK, whose locks a callback into the plug-in never sees.
//
// Each lock kind is named by the member or static that holds it; several objects of one kind share its rank, and
// none of them is taken under another.
#define QV_LOCK_RANKS(RANK)                                                              \
    /* The environment and the handle table. */                                          \
    RANK(Environment)                                                                    \
    RANK(HandleSlots)                                                                    \
    /* A player: its operations, then what it waits for on a block's way up. */          \
    RANK(SyncGroup)                                                                      \
    RANK(DecoderGroupPause)                                                              \
    RANK(Control)                                                                        \
    RANK(LiveStartStop)                                                                  \
    RANK(LiveStop)                                                                       \
    RANK(LiveObservers)                                                                  \
    RANK(LiveRetired)                                                                    \
    RANK(SourceControls)                                                                 \
    RANK(TakePicture)                                                                    \
    RANK(CloudPictureSessions)                                                           \
    RANK(KlsFetch)                                                                       \
    RANK(CloudOperate)                                                                   \
    RANK(CloudReader)                                                                    \
    RANK(KlsServerState)                                                                 \
    RANK(PauseSpeedCommands)                                                             \
    RANK(SourceThreads)                                                                  \
    RANK(SourceGate)                                                                     \
    RANK(KlsSession)                                                                     \
    RANK(Sdks)                                                                           \
    RANK(LinkQuality)                                                                    \
    RANK(LqmLife)                                                                        \
    RANK(LqmResults)                                                                     \
    RANK(NetCards)                                                                       \
    RANK(SourceMessageCallback)                                                          \
    RANK(SourcePictureCallback)                                                          \
    RANK(SourceDataCallback)                                                             \
    RANK(Watermark)                                                                      \
    RANK(Data)                                                                           \
    RANK(DecoderPlay)                                                                    \
    RANK(HostMessageCallback)                                                            \
    RANK(Clip)                                                                           \
    RANK(Pool)                                                                           \
    RANK(PoolStream)                                                                     \
    RANK(Feed)                                                                           \
    RANK(ReplayData)                                                                     \
    RANK(ReplayReport)                                                                   \
    RANK(ReplayFile)                                                                     \
    RANK(StreamKeys)                                                                     \
    RANK(BackgroundRuns)                                                                 \
    RANK(PlayCtrlList)                                                                   \
    /* The decoder. */                                                                   \
    RANK(DecoderStreamGroup)                                                             \
    RANK(DecoderInput)                                                                   \
    RANK(DecoderSyncGroup)                                                               \
    RANK(FileControl)                                                                    \
    RANK(FileJob)                                                                        \
    RANK(LocalFile)                                                                      \
    RANK(EngineLifecycle)                                                                \
    RANK(Engine)                                                                         \
    RANK(Step)                                                                           \
    RANK(Pipeline)                                                                       \
    RANK(Clock)                                                                          \
    RANK(Audience)                                                                       \
    RANK(StreamParser)                                                                   \
    RANK(StoredPicture)                                                                  \
    RANK(SnapshotThread)                                                                 \
    RANK(SnapshotSeries)                                                                 \
    RANK(FishEyePorts)                                                                   \
    RANK(FishEyeScene)                                                                   \
    RANK(FishEyeOutlines)                                                                \
    RANK(Panorama)                                                                       \
    RANK(Graphs)                                                                         \
    RANK(Enhancer)                                                                       \
    RANK(Fonts)                                                                          \
    RANK(SoundWork)                                                                      \
    RANK(Sounds)                                                                         \
    RANK(LevelListener)                                                                  \
    RANK(Screen)                                                                         \
    RANK(DisplayShared)                                                                  \
    RANK(DisplayWatches)                                                                 \
    RANK(States)                                                                         \
    RANK(Wakeup)                                                                         \
    RANK(PicturePool)                                                                    \
    RANK(PictureSlabs)                                                                   \
    RANK(InjectedRestarts)                                                               \
    /* The layers below. */                                                              \
    RANK(ConverterSessions)                                                              \
    RANK(PushDemuxer)                                                                    \
    RANK(HttpServerStart)                                                                \
    RANK(MessageLoopControl)                                                             \
    RANK(MessageLoopQueues)                                                              \
    RANK(WholeStreamDumps)                                                               \
    RANK(ConfigDump)                                                                     \
    RANK(Config)                                                                         \
    RANK(CodePages)                                                                      \
    RANK(HandleLogs)                                                                     \
    RANK(LogPrefix)                                                                      \
    /* The source SDKs, each in a library of its own. */                                 \
    RANK(LinkMonitorSessions)                                                            \
    RANK(SdkHandles)                                                                     \
    RANK(SdkSessions)                                                                    \
    RANK(SdkStream)                                                                      \
    RANK(SdkConnections)                                                                 \
    RANK(SdkRecordingIndexes)                                                            \
    RANK(SdkQueue)                                                                       \
    RANK(KlsThumbnails)                                                                  \
    RANK(KcvRead)                                                                        \
    RANK(VantorFlow)                                                                     \
    RANK(UrlStream)                                                                      \
    RANK(KwomoToken)                                                                     \
    RANK(SdkTestRig)                                                                     \
    RANK(SdkCallbackTarget)                                                              \
    /* Those that are held for nothing but their own members, under any of the above. */ \
    RANK(BenchTimes)                                                                     \
    RANK(CallbackGuards)                                                                 \
    RANK(WaitGraph)                                                                      \
    RANK(SyncQueue)                                                                      \
    RANK(Guarded)                                                                        \
    RANK(Thread)                                                                         \
    RANK(Event)                                                                          \
    RANK(FlagState)

enum class ELockRank : std::uint8_t
{
#define QV_LOCK_RANK_ENUMERATOR(name) name,
    QV_LOCK_RANKS(QV_LOCK_RANK_ENUMERATOR)
#undef QV_LOCK_RANK_ENUMERATOR
};

/// The rank's name as the table gives it.
const char* LockRankName(ELockRank rank);
