/**
 * @file
 * The records and values of sound, enhancement, the panorama view and snapshots.
 * A value outside its range, or one that is not a number, is refused and changes nothing.
 */
#ifndef QUORVID_EFFECT_TYPES_H
#define QUORVID_EFFECT_TYPES_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

/* Sound */

#define QV_VOLUME_SILENT 0
#define QV_VOLUME_FULL 0xFFFF /**< The sound as it was recorded. A player begins with this. */

#define QV_LEVEL_SILENCE (-96.0f)    /**< The level of silence, in dB; none is lower. */
#define QV_LEVEL_INTERVAL_MAX 60000u /**< The level callback's nMode: the least ms between two reports, 0 to this. */

/** How loud the sound is before the volume acts on it, in dB: from QV_LEVEL_SILENCE up to 0 for full scale. */
typedef struct OUT_PUT_DB_INFO
{
    float fAverageDb; /**< The root mean square of the samples since the last report. */
    float fPeakDb;    /**< The greatest of them. */
    int64_t iTime;    /**< The time of that sound's last frame, in ms since 1970 UTC. */
} OUT_PUT_DB_INFO;

/** Reports the sound's level, on a thread of the library. The record is valid during the call only. */
typedef void (*AudioDataVolumeCallBack)(int iHandle, OUT_PUT_DB_INFO* pInfo, void* pUser);

/* Enhancement. A module's bit is both its type for QV_SetVideoEnhance and its place in moduFlag. */

#define QV_ENHANCE_ADJUST 0x01
#define QV_ENHANCE_TONE 0x02
#define QV_ENHANCE_DEHAZE 0x04
#define QV_ENHANCE_DENOISE 0x08
#define QV_ENHANCE_SHARPEN 0x10
#define QV_ENHANCE_DEBLOCK 0x20
#define QV_ENHANCE_LENS 0x40
#define QV_ENHANCE_ALL 0x7F

/** The settings of the enhancement modules. In brackets: what a module uses until a record has set it. */
typedef struct VIE_MODULE_PARAM
{
    int32_t moduFlag; /**< The modules that this record sets, one at least. The others' fields are not read. */

    /* QV_ENHANCE_ADJUST */
    int32_t brightVal;   /**< Brightness, -100 to 100; 0 changes nothing [10]. */
    int32_t contrastVal; /**< Contrast, -100 to 100; 0 changes nothing [15]. */
    int32_t colorVal;    /**< Saturation, -100 (grey) to 100; 0 changes nothing [15]. */

    /* QV_ENHANCE_TONE */
    int32_t toneScale;  /**< How far the shadows are lifted, 0 to 100 [40]. */
    int32_t toneGain;   /**< The exposure's change in percent, -100 to 100 [0]. */
    int32_t toneOffset; /**< Levels added to the black point, -100 to 100 [0]. */
    int32_t toneColor;  /**< White balance, -100 (cold) to 100 (warm) [0]. */

    /* QV_ENHANCE_DEHAZE */
    int32_t dehazeLevel;  /**< How much of the haze is taken out, 0 to 100 percent [70]. */
    int32_t dehazeTrans;  /**< How much of the scene's light the haze lets through, 10 to 100 percent [55]. */
    int32_t dehazeBright; /**< The haze's own brightness, 0 to 255 [200]. */

    /* QV_ENHANCE_DENOISE */
    int32_t denoiseLevel; /**< 0 (none) to 100 [50]. */

    /* QV_ENHANCE_SHARPEN */
    int32_t usmAmount;    /**< 0 (none) to 100 [80]. */
    int32_t usmRadius;    /**< The width of the edges that are sharpened, 1 to 5 [2]. */
    int32_t usmThreshold; /**< Differences of up to so many levels are left alone, 0 to 30 [0]. */

    /* QV_ENHANCE_DEBLOCK */
    int32_t deblockLevel; /**< 0 (none) to 100 [50]. */

    /* QV_ENHANCE_LENS */
    int32_t lensWarp; /**< Above 0 straightens a barrel, below 0 a pincushion; -100 to 100 [30]. */
    int32_t lensZoom; /**< Enlarges the picture's middle by 0 to 100 percent [0]. */
} VIE_MODULE_PARAM;

/** A turn of the small-eagle-eye view, which this library refuses. */
typedef struct SRTRANSFERPARAM
{
    float axis_x;
    float axis_y;
    float axis_z;
    float value;
    uint32_t transform_count;
} SRTRANSFERPARAM;

/* Panorama and fisheye views */

/** How a 360-degree (equirectangular) picture is shown. */
typedef enum QVPanoramaMode
{
    QV_PANORAMA_FLAT = 0,       /**< As it is. A player begins with this. */
    QV_PANORAMA_PERSPECTIVE = 1 /**< As one who stands in its middle sees it. */
} QVPanoramaMode;

/** Where a panorama or fisheye view looks, and how widely. In brackets: where a panorama view begins. */
typedef enum QVViewParamType
{
    QV_VIEW_YAW = 0,   /**< Degrees to the right, -180 to 180 [0]. */
    QV_VIEW_PITCH = 1, /**< Degrees above the horizon, -90 to 90 [0]. */
    QV_VIEW_FIELD = 2, /**< Degrees from the left edge to the right one, before the zoom; 10 to 150 [90]. */
    QV_VIEW_ZOOM = 3   /**< The magnification less one, QV_VIEW_ZOOM_MIN to QV_VIEW_ZOOM_MAX [0]. */
} QVViewParamType;

#define QV_VIEW_ZOOM_MIN (-0.8f)
#define QV_VIEW_ZOOM_MAX 900.0f

/* Snapshots */

typedef enum QVSnapMode
{
    QV_SNAP_ONE = 0,
    QV_SNAP_SERIES = 1,     /**< So many pictures, at an interval of QV_SNAP_INTERVAL_MIN ms or more. */
    QV_SNAP_SUCCESSIVE = 2, /**< So many frames in a row, as they are shown. */
    QV_SNAP_RECTANGLE = 3   /**< One part of the picture, in fractions of it; an empty one is the whole. */
} QVSnapMode;

#define QV_SNAP_INTERVAL_MIN 20

/** The file's format. The last two are what the setting "DeviceType" 1 makes of the first two, and the same here. */
typedef enum QVSnapSaveType
{
    QV_SNAP_JPEG = 0,
    QV_SNAP_BMP = 1,
    QV_SNAP_D3D_JPEG = 2,
    QV_SNAP_D3D_BMP = 3
} QVSnapSaveType;

static_assert(sizeof(OUT_PUT_DB_INFO) == 16 && offsetof(OUT_PUT_DB_INFO, iTime) == 8, "layout");
static_assert(sizeof(VIE_MODULE_PARAM) == 72 && offsetof(VIE_MODULE_PARAM, lensZoom) == 68, "layout");
static_assert(sizeof(SRTRANSFERPARAM) == 20 && offsetof(SRTRANSFERPARAM, transform_count) == 16, "layout");

#endif
