#include "feedback/FeedbackLinks.h"

#include "app/Addresses.h"
#include "app/MainWindowControls.h"
#include "library/platform/PlatformServices.h"

FeedbackLinks::FeedbackLinks(MainWindowControls& ui, PlatformServices& services)
    : ui(ui), services(services) {}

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
