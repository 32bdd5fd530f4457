#include "Grid.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    kFirstWidth = 1280,
    kFirstHeight = 720,
    kSentByClient = 0x80, ///< A flag in an event's type.
    kCaptionMargin = 8,
    kMaxTextRequest = 255 ///< Characters in one request to draw text.
};

static xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t request = xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, request, NULL);
    const xcb_atom_t atom = reply != NULL ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

static xcb_window_t MakeWindow(xcb_connection_t* connection, const xcb_screen_t* screen, xcb_window_t parent,
                               uint32_t events)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->black_pixel, events};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, kFirstWidth, kFirstHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    return window;
}

// The library notices a tile's new size by itself.
static void LayOut(Grid* grid, int width, int height)
{
    int columns = 1;
    while (columns * columns < grid->tileCount)
    {
        ++columns;
    }
    const int rows = (grid->tileCount + columns - 1) / columns;
    const uint32_t tileWidth = width > columns ? (uint32_t)(width / columns) : 1;
    const uint32_t tileHeight = height > rows ? (uint32_t)(height / rows) : 1;
    grid->tileWidth = tileWidth;

    for (int tile = 0; tile < grid->tileCount; ++tile)
    {
        const uint32_t place[] = {tile % columns * tileWidth, tile / columns * tileHeight, tileWidth, tileHeight};
        xcb_configure_window(
            grid->connection, grid->tiles[tile],
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, place);
    }
}

/// Leaves the captions undrawn if the server has no such font.
static void OpenCaptionPen(Grid* grid, const xcb_screen_t* screen)
{
    static const char kFont[] = "fixed";
    xcb_connection_t* connection = grid->connection;
    const xcb_font_t font = xcb_generate_id(connection);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_open_font_checked(connection, font, sizeof kFont - 1, kFont));
    if (error != NULL)
    {
        free(error);
        return;
    }
    xcb_query_font_reply_t* metrics = xcb_query_font_reply(connection, xcb_query_font(connection, font), NULL);
    if (metrics != NULL)
    {
        grid->captionAscent = (uint16_t)metrics->font_ascent;
        grid->captionLineHeight = (uint16_t)(metrics->font_ascent + metrics->font_descent);
        grid->captionCharWidth = (uint16_t)metrics->max_bounds.character_width;
        grid->captionPen = xcb_generate_id(connection);
        const uint32_t values[] = {screen->white_pixel, screen->black_pixel, font};
        xcb_create_gc(connection, grid->captionPen, grid->window, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT,
                      values);
        free(metrics);
    }
    xcb_close_font(connection, font); // The pen keeps it.
}

bool OpenGrid(Grid* grid, int tileCount)
{
    static const char kTitle[] = "Quorvid wall";

    xcb_connection_t* connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    *grid = (Grid){.connection = connection,
                   .window = MakeWindow(connection, screen, screen->root,
                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS),
                   .closeRequest = Atom(connection, "WM_DELETE_WINDOW"),
                   .tileCount = tileCount};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, grid->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof kTitle - 1, kTitle);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, grid->window, Atom(connection, "WM_PROTOCOLS"),
                        XCB_ATOM_ATOM, 32, 1, &grid->closeRequest);

    pthread_mutex_init(&grid->captionLock, NULL);
    OpenCaptionPen(grid, screen);

    for (int tile = 0; tile < tileCount; ++tile)
    {
        grid->tiles[tile] = MakeWindow(connection, screen, grid->window, XCB_EVENT_MASK_EXPOSURE);
    }
    LayOut(grid, kFirstWidth, kFirstHeight);
    xcb_map_subwindows(connection, grid->window);
    xcb_map_window(connection, grid->window);

    // The library draws over a connection of its own, so wait until the server has caught up.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
    return true;
}

static xcb_keysym_t KeyOf(xcb_connection_t* connection, xcb_keycode_t code)
{
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(connection, xcb_get_keyboard_mapping(connection, code, 1), NULL);
    const xcb_keysym_t key = reply != NULL ? xcb_get_keyboard_mapping_keysyms(reply)[0] : XCB_NO_SYMBOL;
    free(reply);
    return key;
}

