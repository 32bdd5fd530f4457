/**
 * @file
 * What calls answer, and what the message callback reports.
 */
#ifndef QUORVID_CODES_H
#define QUORVID_CODES_H

#include <stdint.h>

/**
 * The result of a call: QV_OK, or QV_ERR_BASE + (module << 16) + the module's own code.
 * The modules other than the plug-in keep the numbers of the library that they stand for.
 */
typedef int32_t QVResultCode;

#define QV_OK 0
#define QV_ERR_BASE 0x0E400000

#define QV_MODULE_PLUGIN 0x1 /**< The plug-in itself, and the cloud-storage SDK. */
#define QV_MODULE_SYSTEM 0x2
#define QV_MODULE_DEVICE 0x6
#define QV_MODULE_MULTICAST 0x7
#define QV_MODULE_DECODER 0x8
#define QV_MODULE_KWOMO 0x9
#define QV_MODULE_RIVLET 0xA
#define QV_MODULE_TRANSFER 0xB /**< libcurl. */

/* The plug-in */
#define QV_ERR_FIRST 0x0E410000             /**< A call that answers a value or a code keeps its values below this. */
#define QV_ERR_PARAMS 0x0E410001            /**< A bad argument. */
#define QV_ERR_NOT_PLAYING 0x0E410002       /**< Nothing plays; or something does, for a call that must come first. */
#define QV_ERR_UNSUPPORTED 0x0E410003       /**< Not with this player, source or stream. */
#define QV_ERR_CREATE_FAILED 0x0E410004     /**< An object, buffer or file could not be made. */
#define QV_ERR_NO_DECODER 0x0E410006        /**< No decoder to ask; a live player has none for a speed. */
#define QV_ERR_BUSY 0x0E410007              /**< Not now: an earlier order still runs, or play is paused. */
#define QV_ERR_INVALID_HANDLE 0x0E41000A    /**< No player has this handle. */
#define QV_ERR_NOT_INITIALISED 0x0E41000B   /**< QV_InitEnv has not been called. */
#define QV_ERR_NO_RESOURCES 0x0E41000C      /**< No free handle, or no memory for a player. */
#define QV_ERR_BUFFER_TOO_SMALL 0x0E41000D  /**< The answer does not fit the host's buffer. */
#define QV_ERR_NO_SESSION 0x0E410012        /**< The source has no session with its SDK. */
#define QV_ERR_NO_SOURCE 0x0E410013         /**< The player has no stream source. */
#define QV_ERR_STREAM_NOT_OPEN 0x0E410014   /**< The source has no open stream. */
#define QV_ERR_KLS_INIT 0x0E410022          /**< The KLS client did not start, or refused its settings. */
#define QV_ERR_INSTANT_INIT 0x0E410025      /**< The instant-replay buffer could not be set up. */
#define QV_ERR_NO_INSTANT_DATA 0x0E410028   /**< There is no instant-replay buffer to save. */
#define QV_ERR_SESSION_FAILED 0x0E410029    /**< The SDK gave no usable session or stream handle. */
#define QV_ERR_NOT_CONNECTED 0x0E41002A     /**< Data came while the source was not connected. */
#define QV_ERR_GATEWAY_BROKEN 0x0E41002B    /**< The gateway's stream broke off. */
#define QV_ERR_GATEWAY_STREAM 0x0E41002C    /**< The gateway reported another fault of its stream. */
#define QV_ERR_GATEWAY_NOTICE 0x0E41002D    /**< The gateway sent an exception notice. */
#define QV_ERR_NO_FILE_PATH 0x0E41002E      /**< No file has been written, so there is no path to give. */
#define QV_ERR_KLS_ENTRY_MISSING 0x0E410030 /**< The KLS client lacks a function, or is not loaded. */
#define QV_ERR_KLS_LOAD 0x0E410031          /**< The KLS client could not be loaded. */
#define QV_ERR_END_OF_FILE 0x0E410032       /**< A step past the last picture of a file. */
#define QV_ERR_DECODE_PROCESS_START 0x0E410033    /**< The decode process did not start. */
#define QV_ERR_RIVLET_ENTRY_MISSING 0x0E410035    /**< The Rivlet client lacks a function, or is not loaded. */
#define QV_ERR_CLIENT_UNAVAILABLE 0x0E410036      /**< No Rivlet client to load, or a multicast function missing. */
#define QV_ERR_DECODE_PROCESS_RESTARTS 0x0E410038 /**< The decoder cannot start while its process restarts. */
#define QV_ERR_DECODER_START 0x0E41003B           /**< The decoder could not start on the stream. */
#define QV_ERR_ANALYSIS_BASE 0x0E4103E8           /**< Plus the stream analyser's own error. */
#define QV_ERR_ANALYSIS_NO_HANDLE 0x0E4103F6      /**< No stream analyser exists for the stream. */
#define QV_ERR_ANALYSIS_OTHER 0x0E41044B          /**< The stream could not be analysed. */
#define QV_ERR_SDK_ENTRY_MISSING 0x0E414650       /**< A source SDK lacks a function, or is not loaded. */
#define QV_ERR_DEVICE_SDK_LOAD 0x0E414651         /**< The device SDK could not be loaded. */
#define QV_ERR_OUT_OF_RANGE 0x0E414652            /**< The time lies outside the range being played. */

