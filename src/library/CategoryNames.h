#pragma once

#include <QObject>
#include <QStringList>

// The library's categories as the category file holds them: item texts (the name padded with
// blanks), in order, category k being item k - 1. The category boxes show them; the preview's
// caption names a record's category by them.
class CategoryNames : public QObject {
    Q_OBJECT
  public:
    const QStringList& items() const { return m_items; }
    void load(const QStringList& items);
    void append(const QString& item);
    // Category k (from 1) takes `item`; nothing when there is no such category.
    void rename(int k, const QString& item);
    // What a record's category field names: the category's name without its blanks, or the field
    // itself when no category has that number.
    QString nameOf(const QString& categoryField) const;

  signals:
    void changed();

  private:
    QStringList m_items;
};