/// How many characters of the text go on its first line: up to its end or a line break, and where a line of `columns`
/// cannot hold that, up to the last blank that it can hold.
static int FirstLineLength(const char* text, int columns)
{
    const int length = (int)strcspn(text, "\n");
    if (length <= columns)
    {
        return length;
    }
    int fitting = columns;
    while (fitting > 0 && text[fitting] != ' ')
    {
        --fitting;
    }
    return fitting > 0 ? fitting : columns;
}

static void DrawCaption(const Grid* grid, xcb_window_t tile, const char* caption)
{
    const int room = (int)grid->tileWidth - 2 * kCaptionMargin;
    const int fitting = room > grid->captionCharWidth ? room / grid->captionCharWidth : 1;
    const int columns = fitting < kMaxTextRequest ? fitting : kMaxTextRequest;
    int baseline = kCaptionMargin + grid->captionAscent;
    for (const char* line = caption; *line != '\0'; baseline += grid->captionLineHeight)
    {
        const int length = FirstLineLength(line, columns);
        xcb_image_text_8(grid->connection, (uint8_t)length, tile, grid->captionPen, kCaptionMargin, (int16_t)baseline,
                         line);
        line += length;
        line += *line == ' ' || *line == '\n' ? 1 : 0;
    }
    xcb_flush(grid->connection);
}

static void DrawCaptionOf(Grid* grid, xcb_window_t window)
{
    for (int tile = 0; tile < grid->tileCount && grid->captionPen != 0; ++tile)
    {
        if (grid->tiles[tile] == window)
        {
            char caption[kMaxCaption];
            pthread_mutex_lock(&grid->captionLock);
            memcpy(caption, grid->captions[tile], sizeof caption);
            pthread_mutex_unlock(&grid->captionLock);
            DrawCaption(grid, window, caption);
        }
    }
}

void CaptionTile(Grid* grid, int tile, const char* caption)
{
    pthread_mutex_lock(&grid->captionLock);
    snprintf(grid->captions[tile], sizeof *grid->captions, "%s", caption);
    pthread_mutex_unlock(&grid->captionLock);
    // This clears the tile, and has the server send the exposure on which HandleGridEvents draws the caption.
    xcb_clear_area(grid->connection, 1, grid->tiles[tile], 0, 0, 0, 0);
    xcb_flush(grid->connection);
}

static bool HandleEvent(Grid* grid, const xcb_generic_event_t* event)
{
    switch (event->response_type & ~kSentByClient)
    {
    case XCB_CONFIGURE_NOTIFY:
    {
        const xcb_configure_notify_event_t* resize = (const xcb_configure_notify_event_t*)event;
        LayOut(grid, resize->width, resize->height);
        xcb_flush(grid->connection);
        return true;
    }
    case XCB_EXPOSE:
    {
        const xcb_expose_event_t* exposure = (const xcb_expose_event_t*)event;
        if (exposure->count == 0) // The last of a series, after which the whole caption is drawn once.
        {
            DrawCaptionOf(grid, exposure->window);
        }
        return true;
    }
    case XCB_KEY_PRESS:
        if (grid->onKey != NULL)
        {
            grid->onKey(KeyOf(grid->connection, ((const xcb_key_press_event_t*)event)->detail));
        }
        return true;
    case XCB_CLIENT_MESSAGE:
        return ((const xcb_client_message_event_t*)event)->data.data32[0] != grid->closeRequest;
    case XCB_DESTROY_NOTIFY:
        return false;
    default:
        return true;
    }
}

bool HandleGridEvents(Grid* grid)
{
    bool open = true;
    for (xcb_generic_event_t* event; open && (event = xcb_poll_for_event(grid->connection)) != NULL; free(event))
    {
        open = HandleEvent(grid, event);
    }
    return open && !xcb_connection_has_error(grid->connection);
}

void CloseGrid(Grid* grid)
{
    xcb_disconnect(grid->connection);
    pthread_mutex_destroy(&grid->captionLock);
}
