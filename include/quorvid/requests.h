/**
 * @file
 * The request records. The host owns them, and the library keeps no pointer into one beyond the call.
 * Begin with a record of zeros. Fields of the same name mean the same everywhere:
 *
 * - hHandle: the window to draw in.
 * - eStreamMode: a QVStreamMode. enumStreamType and enumProtocolType are that source's own numbers.
 * - pUrl, iUrlLen: a text and its length without the terminator. Where a call wants the exact length, it reads no
 *   further than the byte after it, which must be the terminator, and refuses a text that goes on past it.
 * - szDeviceUserName, szExtraText: the user and the password that the source is given.
 * - szSecretKey: the key of an encrypted stream.
 * - pBeginTime, pEndTime, pSeekTime: ISO 8601 texts, such as "2024-01-01T08:00:00.000+08:00". A begin or seek time,
 *   as a text or a QVTime, must name an instant: a date and a time of day that exist, from 1970 UTC on, in a zone at
 *   most 14 hours from UTC. A call refuses any other with QV_ERR_PARAMS and changes nothing; control.h tells how
 *   QV_SeekByTime refuses a year before 1970. A QVTime of zeros is no time.
 * - IsClearDecoderBuffer: drop what an earlier stream has left in the decoder.
 * - IsCheckDecoderFinish: has no effect. QV_STATUS_DECODE_FINISHED always follows the last picture.
 */
#ifndef QUORVID_REQUESTS_H
#define QUORVID_REQUESTS_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

/* Hosts in other languages lay the records out by hand, so the layout is part of the interface. */
#define QV_CHECK_SIZE(record, size) static_assert(sizeof(record) == (size), "the size of " #record)
#define QV_CHECK_OFFSET(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

/* The sizes of fixed texts. One that fills its array needs no terminator. */
#define QV_TEXT_SIZE 260
#define QV_TIME_SIZE 64
#define QV_KEY_SIZE 32

/** An X11 window id, or 0 for none. */
typedef uint64_t QVWindow;

/** A date and a time of day. */
typedef struct QVTime
{
    uint32_t dwYear;
    uint32_t dwMonth;
    uint32_t dwDay;
    uint32_t dwHour;
    uint32_t dwMinutes;
    uint32_t dwSeconds;
} QVTime;
QV_CHECK_SIZE(QVTime, 24);

/** A live stream. */
typedef struct QVRealStreamParam
{
    QVWindow hHandle;
    int32_t IsSmallEagleEyeAbility;
    int32_t eStreamMode;
    const char* pUrl;
    int32_t iUrlLen;
    int32_t LoginID; /**< Of the device SDK, or -1. */
    uint32_t noChannel;
    int32_t enumStreamType;
    int32_t enumProtocolType;
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char szSecretKey[QV_KEY_SIZE];
} QVRealStreamParam;
QV_CHECK_SIZE(QVRealStreamParam, 600);
QV_CHECK_OFFSET(QVRealStreamParam, pUrl, 16);
QV_CHECK_OFFSET(QVRealStreamParam, szDeviceUserName, 44);
QV_CHECK_OFFSET(QVRealStreamParam, szSecretKey, 564);

/** A live stream through a gateway. */
typedef struct QVPxgRealStreamParam
{
    QVWindow hHandle;
    int32_t IsSmallEagleEyeAbility;
    const char* pUrl;
    int32_t iUrlLen;
    int32_t eStreamMode;
    int32_t iTransMethod;
    const char* pszDestIp;
    uint16_t nPort;
    uint8_t byReserved[6];
    char strLocalIP[QV_TEXT_SIZE];
    char strUserAgent[QV_TEXT_SIZE];
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char szSecretKey[QV_KEY_SIZE];
} QVPxgRealStreamParam;
QV_CHECK_SIZE(QVPxgRealStreamParam, 1128);
QV_CHECK_OFFSET(QVPxgRealStreamParam, pUrl, 16);
QV_CHECK_OFFSET(QVPxgRealStreamParam, pszDestIp, 40);
QV_CHECK_OFFSET(QVPxgRealStreamParam, strLocalIP, 56);
QV_CHECK_OFFSET(QVPxgRealStreamParam, szSecretKey, 1096);

