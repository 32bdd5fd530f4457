/*
 * ServeRtsp <port> <any|udp|udp-refusing-tcp> <none|basic|digest> <user> <password> <pipeline>
 *
 * Serves a GStreamer pipeline at rtsp://127.0.0.1:<port>/camera, from its beginning for each client. It prints the
 * port once it listens (0 takes a free one), and then each request that it is sent. With udp-refusing-tcp it answers a
 * SETUP over TCP with 400, as some servers do, in place of the 461 that names a transport it lacks.
 */
#include <gst/rtsp-server/rtsp-server.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    kPort = 1,
    kTransport,
    kLogin,
    kUser,
    kPassword,
    kPipeline,
    kArgumentCount
};

static const char kRole[] = "viewer";
static const char kRefusingTcp[] = "udp-refusing-tcp";

static gboolean g_refusesTcp = FALSE;

static GstRTSPAuth* MakeAuth(char** arguments)
{
    GstRTSPAuth* auth = gst_rtsp_auth_new();
    GstRTSPToken* token = gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, kRole, NULL);
    if (strcmp(arguments[kLogin], "digest") == 0)
    {
        gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_DIGEST);
        gst_rtsp_auth_add_digest(auth, arguments[kUser], arguments[kPassword], token);
    }
    else
    {
        gst_rtsp_auth_add_basic(auth, gst_rtsp_auth_make_basic(arguments[kUser], arguments[kPassword]), token);
    }
    return auth;
}

static GstRTSPMediaFactory* MakeFactory(char** arguments)
{
    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(factory, arguments[kPipeline]);
    gst_rtsp_media_factory_add_role(factory, kRole, GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                    GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, NULL);
    if (strcmp(arguments[kTransport], "udp") == 0 || g_refusesTcp)
    {
        gst_rtsp_media_factory_set_protocols(factory, GST_RTSP_LOWER_TRANS_UDP);
    }
    return factory;
}

/* One line: the method, the URL, the client's port and the transport that it asks for. */
static GstRTSPStatusCode PrintRequest(GstRTSPClient* client, GstRTSPContext* context, gpointer unused)
{
    GSocket* socket = gst_rtsp_connection_get_read_socket(gst_rtsp_client_get_connection(client));
    GSocketAddress* peer = g_socket_get_remote_address(socket, NULL);
    gchar* transport = "";
    gst_rtsp_message_get_header(context->request, GST_RTSP_HDR_TRANSPORT, &transport, 0);
    printf("%s %s from %d %s\n", gst_rtsp_method_as_text(context->method), context->request->type_data.request.uri,
           peer != NULL ? g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(peer)) : 0, transport);
    fflush(stdout);
    g_clear_object(&peer);
    (void)unused;
    const gboolean refused = g_refusesTcp && context->method == GST_RTSP_SETUP && strstr(transport, "TCP") != NULL;
    return refused ? GST_RTSP_STS_BAD_REQUEST : GST_RTSP_STS_OK;
}

static void WatchClient(GstRTSPServer* server, GstRTSPClient* client)
{
    (void)server;
    g_signal_connect(client, "pre-describe-request", G_CALLBACK(PrintRequest), NULL);
    g_signal_connect(client, "pre-setup-request", G_CALLBACK(PrintRequest), NULL);
    g_signal_connect(client, "pre-teardown-request", G_CALLBACK(PrintRequest), NULL);
}

int main(int argc, char** argv)
{
    if (argc != kArgumentCount)
    {
        return EXIT_FAILURE;
    }
    g_refusesTcp = strcmp(argv[kTransport], kRefusingTcp) == 0;
    gst_init(NULL, NULL);
    GstRTSPServer* server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(server, "127.0.0.1");
    gst_rtsp_server_set_service(server, argv[kPort]);
    gst_rtsp_server_set_backlog(server, 64);
    gst_rtsp_mount_points_add_factory(gst_rtsp_server_get_mount_points(server), "/camera", MakeFactory(argv));
    if (strcmp(argv[kLogin], "none") != 0)
    {
        gst_rtsp_server_set_auth(server, MakeAuth(argv));
    }
    g_signal_connect(server, "client-connected", G_CALLBACK(WatchClient), NULL);
    if (gst_rtsp_server_attach(server, NULL) == 0)
    {
        return EXIT_FAILURE;
    }
    printf("%d\n", gst_rtsp_server_get_bound_port(server));
    fflush(stdout);
    g_main_loop_run(g_main_loop_new(NULL, FALSE));
    return EXIT_SUCCESS;
}
