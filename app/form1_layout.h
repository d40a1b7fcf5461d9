#pragma once

#include <QFont>

#include <span>

namespace app {

enum class ControlKind
{
    CommandButton,
    Frame,
    Label,
    TextBox,
    PictureBox
};

// The fonts of the layout. Every control names one; none inherits from its container.
enum class FontId
{
    Window,
    Bold,
    OkButton,
    ExitButton,
    FrameCaption,
    ResultHeading
};

struct FontSpec
{
    const char *face;
    const char *fallback; // a face from Debian's packages that shows Cyrillic
    double points;
    int weight; // 400 regular, 700 bold
    bool italic;
    bool underline;
};

// One control of the stored layout: places and sizes in twips, relative to the
// container's outer top-left corner.
struct ControlLayout
{
    const char *name;
    ControlKind kind;
    const char *container;
    const char *caption; // UTF-8; nullptr for controls without a caption
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
    FontId font;
};

inline constexpr int TwipsPerPixel = 15; // 1440 twips an inch at 96 dpi
inline constexpr int ClientWidthTwips = 10230;
inline constexpr int ClientHeightTwips = 8340;
inline constexpr int EntryFieldMaxLength = 32766;

// Twips to logical pixels; Qt's device-pixel-ratio scaling takes it from there.
[[nodiscard]] constexpr int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

// The 30 controls of the window, in creation order (containers first).
[[nodiscard]] std::span<const ControlLayout> Form1Layout();

[[nodiscard]] const FontSpec &FontOf(FontId id);

// Sized in pixels (points * 96 / 72), so a caption fits its fixed control at any dpi.
[[nodiscard]] QFont MakeFont(FontId id);

} // namespace app