/** A live Kwomo camera. */
typedef struct QVKwomoRealStreamParam
{
    QVWindow hHandle;
    int32_t iChannelNo;
    char szDevSerial[QV_TEXT_SIZE];
    char szSafeKey[QV_TEXT_SIZE];
    int32_t iVideoLevel;
} QVKwomoRealStreamParam;
QV_CHECK_SIZE(QVKwomoRealStreamParam, 536);
QV_CHECK_OFFSET(QVKwomoRealStreamParam, szSafeKey, 272);
QV_CHECK_OFFSET(QVKwomoRealStreamParam, iVideoLevel, 532);

/** A recording by URL. */
typedef struct QVPlayBackParam
{
    QVWindow hHandle;
    const char* pUrl;
    int32_t iUrlLen;
    QVTime stBeginTime;
    QVTime stEndTime;
    int32_t eStreamMode;
    int32_t bReverse;
    int32_t IsSmallEagleEyeAbility;
    int32_t IsClearDecoderBuffer;
    int32_t IsCheckDecoderFinish;
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char pBeginTime[QV_TIME_SIZE];
    char pEndTime[QV_TIME_SIZE];
    char szSecretKey[QV_KEY_SIZE];
} QVPlayBackParam;
QV_CHECK_SIZE(QVPlayBackParam, 768);
QV_CHECK_OFFSET(QVPlayBackParam, eStreamMode, 68);
QV_CHECK_OFFSET(QVPlayBackParam, szDeviceUserName, 88);
QV_CHECK_OFFSET(QVPlayBackParam, szSecretKey, 736);

/** A recording from the source that eStreamMode names. */
typedef struct QVBackStreamParam
{
    QVWindow hHandle;
    const char* pUrl;
    int32_t iUrlLen;
    int32_t eMethod; /**< Must be 0. */
    int32_t iFileSize;
    int32_t LoginID;
    uint32_t noChannel;
    uint8_t byID[32]; /**< Names the stream to a device, in place of the channel. */
    int32_t enumStreamType;
    int32_t enumProtocolType;
    uint8_t bEnablePlayConvert; /**< Asks the device to convert to the settings that follow. */
    uint8_t byReserved[3];
    uint8_t byStreamType;
    uint8_t byResolution;
    uint8_t byBitrateType;
    uint8_t byPicQuality;
    uint32_t dwVideoBitrate;
    uint32_t dwVideoFrameRate;
    uint16_t wIntervalFrameI;
    uint8_t byIntervalBPFrame;
    uint8_t byres1;
    uint8_t byVideoEncType;
    uint8_t byAudioEncType;
    uint8_t byVideoEncComplexity;
    uint8_t byEnableSvc;
    uint8_t byFormatType;
    uint8_t byAudioBitRate;
    uint8_t byStreamSmooth;
    uint8_t byAudioSamplingRate;
    uint8_t bySmartCodec;
    uint8_t byDepthMapEnable;
    uint16_t wAverageVideoBitrate;
    QVTime stBeginTime;
    QVTime stEndTime;
    int32_t eStreamMode;
    int32_t bReverse;
    int32_t IsSmallEagleEyeAbility;
    int32_t IsClearDecoderBuffer;
    int32_t IsCheckDecoderFinish;
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char pBeginTime[QV_TIME_SIZE];
    char pEndTime[QV_TIME_SIZE];
    char szSecretKey[QV_KEY_SIZE];
} QVBackStreamParam;
QV_CHECK_SIZE(QVBackStreamParam, 856);
QV_CHECK_OFFSET(QVBackStreamParam, bEnablePlayConvert, 76);
QV_CHECK_OFFSET(QVBackStreamParam, byStreamType, 80);
QV_CHECK_OFFSET(QVBackStreamParam, stBeginTime, 108);
QV_CHECK_OFFSET(QVBackStreamParam, szDeviceUserName, 176);
QV_CHECK_OFFSET(QVBackStreamParam, szSecretKey, 824);

