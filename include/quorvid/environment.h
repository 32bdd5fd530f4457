/**
 * @file
 * The environment, which a host starts before all else, and the play handles in it.
 */
#ifndef QUORVID_ENVIRONMENT_H
#define QUORVID_ENVIRONMENT_H

#include "quorvid/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** How many players can live at once. Their handles run from 1 to this. */
#define QV_MAX_HANDLES 999

/**
 * Starts the environment: reads QuorvidPluginManager.ini, and loads the KLS client and the device SDK from their
 * folders beside the library. A missing SDK is no failure here; the streams that need it fail later.
 *
 * @param iVersion 0 to 4, handed to the decoder. With 3, a decode process that has restarted is not looked for.
 * Inside a callback it waits for nothing, and changes nothing: it answers QV_OK while the environment runs, and
 * QV_ERR_UNSUPPORTED while a release is waiting for that very callback.
 *
 * @return QV_OK, also when the environment runs already; QV_ERR_PARAMS for another version; or the KLS client's own
 *         number when that refuses to start. The environment has started in that case too.
 */
QV_API int QV_InitEnv(int iVersion);

/** The same as QV_InitEnv. pReserved is not used. */
QV_API int QV_InitEnv_V20(int iVersion, void* pReserved);

/**
 * Destroys every player, and ends the SDKs with the logins that the host has made in them. Callbacks can come until it
 * returns, and none after. The environment can be started again.
 *
 * A host may also exit without this call, as long as its callbacks stay callable until the process has ended, as a
 * C function does. An interpreter's are not, once it has been finalised: it makes this call from its own exit hook
 * (Python: atexit.register(lib.QV_UnInitEnv)), or it stops its players and clears their callbacks before it exits.
 * A callback may end the thread that enters it, as an interpreter does once it has begun to exit: the library lets
 * that thread go.
 *
 * It waits for every callback to end, so inside one it answers QV_ERR_UNSUPPORTED at once and changes nothing. A host
 * that ends all on a status makes this call from a thread of its own.
 *
 * @return QV_OK, also when the environment does not run; or QV_ERR_UNSUPPORTED inside a callback.
 */
QV_API int QV_UnInitEnv(void);

/**
 * Loads and starts the Kwomo SDK, which lives apart from the environment: before it, and past its end.
 * While it runs, a further call gives it these addresses, and szAppId as its access token.
 *
 * @return QV_OK; QV_ERR_PARAMS for a null address at the first call; or QV_ERR_KWOMO_NOT_LOADED.
 */
QV_API int QV_InitEnv_Kwomo(const char* szAuthAddr, const char* szPlatform, const char* szAppId);

/**
 * Ends the Kwomo SDK. Stop its streams first. It waits for them, so inside a callback it answers QV_ERR_UNSUPPORTED at
 * once, and the SDK goes on running.
 *
 * @return QV_OK; QV_ERR_NOT_INITIALISED when it does not run; QV_ERR_KWOMO_RELEASE, and it goes on running; or
 *         QV_ERR_UNSUPPORTED.
 */
QV_API int QV_UnInitEnv_Kwomo(void);

/**
 * Confines the SDKs' local ports, from the next QV_InitEnv on. The ranges are 60000 to 60399 and 60400 to 60799 at
 * first, and ports in the configuration file take their place. A range is valid within 49152 to 65535, with its minimum
 * below its maximum; one that is not is left to the SDKs.
 *
 * @return QV_OK, or QV_ERR_PARAMS when neither range is valid.
 */
QV_API int QV_SetPortRange(int iUdpMinPort, int iUdpMaxPort, int iTcpMinPort, int iTcpMaxPort);

/**
 * Creates a player.
 *
 * @param iPlayType A QVPlayType.
 * @return The lowest free handle; or -1 for another play type, when all handles are taken, or when the environment
 *         does not run or is being released.
 */
QV_API int QV_CreateInstance(int iPlayType);

/**
 * Stops the player's picture and returns, also inside a callback. The library deletes the player on a thread of its
 * own, usually within 200 ms and always after the calls on the handle have returned. From then on the handle answers
 * QV_ERR_INVALID_HANDLE, until a new player is given it.
 *
 * Callbacks can still come while the player is being deleted, QV_STATUS_STREAM_STOPPED among them, so what their user
 * pointers point to must stay valid until QV_UnInitEnv has returned, but for the callbacks cleared before this call.
 * A setter that has returned calls its old callback no more (callbacks.h), so a host that closes a window stops its
 * stream, clears the callbacks, destroys the player, and may then free the window's data.
 */
QV_API int QV_DestroyInstance(int iHandle);

#ifdef __cplusplus
}
#endif

#endif
