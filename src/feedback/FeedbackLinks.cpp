/*
 * Opens the contact and group addresses through the platform services, and copies the download
 * address to the clipboard, showing a notice that stays until hideCopyNotice is called.
 */
#include "feedback/FeedbackLinks.h"

#include "app/Addresses.h"
#include "app/controls/EditBox.h"
#include "library/platform/PlatformServices.h"

#include <QLabel>

// `services` is kept by reference and must outlive this object.
FeedbackLinks::FeedbackLinks(const Controls& controls, PlatformServices& services)
    : ui(controls), services(services) {}

void FeedbackLinks::contactAuthor() {
    services.addresses.open(QString::fromUtf8(Addresses::kContact));
}

void FeedbackLinks::joinGroup() {
    services.addresses.open(QString::fromUtf8(Addresses::kGroup));
}

void FeedbackLinks::copyDownloadAddress() {
    services.clipboard.setText(ui.downloadAddressBox->text());
    ui.copiedNoticeLabel->show();
}

void FeedbackLinks::hideCopyNotice() {
    ui.copiedNoticeLabel->hide();
}
