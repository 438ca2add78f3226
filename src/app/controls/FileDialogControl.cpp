/*
 * Passes the stored title, filter and file name to the dialog service, so a confirmed path is
 * handed in again at the next opening.
 */
#include "app/controls/FileDialogControl.h"

#include "library/platform/PlatformServices.h"

FileDialogControl::FileDialogControl(FileDialogService* service, QObject* parent)
    : QObject(parent), m_service(service) {}

bool FileDialogControl::open() {
    if (!m_service)
        return false;
    const std::optional<QString> chosen = m_service->openFile(m_title, m_filter, m_fileName);
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}
