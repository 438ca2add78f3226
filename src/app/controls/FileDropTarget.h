#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class QWidget;

// Lets file addresses (text/uri-list, as file managers drag them) be dropped on the widgets it is
// installed on, in place of what those widgets would do with the drop.
class FileDropTarget : public QObject {
    Q_OBJECT
  public:
    explicit FileDropTarget(QObject* parent) : QObject(parent) {}
    void install(QWidget* widget);

  signals:
    void dropped(const QList<QUrl>& addresses);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
