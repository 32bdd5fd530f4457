#pragma once

#include "Decoder/Render/WindowImage.h"
#include "Decoder/Types.h"

#include <optional>

namespace FRAMIX
{

/// A host's window, opened for drawing. Not thread-safe.
class CWindow
{
public:
    CWindow() = default;
    ~CWindow();

    /// Once. Answers 0 or the code.
    [[nodiscard]] int Open(WindowId window, std::function<void()> onDamage);

    Size GetSize() const { return m_news.size; }
    bool IsDamaged() const { return m_news.damaged; }

    /// A canvas of the window's present size.
    const Canvas& BeginDrawing();
    /// Returns when the window shows the canvas. Answers 0 or the code.
    [[nodiscard]] int EndDrawing();

private:
    [[nodiscard]] int FailureCode() const;

    std::shared_ptr<CDisplay> m_pDisplay;
    CWindowImage::Target m_target;
    WindowNews m_news;
    std::optional<CWindowImage> m_image;
};

} // namespace FRAMIX
