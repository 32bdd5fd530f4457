/**
 * @file
 * The records and values of fisheye correction. A position is given in fractions of a picture, from its top left.
 * A value outside its range, or one that is not a number, is refused and changes nothing.
 */
#ifndef QUORVID_FISHEYE_TYPES_H
#define QUORVID_FISHEYE_TYPES_H

#include "quorvid/effect_types.h"

#define QV_FISHEYE_VIEWS_MAX 32 /**< Of one player, at a time. */
#define QV_FISHEYE_ORIGINAL 0   /**< In place of a sub-port, for QV_FishEyePTZ2WindowEx: the camera's own picture. */

/** The kind of a view. */
typedef enum FishEyeCorrectType
{
    QV_FISHEYE_PTZ = 1,       /**< What an ordinary camera in the same place would see. */
    QV_FISHEYE_STRIP_180 = 2, /**< Half the horizon, unrolled. */
    QV_FISHEYE_STRIP_360 = 3  /**< All of it. What lies behind the lens is black. */
} FishEyeCorrectType;

/** Where the camera is mounted. Yaw 0 is straight ahead on a wall, and else towards the top of the picture. */
typedef enum FishEyePlaceType
{
    QV_FISHEYE_WALL = 1,
    QV_FISHEYE_FLOOR = 2,
    QV_FISHEYE_CEILING = 3
} FishEyePlaceType;

/** The iDecodeType of QV_FishEyeSetParam. */
typedef enum FishEyeDecodeType
{
    QV_FISHEYE_ON_CPU = 0,
    QV_FISHEYE_ON_GPU = 1 /**< Refused. */
} FishEyeDecodeType;

/** The views whose values QV_FishEyeGetSpecialViewParam gives. */
typedef enum FishEyeSpecialViewType
{
    QV_FISHEYE_VIEW_INITIAL = 0, /**< The one that a view of this kind and mount begins with. */
    QV_FISHEYE_VIEW_OVERALL = 1  /**< The widest one along the axis of the lens. */
} FishEyeSpecialViewType;

/** What QV_FishEyeSetCorrectEffect tells a view about the camera. */
typedef enum FishEyeCorrectEffect
{
    QV_FISHEYE_LENS_ANGLE = 0, /**< The degrees across the lens circle, 120 to 270; 180 at first. */
    QV_FISHEYE_LENS_ROLL = 1   /**< The degrees by which the picture is turned clockwise, -180 to 180; 0 at first. */
} FishEyeCorrectEffect;

/** Which PTZ views are outlined on the camera's own picture. */
typedef enum FishEyeTagFECShowMode
{
    QV_FISHEYE_OUTLINE_NONE = 0, /**< A player begins with this. */
    QV_FISHEYE_OUTLINE_CURRENT = 1,
    QV_FISHEYE_OUTLINE_ALL = 2 /**< The current one's line is the thicker. */
} FishEyeTagFECShowMode;

/* The bits of nUpDateType. They take effect in this order. */
#define QV_FISHEYE_SET_KIND 0x01u      /**< nPlaceAndCorrect. A change makes the view look where a new one would. */
#define QV_FISHEYE_SET_CIRCLE 0x02u    /**< stCycleParam. */
#define QV_FISHEYE_SET_POSITION 0x04u  /**< fPTZPositionX and fPTZPositionY; PTZ views only. */
#define QV_FISHEYE_SET_ZOOM 0x08u      /**< fZoom; PTZ views only. */
#define QV_FISHEYE_SET_SELECTION 0x10u /**< stPTZSelct; PTZ views only. */
#define QV_FISHEYE_SET_COLOR 0x20u     /**< stPTZColor; PTZ views only. */
#define QV_FISHEYE_SET_OFFSET 0x40u    /**< fWideScanOffset; strips only. */
#define QV_FISHEYE_SET_CUT 0x80u       /**< nCut; strips only. */

/** The nPlaceAndCorrect of a FishEyePlaceType and a FishEyeCorrectType. */
#define QV_FISHEYE_KIND(place, correct) ((uint32_t)(place) << 8 | (uint32_t)(correct))

/** The edges of the lens circle, -1 to 2, because a sensor may cut it. At first it touches the picture's edges. */
typedef struct FishEyeCycleParam
{
    float fRadiusLeft;
    float fRadiusRight;
    float fRadiusTop;
    float fRadiusBottom;
} FishEyeCycleParam;

typedef struct FishEyeColor
{
    uint8_t nR;
    uint8_t nG;
    uint8_t nB;
    uint8_t nAlpha; /**< 255 is opaque. */
} FishEyeColor;

/** A rectangle of the camera's picture, 0 to 1, with its middle inside the lens circle. */
typedef struct FishEyeSelection
{
    float fTop;
    float fBottom;
    float fLeft;
    float fRight;
} FishEyeSelection;

/** The settings of one view. One that has been read can be set again as it is. */
typedef struct FishEyeFecParam
{
    uint32_t nUpDateType;           /**< The QV_FISHEYE_SET_ bits of the fields that count, one at least. */
    uint32_t nPlaceAndCorrect;      /**< See QV_FISHEYE_KIND. */
    float fPTZPositionX;            /**< The point of the camera's picture that the view is aimed at, */
    float fPTZPositionY;            /**< inside the lens circle. */
    FishEyeCycleParam stCycleParam; /**< The lens circle. */
    float fZoom;                    /**< The magnification, 0.2 to 901; 1 at first. */
    float fWideScanOffset;          /**< The yaw of the strip's middle, -180 to 180 degrees; 0 at first. */
    FishEyeColor stPTZColor;        /**< The outline's colour; yellow at first. */
    FishEyeSelection stPTZSelct;    /**< Aims and zooms the view at this. When read: what the outline spans. */
    uint32_t nCut;                  /**< The degrees left out around straight up and down, 0 to 80; 25 at first. */
    uint8_t reserved[40];
} FishEyeFecParam;

typedef struct FISHEYEPTZPoint
{
    float fX;
    float fY;
} FISHEYEPTZPoint;

typedef struct FishEyetagPTZParam
{
    float fPTZPositionX;
    float fPTZPositionY;
} FishEyetagPTZParam;

/** A rectangle in pixels. */
typedef struct QVRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} QVRect;

static_assert(sizeof(FishEyeFecParam) == 104 && offsetof(FishEyeFecParam, stCycleParam) == 16, "layout");
static_assert(offsetof(FishEyeFecParam, stPTZColor) == 40 && offsetof(FishEyeFecParam, nCut) == 60, "layout");
static_assert(sizeof(FISHEYEPTZPoint) == 8 && sizeof(FishEyetagPTZParam) == 8 && sizeof(QVRect) == 16, "layout");

#endif
