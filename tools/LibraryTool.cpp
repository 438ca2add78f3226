#include "LibraryTool.h"

#include "CategoryFile.h"
#include "CsvReader.h"
#include "FileOps.h"
#include "LibraryFolder.h"
#include "LibraryLayout.h"
#include "PictureFiling.h"
#include "PictureStore.h"
#include "StorePassword.h"
#include "TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>

namespace LibraryTool {

namespace {

using LibraryLayout::kCapacity;
using LibraryLayout::kDefaultPictureName;

QString storePath(const QString& library) {
    return QDir(library).filePath(LibraryLayout::kStoreFileName);
}
QString dataPath(const QString& library) {
    return QDir(library).filePath(LibraryLayout::kDataFolderName) + u'/';
}

bool openStore(const QString& library, PictureStore& store, QTextStream& err) {
    if (!QFileInfo(library).isDir()) {
        err << "picture-store: no library folder " << library << Qt::endl;
        return false;
    }
    QString reason = storePasswordProblem();
    if (reason.isEmpty()) {
        QString password = storePassword();
        const bool opened = store.open(storePath(library), password, &reason);
        wipePassword(password);
        if (opened)
            return true;
    }
    err << "picture-store: cannot open " << storePath(library) << ": " << reason << Qt::endl;
    return false;
}

// Whether a file holds a picture whose header parses, told from its content: a header check, not
// a decode, so that importing stays fast.
bool pictureHeaderParses(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && reader.size().isValid();
}

// The pictures of `folder` to import, in name order; what is not taken is said on `err`, a line
// each, and counted in `skipped`.
QStringList picturesToImport(const QString& folder, QTextStream& err, int* skipped) {
    QStringList pictures;
    *skipped = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QString why;
        if (entry.isDir())
            why = QStringLiteral("a folder; only the pictures directly in FOLDER are imported");
        else if (!PictureFiling::hasPictureExtension(entry.fileName()))
            why = QStringLiteral("not a picture of an accepted type (.jpg, .jpeg, .gif, .png, .bmp)");
        else if (!pictureHeaderParses(entry.filePath()))
            why = QStringLiteral("its picture header does not parse");
        if (why.isEmpty()) {
            pictures.append(entry.fileName());
        } else {
            err << "picture-store: skipped " << entry.fileName() << ": " << why << Qt::endl;
            ++*skipped;
        }
    }
    return pictures;
}

// The descriptions of a CSV file, "file name,description" a record. False, with every line that
// does not parse said on `err`, when the file cannot be used.
bool readDescriptions(const QString& csvPath, QTextStream& err, QHash<QString, QString>* descriptions) {
    if (csvPath.isEmpty())
        return true;
    QString reason;
    const QByteArray content = FileOps::readWholeFile(csvPath, &reason);
    if (!reason.isEmpty()) {
        err << "picture-store: cannot read " << csvPath << ": " << reason << Qt::endl;
        return false;
    }
    QStringList problems;
    for (const CsvReader::Record& record : CsvReader::parse(QString::fromUtf8(content), &problems))
        if (record.fields.size() >= 2)
            descriptions->insert(record.fields[0], record.fields[1]);
    for (const QString& problem : problems)
        err << "picture-store: " << csvPath << ", " << problem << Qt::endl;
    return problems.isEmpty();
}

struct DemoPicture {
    QString description;
    int category;
    bool favourite;
};

QImage paintDemoPicture(int index, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, std::max(2, size.width() / 100)));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint(size.width() * (i + 1) / 7, size.height() / 2), size.width() / 12 + i * 3,
                            size.height() / 5);
    QFont font = painter.font();
    font.setPixelSize(std::max(12, size.height() / 5));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
    return image;
}

} // namespace



int init(const QString& library, QTextStream& out, QTextStream& err) {
    if (QFileInfo::exists(storePath(library))) {
        err << "picture-store: " << storePath(library) << " exists already; nothing changed" << Qt::endl;
        return 1;
    }
    QString reason;
    if (!LibraryFolder::createEmpty(library, &reason)) {
        err << "picture-store: cannot create a library in " << library << ": " << reason << Qt::endl;
        return 1;
    }
    out << "created " << storePath(library) << Qt::endl;
    return 0;
}

