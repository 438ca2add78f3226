#include "app/controls/EditBox.h"

#include "library/text/TextRules.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &EditBox::textChangedEvent);
}

void EditBox::writeText(const QString& text) {
    {
        const QSignalBlocker quiet(this);
        setText(text);
    }
    // Emitted after the blocker's scope ends, since a blocked object would emit nothing.
    emit textChangedEvent(text);
}

void EditBox::setInputMode(InputMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == Normal)
        setValidator(nullptr);
    else
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), this));
}

void EditBox::setSingleBorder() {
    // Drawn here rather than by a style sheet: a box with one is drawn through the style-sheet
    // style, which parses its rules and matches them at every paint.
    m_singleBorder = true;
    setFrame(false);
    // The line takes a pixel on each side of the text.
    setTextMargins(1, 1, 1, 1);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

void EditBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!m_singleBorder)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void EditBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit gotFocus();
}

void EditBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_mode == Integer) {
        const qint32 value = TextRules::textToInteger(text());
        // Rewritten before lostFocus, so its handlers read the final text.
        writeText(value == 0 ? QString() : TextRules::integerToText(value));
    }
    emit lostFocus();
}

void EditBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftButtonDown();
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    if (m_cancelOnEscape && event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
