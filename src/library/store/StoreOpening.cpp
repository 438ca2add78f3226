#include "library/store/StoreOpening.h"

#include "library/files/LibraryLayout.h"
#include "library/files/LibraryLock.h"
#include "library/settings/StoreCheckSetting.h"
#include "library/store/StorePassword.h"

#include <QDir>

StoreOpening::StoreOpening(LibraryLock& lock, PictureStore& store, const QString& folder, Alongside alongside) {
    // A folder that cannot be locked at all (a missing one, say) has nothing to guard: its
    // store's opening fails and says why. Only another holder stops the start.
    QString problem;
    if (lock.acquire(folder, &problem) == LibraryLock::Result::InUse) {
        m_lockProblem = problem;
        return;
    }
    const QString file = QDir(folder).filePath(LibraryLayout::kStoreFileName);
    m_result = std::async(std::launch::async, [&store, file, folder, alongside = std::move(alongside)] {
        Result result;
        result.opened =
            openWithStorePassword(store, file, &result.reason, StoreCheckSetting::checkedStampOf(folder));
        if (alongside)
            alongside(store, result.opened);
        return result;
    });
}

StoreOpening::~StoreOpening() {
    if (m_result.valid())
        m_result.wait();
}

bool StoreOpening::finish(QString* reason) {
    if (!m_result.valid()) {
        *reason = m_lockProblem;
        return false;
    }
    const Result result = m_result.get();
    *reason = result.reason;
    return result.opened;
}