/** A stream that goes to the stream-data callback and is not shown. */
typedef struct QVStreamParam
{
    int32_t eStreamMode;
    int32_t bReverse;
    const char* pUrl;
    int32_t iUrlLen;
    QVTime stBeginTime;
    QVTime stEndTime;
    int32_t eMethod;
    int32_t iFileSize;
    int32_t LoginID;
    uint32_t noChannel;
    uint8_t byID[32];
    int32_t enumStreamType;
    int32_t enumProtocolType;
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char pBeginTime[QV_TIME_SIZE];
    char pEndTime[QV_TIME_SIZE];
    char szSecretKey[QV_KEY_SIZE]; /**< Not read. */
} QVStreamParam;
QV_CHECK_SIZE(QVStreamParam, 808);
QV_CHECK_OFFSET(QVStreamParam, eMethod, 68);
QV_CHECK_OFFSET(QVStreamParam, szDeviceUserName, 124);
QV_CHECK_OFFSET(QVStreamParam, szSecretKey, 772);

/** A login to cloud storage. */
typedef struct QVLoginParam
{
    int32_t iPort;
    char szDeviceIP[64];
    char szDeviceUserName[QV_TEXT_SIZE];
    char szPassword[QV_TEXT_SIZE];
} QVLoginParam;
QV_CHECK_SIZE(QVLoginParam, 588);
QV_CHECK_OFFSET(QVLoginParam, szPassword, 328);

/** A recording in cloud storage. */
typedef struct QVBackCloudParam
{
    QVWindow hHandle;
    const char* cInfoID; /**< The key of the recording, or its KLS URL. */
    int32_t iLen;        /**< The length of cInfoID. */
    int32_t eStreamMode; /**< 0 for the cloud SDK, else through KLS. */
    int64_t iLoginID;    /**< From QV_LoginDevice. */
    int32_t iStreamControl;
    int32_t IsClearDecoderBuffer;
    int32_t IsCheckDecoderFinish;
    char pBeginTime[QV_TIME_SIZE];
    char pEndTime[QV_TIME_SIZE];
    int32_t iDStreamType; /**< A QVPlayMode. */
    int32_t IsSmallEagleEyeAbility;
    int32_t bRecord; /**< Without times: a download of it all. */
    int32_t bReverse;
    int32_t iThreads; /**< How many threads decode. */
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    char szSecretKey[QV_KEY_SIZE];
} QVBackCloudParam;
QV_CHECK_SIZE(QVBackCloudParam, 744);
QV_CHECK_OFFSET(QVBackCloudParam, iLoginID, 24);
QV_CHECK_OFFSET(QVBackCloudParam, iDStreamType, 172);
QV_CHECK_OFFSET(QVBackCloudParam, szSecretKey, 712);

/** A recording through a gateway. */
typedef struct QVPxgBackStreamParam
{
    QVWindow hHandle;
    const char* pUrl;
    int32_t iUrlLen;
    int32_t IsSmallEagleEyeAbility;
    int32_t IsClearDecoderBuffer;
    int32_t IsCheckDecoderFinish;
    int32_t IsDownload;
    int32_t ePxgStreamMode;
    int32_t iTransMethod;
    const char* pszDestIp;
    uint16_t nPort;
    uint8_t byReserved[6];
    char strLocalIP[QV_TEXT_SIZE];
    char strUserAgent[QV_TEXT_SIZE];
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    QVTime stBeginTime;
    QVTime stEndTime;
    char szSecretKey[QV_KEY_SIZE];
} QVPxgBackStreamParam;
QV_CHECK_SIZE(QVPxgBackStreamParam, 1184);
QV_CHECK_OFFSET(QVPxgBackStreamParam, pszDestIp, 48);
QV_CHECK_OFFSET(QVPxgBackStreamParam, strLocalIP, 64);
QV_CHECK_OFFSET(QVPxgBackStreamParam, szSecretKey, 1152);