int import(const QString& library, const QString& folder, const QString& category,
           const QString& descriptionsCsv, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(folder).isDir()) {
        err << "picture-store: no folder " << folder << Qt::endl;
        return 1;
    }
    QHash<QString, QString> descriptions;
    PictureStore store;
    if (!readDescriptions(descriptionsCsv, err, &descriptions) || !openStore(library, store, err))
        return 1;
    int skipped = 0;
    const QStringList names = picturesToImport(folder, err, &skipped);
    // All in one go: the copies flushed together, the records in one transaction.
    const qsizetype room = std::max<qsizetype>(0, kCapacity - FileOps::listFiles(dataPath(library)).size());
    QList<PictureFiling::NewPicture> pictures;
    for (const QString& name : names.mid(0, room))
        pictures.append({QDir(folder).filePath(name), category,
                         descriptions.value(name, QFileInfo(name).completeBaseName()), false});
    QString reason;
    const int first = PictureFiling::addPictures(store, dataPath(library), pictures, &reason);
    if (!reason.isEmpty())
        err << "picture-store: " << reason << Qt::endl;
    if (first == 0)
        return 1;
    const bool full = names.size() > room;
    if (full)
        err << "picture-store: the library holds " << kCapacity << " files now; " << names.size() - room
            << " pictures not imported" << Qt::endl;
    if (skipped > 0)
        err << "picture-store: " << skipped << " entries of " << folder << " skipped" << Qt::endl;
    out << "imported " << pictures.size() << " pictures; the library holds " << store.recordCount()
        << " records" << Qt::endl;
    return full || skipped > 0 ? 1 : 0;
}

int list(const QString& library, bool csv, QTextStream& out, QTextStream& err) {
    PictureStore store;
    if (!openStore(library, store, err))
        return 1;
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("\t");
    if (csv)
        out << "serial,file_name,category,description,favourite\n";
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        QStringList fields;
        for (const PictureStore::Field& f : store.fields()) {
            const QString value =
                f.type == PictureStore::FieldType::Text
                    ? store.readText(f.number)
                    : (store.readLogical(f.number) ? QStringLiteral("true") : QStringLiteral("false"));
            fields.append(csv ? CsvReader::field(value) : value);
        }
        out << fields.join(separator) << '\n';
    }
    out.flush();
    return 0;
}

int check(const QString& library, QTextStream& out, QTextStream& err) {
    PictureStore store;
    if (!openStore(library, store, err))
        return 1;
    int problems = 0;
    const auto problem = [&](const QString& text) {
        out << text << '\n';
        ++problems;
    };
    const QList<PictureStore::Field> expected = PictureStore::pictureFields();
    for (const PictureStore::Field& f : expected) {
        const auto type = store.fieldType(f.number);
        if (!type)
            problem(QStringLiteral("field %1 (%2) is missing").arg(f.number).arg(f.name));
        else if (*type != f.type)
            problem(QStringLiteral("field %1 (%2) has another type").arg(f.number).arg(f.name));
    }
    if (problems > 0) {
        out.flush();
        return 1;
    }
    QSet<QString> named;
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        const QString serial = store.readText(1), fileName = store.readText(2);
        named.insert(fileName);
        if (serial != TextRules::integerToText(n))
            problem(QStringLiteral("record %1: serial \"%2\" is not the record number").arg(n).arg(serial));
        if (!LibraryLayout::isPlainFileName(fileName) || !QFileInfo(dataPath(library) + fileName).isFile())
            problem(QStringLiteral("record %1: picture file \"%2\" is missing").arg(n).arg(fileName));
    }
    for (const QString& name : FileOps::listFiles(dataPath(library))) {
        if (PictureFiling::isInterruptedAddCopy(name))
            problem(QStringLiteral("file data/%1 is left from an add that was cut short; "
                                   "\"picture-store repair\" or the next start of the program finishes it")
                        .arg(name));
        else if (name != kDefaultPictureName && !named.contains(name))
            problem(QStringLiteral("file data/%1 belongs to no record").arg(name));
    }
    out << (problems ? QStringLiteral("%1 problems found").arg(problems)
                     : QStringLiteral("no problems found"))
        << Qt::endl;
    return problems ? 1 : 0;
}

