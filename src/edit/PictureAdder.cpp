/*
 * Takes a picture from the file dialog, a drop or the clipboard, and files it in the library once
 * the form is complete. Each accepted choice starts two background jobs, one making a fingerprint
 * and one reading text, whose ends are queued back to the window's thread and dropped if another
 * choice has replaced them. Adding needs the fingerprint: without it the request is parked in
 * m_addWhenChecked, and the end of the check runs the add again from the top. The chosen file is
 * the path box's text unless m_pastedFile is set, which takes precedence.
 */
#include "edit/PictureAdder.h"

#include "app/controls/ComboBox.h"
#include "app/controls/EditBox.h"
#include "app/controls/FileDialogControl.h"
#include "app/controls/PictureBox.h"
#include "browse/Preview.h"
#include "edit/FileRefusal.h"
#include "library/LibraryState.h"
#include "library/files/FileOps.h"
#include "library/filing/PictureFiling.h"
#include "library/filing/PictureImport.h"
#include "library/likeness/PictureFingerprints.h"
#include "library/pictures/DecodeJob.h"
#include "library/platform/MessageBoxService.h"
#include "library/platform/PictureMimeData.h"
#include "library/reading/TextReading.h"
#include "library/text/TextRules.h"

#include <QCheckBox>
#include <QFileInfo>

using TextRules::integerToText;

namespace {
// A message names at most this many missing files.
constexpr int kMissingFilesNamed = 10;
} // namespace

PictureAdder::PictureAdder(const Controls& controls, LibraryState& library, PictureFingerprints& fingerprints,
                           MessageBoxService& messages, Preview& preview, std::function<void(const QString&)> say)
    : ui(controls), library(library), messages(messages), preview(preview), fingerprints(fingerprints),
      m_say(std::move(say)) {}

// Both jobs call back through `this`, so they are abandoned before any member goes. Calls already
// queued on m_checkEnds vanish when that object is destroyed.
PictureAdder::~PictureAdder() {
    if (m_checking)
        m_checking->abandon();
    if (m_reading)
        m_reading->abandon();
}

void PictureAdder::startCheck(const PictureSource& source) {
    if (m_checking)
        m_checking->abandon();
    // The old fingerprint goes at once; otherwise an add pressed during the new check would
    // compare and store the previous picture's.
    m_fingerprint.reset();
    // An add that waited for the picture chosen before is not one of this picture.
    if (std::exchange(m_addWhenChecked, false))
        ui.addButton->setEnabled(true);
    // Made on the decoding thread before the job is done, read here after: the job's end orders
    // the two. The whole picture is kept no longer than its fingerprint takes to make.
    auto made = std::make_shared<PictureLikeness::Fingerprint>();
    m_checking = DecodeJob::start(source, QSize(), [made](PictureDecoder::Picture& picture) {
        *made = PictureLikeness::fingerprintOf(picture.image);
        picture = {};
    });
    // Called with the job locked, which abandoning it waits for: the adder is there while it is queued.
    const DecodeJob* job = m_checking.get();
    // The callback carries the job's bare address for comparison and never follows it, so it does
    // not keep the job alive.
    m_checking->whenDone([this, job, made] {
        QMetaObject::invokeMethod(
            &m_checkEnds,
            [this, job, made] {
                // An end queued before the user chose again finds another job here, or none, and
                // its fingerprint is ignored.
                if (m_checking.get() != job)
                    return;
                // Cleared before the result is handed on, because add() takes a set m_checking to
                // mean that a check is still running.
                m_checking.reset();
                checked(*made);
            },
            Qt::QueuedConnection);
    });
}