/** Where Kwomo keeps a recording. */
typedef struct KwomoRecordInfo
{
    int32_t iRecType;
    char szServerIp[64];
    int32_t iServerPort;
    int32_t iFileType;
    int32_t iVideoType;
    int32_t istorageVersion;
    char szKeyChecksum[128];
    int32_t iRecordType;
    int32_t ifinterval;
    int32_t iBusType;
    int32_t iSpaceId;
} KwomoRecordInfo;
QV_CHECK_SIZE(KwomoRecordInfo, 228);
QV_CHECK_OFFSET(KwomoRecordInfo, szKeyChecksum, 84);
QV_CHECK_OFFSET(KwomoRecordInfo, iRecordType, 212);

/** A Kwomo recording. */
typedef struct KwomoPlayBackParam
{
    QVWindow hHandle;
    int32_t iChannelNo;
    char szDevSerial[QV_TEXT_SIZE];
    char szSafeKey[QV_TEXT_SIZE];
    char szBeginTime[QV_TEXT_SIZE];
    char szEndTime[QV_TEXT_SIZE];
    int32_t iEnableKwomoMsgCallback;
    int32_t iKwomoPlaybackSearchType;
    int32_t IsClearDecoderBuffer;
    int32_t IsCheckDecoderFinish;
    int32_t enumStreamType;
    int32_t enumProtocolType;
    int32_t bReverse;
    int32_t IsSmallEagleEyeAbility;
    KwomoRecordInfo stRecordInfo;
    int64_t llReserved;
    int32_t iReserved;
} KwomoPlayBackParam;
QV_CHECK_SIZE(KwomoPlayBackParam, 1328);
QV_CHECK_OFFSET(KwomoPlayBackParam, iEnableKwomoMsgCallback, 1052);
QV_CHECK_OFFSET(KwomoPlayBackParam, stRecordInfo, 1084);
QV_CHECK_OFFSET(KwomoPlayBackParam, iReserved, 1320);

/** A seek. */
typedef struct SeekTimeParam
{
    char pBeginTime[QV_TIME_SIZE]; /**< Where to go. */
    char pEndTime[QV_TIME_SIZE];   /**< May be empty. */
    const char* pUrl;              /**< A new URL, or null. Only the _V40 calls read it. */
    int32_t iUrlLen;
} SeekTimeParam;
QV_CHECK_SIZE(SeekTimeParam, 144);
QV_CHECK_OFFSET(SeekTimeParam, pUrl, 128);

/** A change of play mode. A number that is -1 is not given. */
typedef struct ChangeParam
{
    int32_t iMode; /**< A QVPlayMode. */
    int32_t iDropI;
    int32_t iSpeed; /**< From -4 to 6. */
    char pSeekTime[QV_TIME_SIZE];
    char szReserved[32]; /**< Not read. */
} ChangeParam;
QV_CHECK_SIZE(ChangeParam, 108);
QV_CHECK_OFFSET(ChangeParam, pSeekTime, 12);

/** A change of play mode that can bring a new URL. */
typedef struct ChangeParamV20
{
    int32_t iMode; /**< A QVPlayMode. */
    int32_t iDropI;
    int32_t iSpeed; /**< From -4 to 6. */
    char pSeekTime[QV_TIME_SIZE];
    const char* pUrl;
    int32_t iUrlLen;
    const char* szReserve;
    int32_t iReserLen;
} ChangeParamV20;
QV_CHECK_SIZE(ChangeParamV20, 112);
QV_CHECK_OFFSET(ChangeParamV20, pUrl, 80);
QV_CHECK_OFFSET(ChangeParamV20, szReserve, 96);

