#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The fixed layout of the main window, as data: one table per container. Coordinates are relative
// to the container; a control lies over those listed before it.
namespace WindowLayout {

enum class Kind {
    Label,
    TransparentLabel,
    EditBox,
    Button,
    CheckBox,
    ComboBox,
    GroupBox,
    ListView,
    PictureBox,
    StatusBar,
    Timer,
    FileDialog
};

enum class Colour { Default, Red, Green, Blue, Black };

enum Look : unsigned {
    Plain = 0,
    Hidden = 1 << 0,
    Disabled = 1 << 1,
    Centred = 1 << 2,         // text centred
    Wraps = 1 << 3,           // text wraps onto more lines
    SingleBorder = 1 << 4,    // a single-line border instead of the sunken one
    ColouredCaption = 1 << 5, // the colour applies to a group box's or check box's caption
    IntegerInput = 1 << 6,    // edit box in integer input mode
    OverLater = 1 << 7,       // lies over the controls listed after it, whose edge reaches under it
};

struct Control {
    const char* name;
    Kind kind;
    int x, y, width, height;
    // A timer's text is its period in milliseconds, a combo box's its one built-in item.
    const char* text;
    Colour colour = Colour::Default;
    unsigned look = Plain;
};

struct Container {
    const char* name; // "MainWindow" for the window itself
    QList<Control> controls;
};

const QList<Container>& containers();

// Where a caption over the picture (a control of the picture box) lies: its place in the table, kept inside
// the picture box's frame, so that no text is cut by it; the category's caption, which names the
// category, reaches as far as the description's.
QRect captionGeometry(const Control& caption);

// The window's outer size, and its client area inside the frame (4 px each side, 30 px caption),
// at their smallest: the layout's own size.
inline constexpr QSize kOuterSize{663, 545};
inline constexpr QSize kClientSize{655, 511};
inline constexpr int kStatusBarHeight = 20;

// Where a control of the window itself lies in a client area of `clientSize` (at least
// kClientSize): the preview takes the extra width and height, the list the extra height; what
// lies below them moves down with their bottom edge, and the groups over and under the preview
// stay centred on it. The status bar spans the bottom edge.
QRect placeInWindow(const Control& control, QSize clientSize);

// The column titles and widths of the list.
inline constexpr int kSerialColumnWidth = 37;
inline constexpr int kDescriptionColumnWidth = 189;

} // namespace WindowLayout