/* Cloud storage */
#define QV_ERR_CLOUD_NO_LOGIN_ENTRY 0x0E414269 /**< The SDK has no login function. */
#define QV_ERR_CLOUD_READ 0x0E41464E           /**< Too many reads of a recording failed. */
#define QV_ERR_CLOUD_OTHER 0x0E41464F          /**< Any other failure, a refused login among them. */

/* The operating system */
#define QV_ERR_SYSTEM_OTHER 0x0E420063

/* The device SDK */
#define QV_ERR_DEVICE_TIMEOUT 0x0E460009      /**< The camera has fallen silent. */
#define QV_ERR_DEVICE_PARAMS 0x0E460011       /**< The SDK was given a bad argument. */
#define QV_ERR_DEVICE_OTHER 0x0E46015D        /**< Any other failure. */
#define QV_ERR_DEVICE_NO_LOGIN 0x0E46015E     /**< The request's login is -1. */
#define QV_ERR_DEVICE_NO_KEY_FRAME 0x0E46015F /**< No key frame can be asked for on this stream type. */

/* The decoder */
#define QV_ERR_CLIP_WRITE 0x0E480007     /**< A clip's file could not be made or written. */
#define QV_ERR_STEP_TIMEOUT 0x0E48001F   /**< No picture came in time for a step. */
#define QV_ERR_DECODER_OTHER 0x0E480063  /**< A failure for which the decoder gave no code. */
#define QV_ERR_CLIP_PATH_LONG 0x0E489C4C /**< A clip's path has more than 256 characters. */

/* Kwomo */
#define QV_ERR_KWOMO_NOT_LOADED 0x0E492329 /**< The SDK could not be loaded, or QV_InitEnv_Kwomo was not called. */
#define QV_ERR_KWOMO_RELEASE 0x0E49232A    /**< The SDK refused to end. */
#define QV_ERR_KWOMO_OTHER 0x0E49270F      /**< Any other failure. */

/* Failures of the other libraries that have no number of their own */
#define QV_ERR_MULTICAST_OTHER 0x0E47270F
#define QV_ERR_RIVLET_OTHER 0x0E4A270F
#define QV_ERR_TRANSFER_OTHER 0x0E4B0061

/* Who a status comes from: the type argument of the message callback. */
#define QV_STATUS_TYPE_PLAYER 1
#define QV_STATUS_TYPE_STREAM 5
#define QV_STATUS_TYPE_DECODER 8
#define QV_STATUS_TYPE_KWOMO 9
#define QV_STATUS_TYPE_RIVLET 10

/* Statuses of the stream. A connect that fails is QV_STATUS_STREAM_FAILED, with a code that says why, from the device,
 * Dahua, multicast, MQC and Kwomo cameras and from the recorded sources. A live KLS or Rivlet URL whose client tells
 * the reason, as it does for a wrong login or path, a closed port, a camera that never answers or a URL that it cannot
 * read, reports QV_STATUS_STREAM_ABNORMAL in its place (live.h), and so does a Kwomo recording whose search the SDK
 * reports as failed, or whose token it refuses (playback.h). */