/** What to ask the source for when a recording is taken again. Pointers may be null. */
typedef struct ReTakeStreamParam
{
    char pBeginTime[QV_TIME_SIZE];
    char pEndTime[QV_TIME_SIZE];
    char pSeekTime[QV_TIME_SIZE];
    uint8_t byReserved1[48];
    const char* pUrl;
    int32_t iUelLen; /**< The length of pUrl. */
    const char* byID;
    int32_t ibyIdLen;
    int32_t enumStreamType;
    int32_t enumProtocolType;
    int32_t iDStreamType;
    uint8_t bRecord;
    int32_t DualStreamType;
    uint8_t byReserved2[228];
    int32_t eMethod;
    int32_t iFileSize;
    const char* pStreamParam;
    int32_t iParamLen;
    int32_t iType;
    uint8_t bReverse;
    uint8_t byReserved3[519];
    const char* szReserve;
    int32_t iReserveLen;
} ReTakeStreamParam;
QV_CHECK_SIZE(ReTakeStreamParam, 1080);
QV_CHECK_OFFSET(ReTakeStreamParam, pUrl, 240);
QV_CHECK_OFFSET(ReTakeStreamParam, DualStreamType, 284);
QV_CHECK_OFFSET(ReTakeStreamParam, eMethod, 516);
QV_CHECK_OFFSET(ReTakeStreamParam, bReverse, 544);
QV_CHECK_OFFSET(ReTakeStreamParam, szReserve, 1064);

/** One or more snapshots. */
typedef struct QVSnapshotParam
{
    char szSystemCfgPath[QV_TEXT_SIZE]; /**< The folder. Must not be empty. */
    char szAreaName[QV_TEXT_SIZE];
    char szCameraName[QV_TEXT_SIZE]; /**< The name of the picture. */
    int32_t enumSnapMode;            /**< 0 one picture, 1 by time, 2 by frame. */
    int32_t iSnapTimes;              /**< How many, in modes 1 and 2. */
    int32_t iSnap;                   /**< The interval: at least 20 ms in mode 1. */
    int32_t enumSnapsSaveType;
    float left;
    float top;
    float right;
    float bottom;
    int32_t bSmallEagleEyeAbility;
} QVSnapshotParam;
QV_CHECK_SIZE(QVSnapshotParam, 816);
QV_CHECK_OFFSET(QVSnapshotParam, enumSnapMode, 780);
QV_CHECK_OFFSET(QVSnapshotParam, left, 796);

/** A session for fetching pictures. */
typedef struct StartPictureParam
{
    const char* cCameraID;
    int32_t iLen;       /**< The length of cCameraID. */
    int32_t iTransMode; /**< A PictureTransMode. */
    char szToken[256];  /**< May be empty. */
    int32_t iTokenLen;
    char begin_time[QV_TIME_SIZE];
    char end_time[QV_TIME_SIZE];
    uint32_t data_type;
    char rec_type[32];
    int32_t pic_type;
    int32_t pic_width;
    int32_t pic_hight;
    uint8_t byPictureReserved[64];
    int32_t frame_type;
    uint8_t byFrameReserved[64];
    const char* cTokenEx; /**< A token of any length, or null. */
    uint8_t byReserved[64];
} StartPictureParam;
QV_CHECK_SIZE(StartPictureParam, 656);
QV_CHECK_OFFSET(StartPictureParam, begin_time, 276);
QV_CHECK_OFFSET(StartPictureParam, pic_type, 440);
QV_CHECK_OFFSET(StartPictureParam, frame_type, 516);
QV_CHECK_OFFSET(StartPictureParam, cTokenEx, 584);

/** A picture by time. */
typedef struct GetPictureParam
{
    int32_t iDatatype; /**< 0 fills the buffer, 1 also shows the picture. */
    char pSeekTime[QV_TIME_SIZE];
} GetPictureParam;
QV_CHECK_SIZE(GetPictureParam, 68);