void PictureAdder::startReading(const PictureSource& source) {
    if (m_reading)
        m_reading->abandon();
    // The reading's end is taken on the window's thread, when it is still the chosen picture's;
    // abandoning it (at the next choice, or with the adder) waits for a call under way.
    auto reading = std::make_shared<const TextReading*>(nullptr);
    // The reading's address is not known until start returns, yet the callback may come sooner. It
    // therefore carries a shared slot, filled below; the slot is read in the queued call, which
    // the window's thread cannot run before this method has finished.
    m_reading = TextReading::start(source, [this, reading](const QString& text, const QString& engineProblem) {
        QMetaObject::invokeMethod(
            &m_checkEnds,
            [this, reading, text, engineProblem] {
                if (m_reading.get() != *reading)
                    return;
                // Without its engine the description stays empty: the user is told why.
                if (!engineProblem.isEmpty())
                    m_say(engineProblem);
                // Also called after an engine problem, so that m_reading is released.
                textRead(text);
            },
            Qt::QueuedConnection);
    });
    *reading = m_reading.get();
}

void PictureAdder::textRead(const QString& text) {
    m_reading.reset();
    const QString written = ui.addDescriptionBox->text();
    // Text counts as the user's own once it differs from what was last read. If the box holds
    // "abc" from the previous picture, the new text replaces it; if the user made that "abc d", it
    // stays. An empty reading likewise clears an untouched "abc".
    if (!written.isEmpty() && written != m_descriptionRead)
        return;
    m_descriptionRead = text;
    ui.addDescriptionBox->writeText(text);
}

void PictureAdder::checked(const PictureLikeness::Fingerprint& fingerprint) {
    m_fingerprint = fingerprint;
    // The flag is taken down before add() runs, so one press leads to one resumed add.
    if (std::exchange(m_addWhenChecked, false)) {
        // Enabled before add(), not after: haveRoom() may switch the button off again when the
        // library is full, and that has to last.
        ui.addButton->setEnabled(true);
        add();
    }
}

// The first kin returned decides alone; later ones are not looked at. An identical picture gives
// false whichever button is pressed, as Yes there means showing the record, while for a similar
// one Yes means adding it.
bool PictureAdder::wanted(const PictureLikeness::Fingerprint& fingerprint) {
    const QList<PictureFingerprints::Kin> kin = fingerprints.kinOf(fingerprint);
    if (kin.isEmpty())
        return true;
    const int n = kin.first().record;
    if (kin.first().kinship == PictureLikeness::Kinship::Same) {
        if (messages.show(QStringLiteral("这张图片已在图库中：第%1张\r\n要显示第%1张吗？").arg(n),
                          MessageBoxService::Style::YesNo, QStringLiteral("注意：")) == MessageBoxService::Answer::Yes)
            preview.JumpToRecord(n);
        return false;
    }
    return messages.show(QStringLiteral("这张图片与第%1张很像。\r\n仍要添加吗？").arg(n), MessageBoxService::Style::YesNo,
                         QStringLiteral("注意：")) == MessageBoxService::Answer::Yes;
}

void PictureAdder::browse() {
    FileDialogControl* dialog = ui.fileDialog;
    // Title and filter are set before every opening, the first one included.
    dialog->setTitle(QStringLiteral("请选择所要添加的图片："));
    dialog->setFilter(PictureFiling::pictureFileFilter());
    dialog->open();
    const QString path = dialog->fileName();
    if (path.isEmpty()) {
        messages.show(QStringLiteral("请选择要添加的图片"), MessageBoxService::Style::Ok,
                      QStringLiteral("注意："));
        return;
    }
    take(path);
}

bool PictureAdder::canBeShown(const QString& file) {
    const PictureImport::Verdict verdict = PictureImport::judgeFile(file);
    // Size is the one reason that refuses here; every other verdict, such as an unreadable header,
    // passes.
    if (verdict.reason != PictureImport::Verdict::TooLarge)
        return true;
    messages.show(FileRefusal::whyNotTaken(verdict) + QStringLiteral("，不能添加。"),
                  MessageBoxService::Style::Ok, QStringLiteral("注意："));
    return false;
}

// All checks come before the first change, so a refused file leaves the earlier choice, its
// preview and its running jobs as they were.
bool PictureAdder::take(const QString& path) {
    if (!PictureFiling::hasPictureExtension(path)) {
        messages.show(QStringLiteral("暂不支持该格式图片 请选择其他图片！！！"));
        return false;
    }
    if (!canBeShown(path))
        return false;
    // A leftover pasted file would win over the new path in chosenFile().
    m_pastedFile.clear();
    ui.addPathBox->writeText(path);
    ui.pictureBox->setPictureBytes(FileOps::readWholeFile(ui.addPathBox->text()));
    startCheck(PictureSource::ofFile(path));
    startReading(PictureSource::ofFile(path));
    return true;
}

