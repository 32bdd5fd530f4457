#pragma once

#include "Decoder/Codes.h"
#include "Decoder/Types.h"
#include "Runtime/Mutex.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace FRAMIX
{

class CEngine;
class CPlayback;
class CScreen;
struct Area;
struct Effects;
struct SnapshotParam;
struct ShownPicture;

/// What a stream and a file player have in common: an engine that plays frames, and a screen that shows its pictures.
///
/// Every call may come from any thread, also while stopped. One that answers bool answers false for a refusal, which
/// changes nothing and leaves its code for `GetLastError`.
class CPlayBase
{
public:
    CPlayBase(const CPlayBase&) = delete;
    CPlayBase& operator=(const CPlayBase&) = delete;

    /// The code of the calling thread's last refusal.
    [[nodiscard]] int GetLastError() const;

    // Play

    bool IsPause() const;
    bool IsFrame() const;
    int GetPlaySpeed() const;
    /// Skips the B-frames while `count` is above 0.
    [[nodiscard]] bool ThrowBFrame(unsigned count);

    // The shown picture

    [[nodiscard]] bool GetPictureSize(unsigned& width, unsigned& height) const;
    [[nodiscard]] bool GetFrameRate(unsigned& frameRate) const;

    // Windows and regions. A change shows before the call returns, also while paused, and outlives a stop.

    /// Sets region 0, which stays in the main window whatever `window` says.
    [[nodiscard]] bool SetDisplayRegion(float left, float top, float right, float bottom, WindowId window = kNoWindow);
    /// Shows a region in `window`, or ends that when `enable` is 0. Region 0 stays in the main window, and goes back to
    /// the whole picture.
    [[nodiscard]] bool SetDisplayRegionEx(int region, float left, float top, float right, float bottom, WindowId window,
                                          int enable);
    /// Answers 0 or the code.
    [[nodiscard]] int SetColorParam(const COLOR_PARAM& color);
    /// Shows the whole picture in `window`, with region 0 outlined if asked.
    [[nodiscard]] bool EnterDigitalZoom(WindowId window, bool outline);
    [[nodiscard]] bool LeaveDigtalZoom();
    /// Switches the zoom's outline (`zoomOutline`) or else the overlay graphs: off with `cancel`. Both begin switched
    /// on.
    [[nodiscard]] bool RegisterDrawFun(bool cancel, int region, bool zoomOutline, WindowId window);
    /// Draws the shown picture again.
    [[nodiscard]] bool RefreshPlay();
    /// Draws it again at the size that the windows really have.
    [[nodiscard]] bool WndResolutionChange(int width, int height);

    // Sound. A stop closes it, and keeps the volume.

    /// Unless it is shared, the other streams and files are silent until it is closed. A missing device is no refusal.
    [[nodiscard]] bool OpenSound(bool share);
    void CloseSound(bool share);
    [[nodiscard]] bool SetVolume(uint16_t volume);
    uint16_t GetVolume() const;

    // Graphs, as docs/overlay-graphs.md describes them, and enhancement. These too show at once, and outlive a stop.

    /// Replaces all graphs of a region.
    [[nodiscard]] bool SetRegion(unsigned region, const std::string& xml);
    [[nodiscard]] bool DrawGraph(unsigned region, int& id, const std::string& xml);
    /// Replaces a graph, or without `keep` removes it.
    [[nodiscard]] bool ModGraph(unsigned region, int id, const std::string& xml, bool keep);
    /// -1 for a refusal.
    int GetGraphNum(unsigned region) const;
    /// Takes one `QV_ENHANCE_` bit.
    [[nodiscard]] bool SetVideoEnhance(int module, bool enable);
    [[nodiscard]] bool SetEnhanceParamConfig(const VIE_MODULE_PARAM& param);
    /// Enhances only these pixels of the shown picture, and the same part of those that follow.
    [[nodiscard]] bool SetEnhanceRegion(const QVRect& rect);

    // Snapshots of the shown picture, at its own size, with its enhancement and its watermark

    /// The first file exists when the call returns. A series goes on until it is complete or play stops.
    [[nodiscard]] bool Snapshot(const SnapshotParam& param);
    /// Saves one picture of a `QVSnapSaveType`, at `stem` with the type's extension.
    [[nodiscard]] bool SnapshotByCBFunc(const std::string& stem, int saveType);
    /// The file of the calling thread's last snapshot, or the first of its series. Empty after a refusal.
    std::string GetLastSnapshotPath() const;

    // Only stored, since the stream format carries no private data of a camera.

    [[nodiscard]] bool RenderPrivateData(int type, bool show);
    [[nodiscard]] bool RenderPrivateDataEx(int type, int subType, bool show);

    /// Calls a function by name. `request` is {"FunctionInfo":{"FuncName":name,"Param":[{"paramvalue":value}...]}}, and
    /// `answer` becomes {"resultInfo":{"result_code":code,"result_value":[{"paramvalue":text}...]}}.
    /// Answers 0 or the code.
    [[nodiscard]] int Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize);

protected:
    CPlayBase();
    ~CPlayBase();

    /// Leaves `code` for `GetLastError` unless it is 0, and answers whether it is.
    static bool Check(int code);
    /// Leaves `code` for `GetLastError`, and answers false.
    static bool Refuse(ErrorCode code);

    /// 0, or the code of the refusal that has just been made.
    [[nodiscard]] static int ToCode(bool done);
    static int64_t ToSeconds(int64_t timeMs);

    /// Refuses while stopped.
    [[nodiscard]] bool WithPlayback(const std::function<void(CPlayback&)>& act) const;
    /// The same for a call that answers nothing: a refusal is only left for `GetLastError`.
    void WithPlaybackIfAny(const std::function<void(CPlayback&)>& act) const;
    /// Refuses before the first picture.
    std::optional<ShownPicture> Shown() const;

    /// Refuses a `StretchSetting` that is not one of those that are only stored.
    [[nodiscard]] bool StoreStretchSetting(int setting, int value);
    /// Keeps a setting that has no effect here, and answers true.
    [[nodiscard]] bool Store(const std::string& name, int64_t value);
    std::optional<int64_t> Stored(const std::string& name) const;

    /// Makes the effects, if this is their first use.
    Effects& UseEffects() const;
    /// `Check`, after drawing the picture again if `code` is 0.
    [[nodiscard]] bool CheckAndRedraw(int code);
    /// Pixels of the shown picture in fractions of it. Nothing, and a refusal, before the first.
    std::optional<Area> ToArea(const QVRect& rect) const;

    CScreen& Screen() const { return *m_pScreen; }
    CEngine& Engine() const { return *m_pEngine; }

private:
    struct NamedCall;

    [[nodiscard]] bool CallByName(std::string_view name, NamedCall& call);
    [[nodiscard]] bool GetStreamInfo(NamedCall& call);
    [[nodiscard]] bool GetDecodeOrDisplayMode(NamedCall& call);
    [[nodiscard]] bool GetPlayedTimeEx(NamedCall& call);
    [[nodiscard]] bool SetPanoramaDisplayEffect(NamedCall& call);
    [[nodiscard]] bool GetPanoramaSphereViewParam(NamedCall& call);
    [[nodiscard]] bool SetPanoramaSphereViewParam(NamedCall& call);

    const std::unique_ptr<CScreen> m_pScreen;
    const std::unique_ptr<CEngine> m_pEngine;
    mutable std::once_flag m_onceEffects;
    mutable std::unique_ptr<Effects> m_pEffects;

    mutable CMutex m_mtxStored{ELockRank::StoredPicture};
    std::map<std::string, int64_t> m_mapStored QV_GUARDED_BY(m_mtxStored);
};

} // namespace FRAMIX