#define QV_STATUS_STREAM_STARTED 0             /**< The source has connected, or a new stream of it has begun. */
#define QV_STATUS_STREAM_FAILED 1              /**< It could not connect; the error code says why. */
#define QV_STATUS_STREAM_STOPPED 2             /**< It has stopped. */
#define QV_STATUS_STREAM_STOP_FAILED 3         /**< A stop found no open stream. */
#define QV_STATUS_STREAM_FINISHED 4            /**< The last block of a recording has arrived. */
#define QV_STATUS_STREAM_ABNORMAL 5            /**< The stream broke off or fell silent; or see above. */
#define QV_STATUS_NEW_STREAM_HEAD 6            /**< A further stream head has arrived. */
#define QV_STATUS_DECODE_FINISHED 7            /**< The last picture of a recording, or of a broken live stream. */
#define QV_STATUS_NEW_STREAM 8                 /**< The first data after a seek or a change of mode. */
#define QV_STATUS_CONVERT_FAILED 10            /**< The device refused the play conversion. */
#define QV_STATUS_STEP_STREAM_FINISHED 50      /**< In place of QV_STATUS_STREAM_FINISHED while stepping forward, */
#define QV_STATUS_STEP_BACK_STREAM_FINISHED 51 /**< and backward. */
#define QV_STATUS_STEP_DECODE_FINISHED 52      /**< In place of QV_STATUS_DECODE_FINISHED while stepping forward, */
#define QV_STATUS_STEP_BACK_DECODE_FINISHED 53 /**< and backward. */

/* Statuses of the decoder, of clips and of files */
#define QV_STATUS_DECODE_IDLE 100 /**< Never comes: this decoder has no idle state to tell. */
#define QV_STATUS_DECODE_STARTED 101
#define QV_STATUS_DECODE_FAILED 102      /**< The decoder could not start; never comes, as this one gives 113 then. */
#define QV_STATUS_CLIP_FAILED 105        /**< Never comes: a clip that cannot start is refused by its call. */
#define QV_STATUS_CLIP_EXCEPTION 106     /**< A write failed, and the clip has stopped. */
#define QV_STATUS_SNAPSHOT_SAVED 110     /**< The text is the picture's path. */
#define QV_STATUS_NEED_KEY 111           /**< The stream or file is encrypted. */
#define QV_STATUS_GPU_DECODING 112       /**< Never comes: the decoder uses no GPU. */
#define QV_STATUS_DECODE_START_ERROR 113 /**< The decoder refused the stream's head. */
#define QV_STATUS_DECODE_EXCEPTION 114
#define QV_STATUS_DECODER_NOTICE 115    /**< The text is the decoder's own. */
#define QV_STATUS_FIRST_PICTURE 116     /**< The first picture is on the screen. */
#define QV_STATUS_RECORD_FINISHED 117   /**< A clip has reached its greatest size. */
#define QV_STATUS_FILE_FINISHED 119     /**< A file or an instant replay has played to its end. */
#define QV_STATUS_QUALITY_INFO 125      /**< Goes into the play-quality report, not to the host. */
#define QV_STATUS_KWOMO_MESSAGE 126     /**< A message of the Kwomo SDK, for a host that has asked for them. */
#define QV_STATUS_SOFTWARE_DECODING 127 /**< The GPU was asked for, and software is used. */
#define QV_STATUS_SYNC_WAITING 128      /**< The player has waited long for its group. */
#define QV_STATUS_FIRST_SCREEN_INFO 130 /**< Goes into the first-screen report, not to the host. */
#define QV_STATUS_DECODE_TIME_INFO 133  /**< Not passed to the host. */
/** The first picture after a start, a clear or a seek; often also after a step, a turn or the end of frame mode. */
#define QV_STATUS_SEEK_RENDERED 134
#define QV_STATUS_NEXT_DECODE_TIME_INFO 135 /**< Not passed to the host. */
#define QV_STATUS_SYNC_RESUMED 136          /**< The long wait is over. */

/* Statuses of the player */
#define QV_STATUS_LINK_CONFIG 200 /**< The text is the server's link-detection configuration, in JSON. */
#define QV_STATUS_SYNC_SEEK_FAILED 301
#define QV_STATUS_SYNC_MODE_FAILED 303
#define QV_STATUS_SYNC_STEP_FAILED 305
#define QV_STATUS_SYNC_PICTURE_FAILED 307
#define QV_STATUS_OPTIMISED 320 /**< The source seeks and turns without being opened again. */
#define QV_STATUS_NOT_OPTIMISED 321
#define QV_STATUS_REVERSIBLE 322 /**< The source can play backward. */
#define QV_STATUS_NOT_REVERSIBLE 323
#define QV_STATUS_SEEKABLE 350

/* Statuses of a decode process. The decoder runs in the host's process, so none of them comes. */
#define QV_STATUS_PROCESS_EXCEPTION 500    /**< The process broke off. */
#define QV_STATUS_PROCESS_START_FAILED 501 /**< It did not start. */
#define QV_STATUS_PROCESS_LOST 502         /**< In place of 501, once the process has played. */
#define QV_STATUS_PROCESS_RESTARTED 503    /**< It has started again. */

#endif