void PictureAdder::paste(const PastedPicture& pasted) {
    if (!pasted.files.isEmpty()) {
        // When several files were copied, the first is taken and the others are ignored.
        take(pasted.files.constFirst());
        return;
    }
    // The type comes from the bytes, as clipboard data has no file name to go by; no recognised
    // type means no picture.
    const QString extension = PictureFiling::pictureExtensionOf(pasted.bytes);
    if (extension.isEmpty()) {
        messages.show(QStringLiteral("剪贴板中没有图片。请先在别的程序中复制一张图片，再来粘贴。"),
                      MessageBoxService::Style::Ok, QStringLiteral("注意："));
        return;
    }
    // One folder serves all pastes, and a second paste of the same type overwrites the first one's
    // file. QTemporaryDir deletes the folder when the adder is destroyed.
    if (!m_pasteFolder)
        m_pasteFolder.emplace();
    const QString file = m_pasteFolder->filePath(QStringLiteral("clipboard") + extension);
    QString error;
    if (!m_pasteFolder->isValid() || !FileOps::writeFileAtomically(file, pasted.bytes, &error)) {
        messages.show(QStringLiteral("剪贴板中的图片无法暂存：") +
                          (m_pasteFolder->isValid() ? error : m_pasteFolder->errorString()),
                      MessageBoxService::Style::Warning, QStringLiteral("注意："));
        return;
    }
    if (!canBeShown(file))
        return;
    m_pastedFile = file;
    // The box gets a label instead of a path, with the dot dropped from the extension: ".png"
    // reads as "PNG". It also keeps the box from being empty, which add() would take as no picture
    // chosen.
    ui.addPathBox->writeText(QStringLiteral("（剪贴板中的图片，%1）").arg(extension.mid(1).toUpper()));
    ui.pictureBox->setPictureBytes(pasted.bytes);
    startCheck(PictureSource::ofBytes(pasted.bytes));
    startReading(PictureSource::ofBytes(pasted.bytes));
}

QString PictureAdder::chosenFile() const {
    return m_pastedFile.isEmpty() ? ui.addPathBox->text() : m_pastedFile;
}

bool PictureAdder::dropped(const QList<QUrl>& addresses) {
    // Two addresses, or a single web address, leave the path empty and are refused below together
    // with folders.
    const QString path =
        addresses.size() == 1 && addresses[0].isLocalFile() ? addresses[0].toLocalFile() : QString();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        messages.show(QStringLiteral("一次只能拖入一个本机上的图片文件"), MessageBoxService::Style::Ok,
                      QStringLiteral("注意："));
        return false;
    }
    return take(path);
}

