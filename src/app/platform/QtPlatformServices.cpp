#include "app/platform/QtPlatformServices.h"

#include "library/platform/PictureMimeData.h"

#include <QClipboard>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The window manager cuts a title short where the box is narrower than the title beside the title
// bar's icon and buttons: a box with a short text ("第41张图片添加成功！") is made wide enough.
void widenForTitle(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // The icon, the three buttons and their margins take about as much as eight lines are high.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    // The box takes its width from its layout when it is shown.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
}

} // namespace

MessageBoxService::Answer QtMessageBox::present(const QString& text, Style style, const QString& title,
                                                const QString& details) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setDetailedText(details);
    switch (style) {
    case Style::Question:
    case Style::RiskyQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case Style::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Style::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Style::Ok:
    case Style::YesNo:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (asksYesOrNo(style)) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        box.setDefaultButton(style == Style::RiskyQuestion ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    }
    widenForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

std::optional<QString> QtFileDialog::openFile(const QString& title, const QString& filter,
                                              const QString& fileName) {
    // The filter is "description|pattern" pairs; a description alone lists every file.
    const QStringList parts = filter.split(u'|');
    // "Pictures|*.jpg;*.bmp" becomes "Pictures (*.jpg *.bmp)", the form Qt reads. A last part
    // without a partner is left out.
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
    if (filters.isEmpty() && !filter.isEmpty())
        filters.append(filter + QStringLiteral(" (*)"));
    // The first opening of a run starts in the user's pictures; later ones where the last chosen
    // file was, with that file selected.
    QString start = fileName;
    if (start.isEmpty()) {
        // The location can be empty or name a folder that was never made; the home folder stands
        // in for both.
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (start.isEmpty() || !QFileInfo(start).isDir())
            start = QDir::homePath();
    }
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, title, start, filters.join(QStringLiteral(";;")));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtPasswordPrompt::askPassword(const QString& title, const QString& text) {
    bool accepted = false;
    QString password = QInputDialog::getText(nullptr, title, text, QLineEdit::Password, QString(), &accepted,
                                             Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The flag, not the text, tells a cancelled prompt from an empty password that was confirmed.
    if (accepted)
        return password;
    return std::nullopt;
}

void DesktopAddressOpener::open(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

void DesktopAddressOpener::showInFolder(const QString& path) {
    // The file managers' common interface selects the file; without one, the folder is opened.
    QDBusInterface fileManager(QStringLiteral("org.freedesktop.FileManager1"),
                               QStringLiteral("/org/freedesktop/FileManager1"),
                               QStringLiteral("org.freedesktop.FileManager1"));
    if (fileManager.isValid()) {
        // The call waits for the file manager's reply; an error reply goes on to the plain folder
        // below.
        const QDBusMessage reply = fileManager.call(
            QStringLiteral("ShowItems"), QStringList{QUrl::fromLocalFile(path).toString()}, QString());
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    // open() parses its argument as a URL, so the folder's path is made a file URL first.
    open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()).toString());
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtClipboard::setPicture(const QImage& picture, const QString& path, const QByteArray& animation) {
    // The clipboard takes ownership of the MIME data, so nothing is deleted here.
    QGuiApplication::clipboard()->setMimeData(pictureMimeData(picture, path, animation), QClipboard::Clipboard);
}

// The data stay the clipboard's: the caller must not delete them, nor keep the pointer once the
// clipboard may have changed.
const QMimeData* QtClipboard::content() const {
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}
