/*
 * Turns the tables of WindowLayout into live Qt controls and puts them in place. buildWindowLayout
 * walks the containers in order, has makeControl create an object for each entry, then names it
 * and applies its geometry and state. The object names are the link between the two public
 * functions: placeWindowControls finds the window's own controls again by name whenever the client
 * size changes. The objects have Qt parents, so they are destroyed along with the window.
 */
#include "app/LayoutBuilder.h"

#include "app/WindowLayout.h"
#include "app/controls/CaptionLabel.h"
#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "app/controls/FileDialogControl.h"
#include "app/controls/GroupBox.h"
#include "app/controls/KeyButton.h"
#include "app/controls/ListView.h"
#include "app/controls/PictureBox.h"

#include <QCheckBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

using namespace WindowLayout;

namespace {

// Default has no colour of its own and comes out as an invalid QColor, so callers must either
// check for it first or pass it on knowingly.
QColor colourOf(Colour colour) {
    switch (colour) {
    case Colour::Red:
        return QColor(255, 0, 0);
    case Colour::Green:
        return QColor(0, 128, 0);
    case Colour::Blue:
        return QColor(0, 136, 255);
    case Colour::Black:
        return QColor(0, 0, 0);
    case Colour::Default:
        break;
    }
    return QColor();
}

// With Default the widget's palette stays untouched, and the widget goes on following the colours
// it inherits.
void setTextColour(QWidget* widget, Colour colour, QPalette::ColorRole role) {
    if (colour == Colour::Default)
        return;
    QPalette palette = widget->palette();
    // Without a colour group, setColor writes the active, inactive and disabled groups alike, so a
    // coloured text keeps its colour when the control is disabled.
    palette.setColor(role, colourOf(colour));
    widget->setPalette(palette);
}

QLabel* makeLabel(const Control& c, QWidget* parent) {
    auto* label = c.kind == Kind::TransparentLabel ? new CaptionLabel(parent) : new QLabel(parent);
    label->setText(QString::fromUtf8(c.text));
    label->setWordWrap(c.look & Wraps);
    // Wrapped text starts at the top of its area, a single line sits in the middle: Wraps with
    // Centred gives AlignHCenter | AlignTop.
    const Qt::Alignment vertical = (c.look & Wraps) ? Qt::AlignTop : Qt::AlignVCenter;
    label->setAlignment(((c.look & Centred) ? Qt::AlignHCenter : Qt::AlignLeft) | vertical);
    setTextColour(label, c.colour, QPalette::WindowText);
    // A label hides what lies under it; only a transparent label lets the picture show through.
    label->setAutoFillBackground(c.kind == Kind::Label);
    return label;
}

EditBox* makeEditBox(const Control& c, QWidget* parent) {
    auto* box = new EditBox(parent);
    box->setText(QString::fromUtf8(c.text));
    box->setAlignment((c.look & Centred) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    if (c.look & SingleBorder)
        box->setSingleBorder();
    if (c.look & IntegerInput)
        box->setInputMode(EditBox::Integer);
    setTextColour(box, c.colour, QPalette::Text);
    // A text longer than the box then shows its beginning, not its end.
    box->setCursorPosition(0);
    return box;
}

GroupBox* makeGroupBox(const Control& c, QWidget* parent) {
    auto* group = new GroupBox(QString::fromUtf8(c.text), parent);
    // Default is passed on here as an invalid colour, as setTextColour and its check are not used.
    group->setCaptionColour(colourOf(c.colour));
    return group;
}

ListView* makeListView(QWidget* parent) {
    auto* list = new ListView(parent);
    list->setColumnWidths({kSerialColumnWidth, kDescriptionColumnWidth});
    return list;
}

QStatusBar* makeStatusBar(QWidget* window) {
    auto* bar = new QStatusBar(window);
    bar->setSizeGripEnabled(false);
    auto* first =
        new QLabel(QStringLiteral("本软件旨在添加、管理和查找相关的图片 欢迎大家多多点评指正"), bar);
    first->setToolTip(QStringLiteral("本软件旨在管理特定意义的图片 欢迎大家多多点评指正"));
    // The first panel takes what a wider window gives, so that the second stays at the right end.
    first->setMinimumWidth(550 - 4);
    auto* second = new QLabel(QStringLiteral("制作者：苇岚"), bar);
    second->setFixedWidth(110);
    bar->addWidget(first, 1);
    bar->addWidget(second);
    return bar;
}

// The text of an entry must never be null: a combo box reads its first character to tell whether
// there is a built-in item.
QObject* makeControl(const Control& c, QWidget* parent, QWidget* window, FileDialogService* fileDialog) {
    switch (c.kind) {
    case Kind::Label:
    case Kind::TransparentLabel:
        return makeLabel(c, parent);
    case Kind::EditBox:
        return makeEditBox(c, parent);
    case Kind::Button:
        return new KeyButton(QString::fromUtf8(c.text), parent);
    case Kind::CheckBox: {
        auto* box = new QCheckBox(QString::fromUtf8(c.text), parent);
        setTextColour(box, c.colour, QPalette::WindowText);
        return box;
    }
    case Kind::ComboBox: {
        auto* box = new ComboBox(parent);
        // A combo box's text is its one built-in item, with item value 0, current from the start.
        if (*c.text) {
            box->insertValueItem(0, QString::fromUtf8(c.text), 0);
            box->setCurrentItem(0);
        }
        return box;
    }
    case Kind::GroupBox:
        return makeGroupBox(c, parent);
    case Kind::ListView:
        return makeListView(parent);
    case Kind::PictureBox:
        return new PictureBox(parent);
    case Kind::StatusBar:
        return makeStatusBar(window);
    case Kind::Timer: {
        // A timer runs only when a handler starts it: one bound to nothing (secondTimer) would only wake
        // the idle window once a second.
        auto* timer = new QTimer(window);
        // The entry's text is the interval in milliseconds: "250" gives 250, and a text that is no
        // number gives 0.
        timer->setInterval(QByteArray(c.text).toInt());
        return timer;
    }
    case Kind::FileDialog:
        return new FileDialogControl(fileDialog, window);
    }
    // Reached only by a kind without a case above. The caller names the result at once, so a kind
    // used in the layout needs its case here.
    return nullptr;
}

} // namespace

void buildWindowLayout(QWidget* window, FileDialogService* fileDialog) {
    QHash<QString, QWidget*> parents{{QStringLiteral("MainWindow"), window}};
    QList<QWidget*> overLater;
    for (const Container& container : containers()) {
        // A container must come after the one that holds its control, as its name is known only
        // once that control is built.
        QWidget* parent = parents.value(QString::fromUtf8(container.name));
        Q_ASSERT(parent);
        for (const Control& c : container.controls) {
            QObject* object = makeControl(c, parent, window, fileDialog);
            object->setObjectName(QString::fromUtf8(c.name));
            // Timers and the file dialog are no widgets: they get a name, but no geometry or
            // state.
            auto* widget = qobject_cast<QWidget*>(object);
            if (!widget)
                continue;
            if (qobject_cast<PictureBox*>(parent))
                widget->setGeometry(captionGeometry(c));
            else
                widget->setGeometry(c.x, c.y, c.width, c.height);
            widget->setEnabled(!(c.look & Disabled));
            widget->setVisible(!(c.look & Hidden));
            if (c.kind == Kind::GroupBox || c.kind == Kind::PictureBox)
                parents.insert(widget->objectName(), widget);
            if (c.look & OverLater)
                overLater.append(widget);
        }
    }
    // Later siblings lie above earlier ones, so raising has to wait until all controls exist.
    for (QWidget* widget : overLater)
        widget->raise();
    // Replaces the table geometry of the window's direct children by the same rule that resizing
    // uses.
    placeWindowControls(window, kClientSize);
}

void placeWindowControls(QWidget* window, QSize clientSize) {
    // The first container must be the window's own. Names that belong to no direct child widget,
    // such as a timer's, are passed over.
    for (const Control& c : containers().constFirst().controls)
        if (auto* widget = window->findChild<QWidget*>(QString::fromUtf8(c.name), Qt::FindDirectChildrenOnly))
            widget->setGeometry(placeInWindow(c, clientSize));
}
