/**
 * @file
 * The measured quality of a player's connection to a KLS server.
 *
 * Measuring needs "IsOpenLQM = 1" in QuorvidPluginManager.ini, and a server that asks for it: the host then gets
 * QV_STATUS_LINK_CONFIG, and results at the server's interval. A result is the JSON text {"data": entry} or
 * {"data": [entry, ...]}, and an entry has
 *
 * - "nodeType": 1 for the link between this client and its server, other values for links beyond the server;
 * - "description": the link's name;
 * - "rtt": the round-trip time in milliseconds;
 * - "lossRate": the fraction of segments that were sent again or came out of order;
 * - "networkStatus": 1 within the server's thresholds, 2 beyond one of them.
 */
#ifndef QUORVID_LINK_QUALITY_H
#define QUORVID_LINK_QUALITY_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The iKind of a QVLQMDataFunc. */
#define QV_LQM_SINGLE 0 /**< One entry. One of this client's link holds those of other links back for five seconds. */
#define QV_LQM_WHOLE 1  /**< The entries of all links, this client's first. */

/**
 * Sets the callback for link-quality results; null clears it and ends the measuring. Set it before each start: a stop
 * clears it. No result comes once the clearing call or the stop has returned.
 *
 * Like the setters of callbacks.h, it returns once no call of the callback that it replaces is under way on another
 * thread. The callback runs on a thread of the library. It must not start or stop streams, nor ask for a result: on
 * its own handle those answer QV_ERR_UNSUPPORTED. Its handle is the one given to QV_SetMsgInfoCallBack, and -1 before
 * that call.
 */
QV_API int QV_SetLQMDataCallBack(int iHandle, QVLQMDataFunc pQVLQMDataFunc, void* pUserData);

/**
 * Asks the server for the whole result, which comes through the callback as QV_LQM_WHOLE. If the server has not
 * answered after four seconds, this client's last entry stands in for it. The three last arguments are not used.
 */
QV_API int QV_GetLQMData(int iHandle, char* pBuff, int iBufSize, int* pDataSize);

#ifdef __cplusplus
}
#endif

#endif
