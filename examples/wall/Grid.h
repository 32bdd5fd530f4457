#pragma once

#include <xcb/xcb.h>

#include <stdbool.h>

enum
{
    kMaxTiles = 64
};

/// A window that is filled with equal child windows, in rows.
typedef struct Grid
{
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t closeRequest;
    xcb_window_t tiles[kMaxTiles];
    int tileCount;
    void (*onKey)(xcb_keysym_t key); ///< May be null.
} Grid;

/// False when there is no display. The tiles exist in the X server when it returns, so others can draw in them.
bool OpenGrid(Grid* grid, int tileCount);

/// Handles the events that have come, and makes the tiles follow a resize. False once the window has been closed.
bool HandleGridEvents(Grid* grid);

void CloseGrid(Grid* grid);
