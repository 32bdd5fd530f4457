/**
 * @file
 * What is drawn over the picture. docs/overlay-graphs.md describes the XML of graphs, and display.h the common rules.
 */
#ifndef QUORVID_OVERLAYS_H
#define QUORVID_OVERLAYS_H

#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Graphs. Each belongs to a region, and is drawn in that region's window. */

/**
 * Adds a graph, and writes its id, which is above 0. After a failure of the player it writes 0.
 * cLen must be the text's length without its terminator.
 */
QV_API int QV_DrawGraph(int iHandle, unsigned int uRegionNum, int* id, const char* sharp_list_xml, int cLen);

/** Replaces a graph, with cLen as above. With addGraph false it removes the graph, and the text may be null. */
QV_API int QV_ModGraph(int iHandle, unsigned int uRegionNum, int id, const char* xmlGraph, int cLen, bool addGraph);

/** Replaces all graphs of a region. An empty text is QV_ERR_PARAMS, and "<graphs/>" removes them all. */
QV_API int QV_SetRegion(int iHandle, unsigned int uRegionNum, const char* sharp_list_xml);

/** Answers how many graphs a region has, also while nothing plays; -1 for a bad handle or region. */
QV_API int QV_GetGraphNum(int iHandle, unsigned int uRegionNum);

/* A camera's private data. The stream format carries none, so these switches are only stored, playing or not. */

/** Shows one type of it. */
QV_API int QV_OpenRenderPrivateData(int iHandle, int data_type);

/** Hides it. */
QV_API int QV_CloseRenderPrivateData(int iHandle, int data_type);

/** Shows or hides it. */
QV_API int QV_RenderPrivateData(int iHandle, int iDataType, bool bShowEnable);

/** Shows one of its sub-types if bShowEnable is 1, and else hides that. */
QV_API int QV_ControlPrivateSubData(int iHandle, int data_type, int iSubType, int bShowEnable);

/** Shows the stream's point-of-sale texts. Answers 1 for success, and 0 for a bad handle or a Dahua stream. */
QV_API int QV_OpenPOS(int iHandle);

/** Hides them, with the same answers. */
QV_API int QV_ClosePOS(int iHandle);

#ifdef __cplusplus
}
#endif

#endif
