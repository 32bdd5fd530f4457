#pragma once

#include <xcb/xcb.h>

#include <pthread.h>
#include <stdbool.h>

enum
{
    kMaxTiles = 64,
    kMaxCaption = 512
};

/// A window that is filled with equal child windows, in rows. A tile may have a caption, which is drawn in it.
typedef struct Grid
{
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t closeRequest;
    xcb_window_t tiles[kMaxTiles];
    int tileCount;
    uint32_t tileWidth;
    void (*onKey)(xcb_keysym_t key); ///< May be null.

    xcb_gcontext_t captionPen; ///< White on black in the server's fixed font; 0 if it has none.
    uint16_t captionLineHeight;
    uint16_t captionAscent;
    uint16_t captionCharWidth;
    pthread_mutex_t captionLock;
    char captions[kMaxTiles][kMaxCaption]; ///< Under the lock; empty for a tile without one.
} Grid;

/// False when there is no display. The tiles exist in the X server when it returns, so others can draw in them.
bool OpenGrid(Grid* grid, int tileCount);

/// Handles the events that have come, makes the tiles follow a resize and draws their captions. False once the window
/// has been closed.
bool HandleGridEvents(Grid* grid);

/// Writes a text over a tile, in lines that break at blanks and at line breaks, from now until the grid is closed.
/// Any thread may call it: the thread of HandleGridEvents draws it.
void CaptionTile(Grid* grid, int tile, const char* caption);

void CloseGrid(Grid* grid);