int repair(const QString& library, QTextStream& out, QTextStream& err) {
    PictureStore store;
    if (!openStore(library, store, err))
        return 1;
    QStringList files;
    const auto settled = PictureFiling::finishInterruptedAdds(store, dataPath(library), files);
    int failed = 0;
    for (const PictureFiling::SettledCopy& s : settled) {
        if (!s.done)
            ++failed;
        if (s.name.isEmpty())
            out << (s.done ? "removed data/" : "could not remove data/") << s.copy
                << " (its record was never stored)\n";
        else
            out << (s.done ? "moved data/" : "could not move data/") << s.copy << " to data/" << s.name
                << '\n';
    }
    out << (settled.isEmpty() ? QStringLiteral("nothing to repair")
                              : QStringLiteral("%1 left-over files settled").arg(settled.size() - failed))
        << Qt::endl;
    return failed ? 1 : 0;
}

int demo(const QString& library, QTextStream& out, QTextStream& err) {
    if (init(library, out, err) != 0)
        return 1;
    const QStringList categories{QStringLiteral("风景"), QStringLiteral("人物"), QStringLiteral("动物")};
    const QStringList subjects{QStringLiteral("湖边的日落"),   QStringLiteral("雪山下的小村庄"),
                               QStringLiteral("城市夜景"),     QStringLiteral("老人在公园下棋"),
                               QStringLiteral("孩子们放风筝"), QStringLiteral("毕业合影"),
                               QStringLiteral("橘猫晒太阳"),   QStringLiteral("草原上的马群"),
                               QStringLiteral("池塘里的锦鲤"), QStringLiteral("秋天的银杏大道")};
    const QString staging = QDir(library).filePath(QStringLiteral(".demo-staging"));
    QDir(staging).removeRecursively();
    QDir().mkpath(staging);
    PictureStore store;
    if (!openStore(library, store, err))
        return 1;
    const int count = 40;
    for (int i = 1; i <= count; ++i) {
        const bool large = i == 17;
        const QSize size = large ? QSize(4000, 3000) : QSize(200 + (i * 53) % 900, 150 + (i * 31) % 600);
        const QString name = QStringLiteral("demo%1.%2").arg(i).arg(i % 3 == 0 ? "png" : "jpg");
        const QString source = QDir(staging).filePath(name);
        if (!paintDemoPicture(i, size).save(source)) {
            err << "picture-store: cannot write " << source << Qt::endl;
            return 1;
        }
        const int subject = (i - 1) % subjects.size();
        const int category = subject / 3 + 1 > 3 ? 1 : subject / 3 + 1;
        const QString description = subjects[subject] + QStringLiteral("（第%1张）").arg(i);
        QString reason;
        if (!PictureFiling::addPicture(store, dataPath(library), source, TextRules::integerToText(category),
                                       description, i % 7 == 0, &reason) ||
            !reason.isEmpty()) {
            err << "picture-store: " << reason << Qt::endl;
            return 1;
        }
    }
    QDir(staging).removeRecursively();
    if (!paintDemoPicture(0, QSize(376, 254)).save(dataPath(library) + kDefaultPictureName)) {
        err << "picture-store: cannot write the default picture" << Qt::endl;
        return 1;
    }
    QStringList items;
    for (const QString& c : categories)
        items.append(CategoryFile::padded(c));
    QString reason;
    if (!CategoryFile::save(QDir(library).filePath(QStringLiteral("配置.ini")), items, &reason)) {
        err << "picture-store: cannot write the category file: " << reason << Qt::endl;
        return 1;
    }
    out << "demo library with " << count << " pictures in " << library << Qt::endl;
    return 0;
}

} // namespace LibraryTool