/** A picture by time, or the pictures of a range. */
typedef struct GetPictureParamV20
{
    int32_t iDatatype;
    char pSeekTime[QV_TIME_SIZE];
    char begin_time[QV_TIME_SIZE];
    char end_time[QV_TIME_SIZE];
    int32_t iLoginID;
    uint32_t dwSize;
    uint8_t byID[32];
    uint32_t dwChannel;
    uint8_t byReserved[32];
    uint32_t dwIntervalTime; /**< All bits set: the one picture at pSeekTime. */
    const char* pUrl;
    int32_t iUrlLen;
    char szDeviceUserName[QV_TEXT_SIZE];
    char szExtraText[QV_TEXT_SIZE];
    int32_t iDrag;
    char szSecretKey[QV_KEY_SIZE];
} GetPictureParamV20;
QV_CHECK_SIZE(GetPictureParamV20, 848);
QV_CHECK_OFFSET(GetPictureParamV20, iLoginID, 196);
QV_CHECK_OFFSET(GetPictureParamV20, dwIntervalTime, 272);
QV_CHECK_OFFSET(GetPictureParamV20, pUrl, 280);
QV_CHECK_OFFSET(GetPictureParamV20, iDrag, 812);

/** What a stream's signatures are checked against. */
typedef struct VerifySignatureParam
{
    int32_t CertificateType;
    const char* CertificateData;
    int32_t CertificateSize;
    int32_t CrlType;
    const char* CrlData; /**< The revocation list. */
    int32_t CrlSize;
} VerifySignatureParam;
QV_CHECK_SIZE(VerifySignatureParam, 40);
QV_CHECK_OFFSET(VerifySignatureParam, CertificateData, 8);
QV_CHECK_OFFSET(VerifySignatureParam, CrlData, 24);

/** What the decoder knows of an SVAC stream. */
typedef struct QVSvacStreamInfo
{
    int32_t m_VideoCodeFormat;
    int32_t m_AudioCodeFormat;
    int32_t m_StreamFormat;
    int32_t m_nRate;
    int32_t m_nOneGOPCount;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_bHasBN;
    int32_t m_bUseSvac;
    int32_t m_SvacFlag;
    int32_t m_bDecrypt;
    int32_t m_bVkek;
    int32_t m_nROINum;
    int32_t m_Auth_Result;
    int32_t m_is10bitStream;
    int32_t m_nFrequency;
    int32_t m_pRetain1;
    int32_t m_pRetain2;
    int32_t m_pRetain3;
} QVSvacStreamInfo;
QV_CHECK_SIZE(QVSvacStreamInfo, 76);

/** A clip or a storage recording. */
typedef struct QVClipsParam
{
    uint32_t uCamearID;
    char szSystemCfgPath[QV_TEXT_SIZE]; /**< The folder. Must not be empty. */
    char szAreaName[QV_TEXT_SIZE];      /**< Begins the file name, unless empty. */
    char szCameraName[QV_TEXT_SIZE];    /**< Continues it, unless empty. */
    int64_t llTagNumber;                /**< Its first 8 digits name a sub-folder, or -1. */
    int64_t iMaxSize;                   /**< The greatest size of a file, in bytes. */
    int32_t iSaveMode;                  /**< At that size: 0 begins another file, 1 stops. */
} QVClipsParam;
QV_CHECK_SIZE(QVClipsParam, 808);
QV_CHECK_OFFSET(QVClipsParam, llTagNumber, 784);
QV_CHECK_OFFSET(QVClipsParam, iSaveMode, 800);

/** The name of a saved download. Parts that are empty, or -1, are left out. */
typedef struct QVDownLoadFileParam
{
    char szSystemCfgPath[QV_TEXT_SIZE]; /**< The folder. Must not be empty. */
    char szAreaName[QV_TEXT_SIZE];
    char downLoadcond[QV_TEXT_SIZE];
    int64_t llTagNumber;
} QVDownLoadFileParam;
QV_CHECK_SIZE(QVDownLoadFileParam, 792);
QV_CHECK_OFFSET(QVDownLoadFileParam, llTagNumber, 784);

#endif
