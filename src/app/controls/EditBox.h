#pragma once

#include <QLineEdit>

// A single-line edit box with the events the handlers are bound to. Every write of the text
// raises textChangedEvent once, also when the text stays the same; so does every user change.
class EditBox : public QLineEdit {
    Q_OBJECT
  public:
    // 0 normal; 3 integer text (only digits and "-" can be typed); 7 integer, and on focus loss the
    // text becomes the number it reads as, clamped to 32 bits, with 0 written as an empty text.
    enum InputMode { Normal = 0, IntegerText = 3, Integer = 7 };

    explicit EditBox(QWidget* parent = nullptr);

    void writeText(const QString& text);
    void setInputMode(InputMode mode);
    // A border of one black line around white, in place of the style's sunken frame.
    void setSingleBorder();
    // Esc then raises escapePressed instead of reaching the window (which it would close).
    void setCancelOnEscape(bool cancel) { m_cancelOnEscape = cancel; }
    InputMode inputMode() const { return m_mode; }

  signals:
    void textChangedEvent(const QString& text);
    void gotFocus();
    void lostFocus();
    void leftButtonDown();
    void escapePressed();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    InputMode m_mode = Normal;
    bool m_singleBorder = false;
    bool m_cancelOnEscape = false;
};
