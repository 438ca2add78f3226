#pragma once

#include <QComboBox>

// A drop-down list whose items carry an integer value. Only a user's choice raises
// itemChosen; writing the current item raises nothing.
class ComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Gives the position, or -1 when the item could not be inserted.
    int insertValueItem(int position, const QString& text, int value);
    QString itemTextAt(int index) const; // "" outside the items
    int itemValueAt(int index) const;    // -1 outside the items
    // Keeps position, value and the current item; nothing outside the items or when equal.
    void setItemTextAt(int index, const QString& text);

    int currentItem() const { return currentIndex(); }
    // Above the last item means the last item, below -1 means -1.
    void setCurrentItem(int index);

    // A text a drop-down list stores without showing it.
    void setStoredText(const QString& text) { m_storedText = text; }
    QString storedText() const { return m_storedText; }

    QStringList itemTexts() const;

  signals:
    void itemChosen(int index);

  private:
    QString m_storedText;
};
