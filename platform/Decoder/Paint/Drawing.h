#pragma once

#include "Decoder/Paint/Ink.h"
#include "Decoder/Paint/Mask.h"
#include "Decoder/Render/Geometry.h"

#include <span>

// Painting on a window's pixels. Places are in pixels, and may lie far outside.

namespace FRAMIX
{

/// Where spots of the picture lie in the window. However deep the zoom, each is a finite number.
std::vector<Point> ToWindow(std::span<const Point> spots, const ViewGeometry& geometry);

/// A smooth line through the points. Where it crosses itself it is no more opaque than elsewhere.
void Stroke(const Canvas& canvas, std::span<const Point> points, bool closed, double lineWidth, Ink ink);

/// The inside of a polygon, by the even-odd rule.
void Fill(const Canvas& canvas, std::span<const Point> points, Ink ink);

void Stamp(const Canvas& canvas, const Mask& mask, Point at, Ink ink);

} // namespace FRAMIX
