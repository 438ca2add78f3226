#pragma once

#include <QObject>
#include <QString>

class FileDialogService;

// The file-open dialog of the window: it keeps its title, filter and file name for the whole run.
// A confirmed opening stores the chosen full path as the file name; a cancelled one changes nothing.
class FileDialogControl : public QObject {
    Q_OBJECT
  public:
    FileDialogControl(FileDialogService* service, QObject* parent);

    void setService(FileDialogService* service) { m_service = service; }
    void setTitle(const QString& title) { m_title = title; }
    void setFilter(const QString& filter) { m_filter = filter; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString title() const { return m_title; }
    QString filter() const { return m_filter; }
    QString fileName() const { return m_fileName; }

    // Opens the dialog and waits; true when the user confirmed a file.
    bool open();

  private:
    FileDialogService* m_service;
    QString m_title, m_filter, m_fileName;
};
