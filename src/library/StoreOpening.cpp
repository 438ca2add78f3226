/*
 * Takes the folder's lock on the calling thread, then opens the store on another, so the caller
 * can go on until finish() waits for the outcome. Without the lock no task starts, and finish()
 * reports the lock's problem.
 */
#include "StoreOpening.h"

#include "LibraryLayout.h"
#include "LibraryLock.h"
#include "PictureStore.h"
#include "StorePassword.h"

#include <QDir>

StoreOpening::StoreOpening(LibraryLock& lock, PictureStore& store, const QString& folder) {
    if (!lock.acquire(folder, &m_lockProblem))
        return;
    const QString file = QDir(folder).filePath(LibraryLayout::kStoreFileName);
    m_result = std::async(std::launch::async, [&store, file] {
        Result result;
        result.reason = storePasswordProblem();
        if (result.reason.isEmpty()) {
            QString password = storePassword();
            result.opened = store.open(file, password, &result.reason);
            wipePassword(password);
        }
        return result;
    });
}

StoreOpening::~StoreOpening() {
    // The task uses the caller's store by reference, so it must end first.
    if (m_result.valid())
        m_result.wait();
}

bool StoreOpening::finish(QString* reason) {
    if (!m_result.valid()) {
        *reason = m_lockProblem;
        return false;
    }
    // get() empties the future: the outcome can be collected once.
    const Result result = m_result.get();
    *reason = result.reason;
    return result.opened;
}