// May run twice for one press: the second run, after the check, repeats every test because the
// user can change the form while waiting.
void PictureAdder::add() {
    if (!library.pictureStore.isOpen()) {
        messages.show(QStringLiteral("图片数据库 data.edb 没有打开，不能添加图片！！！"),
                      MessageBoxService::Style::Warning, QStringLiteral("用户请注意："));
        return;
    }
    if (!haveRoom())
        return;
    const bool favourite = ui.addFavouriteCheckBox->isChecked();
    if (ui.addPathBox->text().isEmpty()) {
        if (messages.show(QStringLiteral("请添加即将录入的图片"), MessageBoxService::Style::YesNo) ==
            MessageBoxService::Answer::Yes)
            browse();
        // Even after a successful browse the add stops here; the user still has to fill in the
        // rest and press again.
        return;
    }
    if (ui.addDescriptionBox->text().isEmpty()) {
        messages.show(QStringLiteral("请添加相应的图片描述"));
        return;
    }
    // With no category at all, choosing one is no help: how to make one is.
    if (ui.addCategoryBox->count() == 0) {
        messages.show(QStringLiteral("还没有任何分类。请先在窗口上方“修改或添加新分类”的输入框里写上分类名，"
                                     "点它右边的“添加”，再在“添加分类”里选择它。"));
        return;
    }
    if (ui.addCategoryBox->currentItem() < 0) {
        messages.show(QStringLiteral("请选择相应图片的分类，以便用户更加快捷的查找"));
        return;
    }
    // The picture is looked for in the library first; an add asked for meanwhile waits for it.
    if (!m_fingerprint) {
        if (!m_checking)
            startCheck(PictureSource::ofFile(chosenFile()));
        // Set after startCheck, which clears this flag; the other way round the waiting add would
        // be forgotten.
        m_addWhenChecked = true;
        ui.addButton->setEnabled(false);
        return;
    }
    if (!wanted(*m_fingerprint))
        return;
    const int category = ui.addCategoryBox->itemValueAt(ui.addCategoryBox->currentItem());
    QString error;
    PictureLibrary& pictures = library.pictures;
    const int n = pictures.addPicture(chosenFile(), integerToText(category),
                                      ui.addDescriptionBox->text(), favourite, &error);
    // Record number 0 means failure. The form and the fingerprint are kept, so the user can press
    // again without choosing anew.
    if (n == 0) {
        messages.show(QStringLiteral("图片没有添加：") + error, MessageBoxService::Style::Warning,
                      QStringLiteral("注意："));
        return;
    }
    // A record number together with an error text means the picture was added but something needs
    // telling, so the work goes on.
    if (!error.isEmpty())
        messages.show(error, MessageBoxService::Style::Warning, QStringLiteral("注意："));
    // Stored under the new record's number, so that a later choice of the same picture can be
    // matched to it without decoding this one again.
    fingerprints.keep(n, *m_fingerprint);
    m_fingerprint.reset();
    // The added picture's text, if still being read, is no description of the next one.
    if (m_reading)
        m_reading->abandon();
    m_reading.reset();
    // Forgotten along with the box's text, since it describes the picture just added.
    m_descriptionRead.clear();
    m_pastedFile.clear();
    ui.addPathBox->writeText(QString());
    ui.addDescriptionBox->writeText(QString());
    // No category stays selected, so the next picture needs its own choice; the prompt is written
    // after the selection is cleared.
    ui.addCategoryBox->setCurrentItem(-1);
    ui.addCategoryBox->setStoredText(QStringLiteral("请选择以下分类"));
    ui.addFavouriteCheckBox->setChecked(false);
    // The new picture is shown at once, on its page, as a jump to it would show it.
    preview.JumpToRecord(n);
    messages.show(QStringLiteral("第") + integerToText(n) + QStringLiteral("张图片添加成功！"),
                  MessageBoxService::Style::Ok, QStringLiteral("主人：恭喜你"));
}

bool PictureAdder::haveRoom() {
    const PictureLibrary::Room room = library.pictures.roomForOneMore();
    if (room.verdict == PictureLibrary::Room::Full) {
        messages.show(
            QStringLiteral("      程序使用图片最大使用量为999张\r\n您再添加将超出了我们软件的使用范围\r\n"
                           "      为了之前图片的合理利用\r\n程序将禁止使用添加功能,敬请谅解！！！"),
            MessageBoxService::Style::Warning, QStringLiteral("用户请注意："));
        // A full library disables the button, unlike missing files, which the user can put back.
        ui.addButton->setEnabled(false);
        return false;
    }
    if (room.verdict == PictureLibrary::Room::FilesMissing) {
        // Put back, the files make room again: the button stays.
        QStringList named = room.missingFiles.mid(0, kMissingFilesNamed);
        // With 12 files missing, the message gives the count 12, names ten and ends the list with
        // the dots.
        if (room.missingFiles.size() > kMissingFilesNamed)
            named.append(QStringLiteral("……"));
        messages.show(QStringLiteral("有%1张图片的文件不在图库的 data 文件夹中：\r\n%2\r\n"
                                     "请先把这些文件放回 data 文件夹，再添加新图片。")
                          .arg(room.missingFiles.size())
                          .arg(named.join(QStringLiteral("、"))),
                      MessageBoxService::Style::Warning, QStringLiteral("用户请注意："));
        return false;
    }
    return true;
}
