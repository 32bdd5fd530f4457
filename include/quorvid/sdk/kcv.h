/**
 * The cloud-storage SDK, KCV_SDK/libkcv_sdk.so.
 *
 * Every call answers KCV_OK or a KCV_ERR_ value, and may come from any thread. A recording is named by its key: "N" is
 * camera N of the media folder.
 */
#pragma once

#include "quorvid/sdk/api.h"

#define KCV_OK 0
#define KCV_ERR_NOT_INITIALISED 17001
#define KCV_ERR_PARAMS 17002
#define KCV_ERR_NO_LOGIN 17005
#define KCV_ERR_BAD_HANDLE 17007
#define KCV_ERR_NO_CAMERA 17024
#define KCV_ERR_NO_RECORDING 17026 /**< Nothing was recorded at the time asked for. */
#define KCV_ERR_BUFFER_TOO_SMALL 17028
#define KCV_ERR_READ 17998
#define KCV_ERR_LOGIN_REFUSED 17999

/* Play modes. Backward, whole GOPs come newest first. */
#define KCV_PBMODE_NORMAL 1
#define KCV_PBMODE_IFRAME 2
#define KCV_PBMODE_BACKWARD 3
#define KCV_PBMODE_BACKWARD_IFRAME 10
#define KCV_PBMODE_BACKWARD_IN_PLACE 11 /**< The same as KCV_PBMODE_BACKWARD. */

#define KCV_KEY_SIZE 1024
#define KCV_HEAD_SIZE 40
#define KCV_FRAME_TYPE_GOP 1 /**< A picture session of this frame_type gives whole GOPs. */

/** A time. All zeros is none: in a range the edge of the recording, in a seek the present place. */
typedef struct CloudSdkTime
{
    uint32_t year;
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
    uint32_t millisecond;
    uint8_t reserved[8]; /**< [0] is 1 for a time in UTC, and 0 for one in the cameras' zone. */
} CloudSdkTime;
QV_SDK_CHECK_SIZE(CloudSdkTime, 36);

/** What every request begins with. */
typedef struct CloudRecording
{
    char key[KCV_KEY_SIZE];
    CloudSdkTime begin_time;
    CloudSdkTime end_time;
    uint32_t data_type;
    char rec_type[32];
} CloudRecording;

typedef struct CloudPlaybackRequest
{
    CloudRecording recording;
    uint32_t play_mode;   /**< A KCV_PBMODE_. Backward play begins at the later of the two times. */
    uint8_t reserved[64]; /**< [9] is 1, and [63] the stream of a camera that records two. */
} CloudPlaybackRequest;
QV_SDK_CHECK_SIZE(CloudPlaybackRequest, 1200);

typedef struct CloudDownloadRequest
{
    CloudRecording recording;
    uint32_t read_type;
    uint32_t flag;
    uint8_t reserved[64]; /**< [63] as for a playback. */
} CloudDownloadRequest;
QV_SDK_CHECK_SIZE(CloudDownloadRequest, 1204);

typedef struct CloudRecHeadRequest
{
    CloudRecording recording;
    uint8_t reserved[32];
} CloudRecHeadRequest;
QV_SDK_CHECK_SIZE(CloudRecHeadRequest, 1164);

typedef struct CloudPictureRequest
{
    CloudRecording recording;
    int32_t pic_type;
    int32_t pic_width;
    int32_t pic_hight;
    uint8_t pic_reserved[64];
    int32_t frame_type;
    uint8_t frame_reserved[64];
    uint8_t reserved[64]; /**< [63] as for a playback. */
} CloudPictureRequest;
QV_SDK_CHECK_SIZE(CloudPictureRequest, 1340);

/** A block of a download, on a thread of the SDK. Length 0 is the end. */
typedef void (*KCV_DownloadCallBack)(int32_t handle, uint8_t* data, uint32_t length, uint32_t reserved,
                                     uint64_t reserved2, void* user);

QV_SDK_API int32_t KCV_SDK_Init(void);

/** Ends every session and login. */
QV_SDK_API int32_t KCV_SDK_Deinit(void);

/** The address "local" is the media folder, on any port. */
QV_SDK_API int32_t KCV_SDK_Login(const char* address, int32_t port, const char* user, const char* password,
                                 uint64_t* login);
QV_SDK_API int32_t KCV_SDK_Logout(uint64_t login);

/** Opens a playback, whose blocks the caller reads with KCV_SDK_PlaybackData_V20. */
QV_SDK_API int32_t KCV_SDK_PlaybackStart_V20(uint64_t login, const CloudPlaybackRequest* request, int32_t* handle);

/**
 * Reads the next block. The first is the head, also after a seek, and no other is KCV_HEAD_SIZE bytes long.
 * Length 0 is the end.
 */
QV_SDK_API int32_t KCV_SDK_PlaybackData_V20(uint64_t login, int32_t handle, uint8_t* buffer, uint32_t size,
                                            uint32_t* length);

/** Goes on from the key frame at or before `time`, also after the end. */
QV_SDK_API int32_t KCV_SDK_PlaybackSeek(uint64_t login, int32_t handle, const CloudSdkTime* time);

/** As a seek, with a new KCV_PBMODE_. */
QV_SDK_API int32_t KCV_SDK_PlaybackChangeMode(uint64_t login, int32_t handle, const CloudSdkTime* time, int32_t mode,
                                              int32_t reserved);

/** Ends a playback or a download. It returns when no callback runs, unless it is called from that callback. */
QV_SDK_API int32_t KCV_SDK_PlaybackStop(uint64_t login, int32_t handle);

/** Gives a recording's stream head, and writes its first and last time into the request. */
QV_SDK_API int32_t KCV_SDK_GetRecHead_V20(uint64_t login, CloudRecHeadRequest* request, uint8_t* buffer, uint32_t size,
                                          uint32_t* length);

/** Sends the whole recording, without its head, to `callback`, which may run before this call has returned. */
QV_SDK_API int32_t KCV_SDK_RecDownloadStart_V30(uint64_t login, const CloudDownloadRequest* request, uint32_t reserved,
                                                KCV_DownloadCallBack callback, void* user, int32_t* handle);

/** Opens a session for pictures. */
QV_SDK_API int32_t KCV_SDK_GetRecFrameStart_V20(uint64_t login, const CloudPictureRequest* request, int32_t* handle);

/** Gives the key frame at or before `time`, or its GOP, as stream data that decodes alone. It is never cut. */
QV_SDK_API int32_t KCV_SDK_GetRecFrameData(uint64_t login, int32_t handle, const CloudSdkTime* time, char* buffer,
                                           uint32_t size, uint32_t* length);
QV_SDK_API int32_t KCV_SDK_GetRecFrameStop(uint64_t login, int32_t handle);
