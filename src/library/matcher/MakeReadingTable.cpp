// Turns Unicode's Unihan readings and variants into the matcher's compiled-in table: the toneless
// pinyin syllables of every Han character (kMandarin, kHanyuPinyin, kXHC1983) and the simplified
// form of every traditional one (kSimplifiedVariant).
//
//   make-reading-table Unihan_Readings.txt Unihan_Variants.txt ReadingTable.cpp

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// A reading without its tone: "zhòng" is "zhong", "lǜ" is "lv" (as typed) and also "lu".
QStringList toneless(const QString& reading) {
    // Decomposing parts a letter from its marks: "lǜ" becomes l, u, U+0308 and U+0300.
    QString plain = reading.normalized(QString::NormalizationForm_D).toLower();
    // This has to come before the marks are removed: the two dots are a mark too, and "lǜ" would
    // end as "lu" with its "lv" lost.
    plain.replace(QStringLiteral("u\u0308"), QStringLiteral("v"));
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    // The matcher turns a syllable's first letter into a bit by its distance from 'a', so nothing
    // but a to z may remain.
    plain.removeIf([](QChar c) { return c < u'a' || c > u'z'; });
    if (plain.isEmpty())
        return {};
    QStringList forms{plain};
    if (plain.contains(u'v'))
        forms.append(QString(plain).replace(u'v', u'u'));
    return forms;
}

// Gives 0 when what follows the first two characters is not a hexadecimal number.
char32_t codePointOf(const QString& field) {
    return char32_t(field.mid(2).toUInt(nullptr, 16)); // "U+91CD"
}

// Calls `take` for each data line with its tab-separated fields. Only a file that cannot be opened
// makes it return false.
bool readLines(const QString& path, const std::function<void(const QStringList&)>& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "make-reading-table: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        // `take` may use fields 0 to 2 unchecked because shorter lines are passed over here.
        if (fields.size() >= 3)
            take(fields);
    }
    return true;
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 when an input or the output fails or there are too
// many characters, and 0 otherwise.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-reading-table Unihan_Readings.txt Unihan_Variants.txt OUT.cpp\n");
        return 2;
    }
    // The map's key order becomes the order of kEntries, which the matcher searches by halving; a
    // hash would break that search.
    QMap<char32_t, QStringList> readings; // in the order the sources give them
    const bool readingsRead = readLines(QString::fromLocal8Bit(argv[1]), [&](const QStringList& fields) {
        const QString& key = fields[1];
        if (key != u"kMandarin" && key != u"kHanyuPinyin" && key != u"kXHC1983")
            return;
        // Several fields may add to one character's list. The text after the last colon is taken,
        // or the whole entry where there is none, so one loop serves all three layouts; "zhòng"
        // given by two of them is kept as one "zhong".
        QStringList& of = readings[codePointOf(fields[0])];
        // kHanyuPinyin "63680.020:zhòng,chóng", kXHC1983 "0149.100:chóng 1502.040:zhòng", kMandarin "zhòng".
        for (const QString& entry : fields[2].split(u' ', Qt::SkipEmptyParts))
            for (const QString& reading : entry.section(u':', -1).split(u',', Qt::SkipEmptyParts))
                for (const QString& form : toneless(reading))
                    if (!of.contains(form))
                        of.append(form);
    });
    // Ordered by the traditional character, as kSimplified is searched by halving too.
    QMap<char32_t, char32_t> simplified;
    const bool variantsRead = readLines(QString::fromLocal8Bit(argv[2]), [&](const QStringList& fields) {
        if (fields[1] != u"kSimplifiedVariant")
            return;
        const char32_t from = codePointOf(fields[0]);
        // Where several simplified forms are listed, only the first is taken.
        const char32_t to = codePointOf(fields[2].section(u' ', 0, 0));
        // A character that is its own simplified form needs no entry, as the matcher returns a
        // character it does not find unchanged.
        if (to != from && to != 0)
            simplified.insert(from, to);
    });
    // Checked only after both reads, so that two unreadable inputs are both reported in one run.
    if (!readingsRead || !variantsRead)
        return 1;
    // The matcher keeps an entry's index in 16 bits, the highest meaning none.
    if (readings.size() >= 0xFFFF) {
        std::fprintf(stderr, "make-reading-table: %lld characters are more than the table takes\n",
                     static_cast<long long>(readings.size()));
        return 1;
    }

    // The distinct syllables of all characters, sorted; a reading is written as its index in this
    // list.
    QStringList syllables;
    for (const QStringList& of : std::as_const(readings))
        for (const QString& s : of)
            syllables.append(s);
    syllables.sort();
    syllables.removeDuplicates();
    QHash<QString, int> syllableIndex;
    for (int i = 0; i < syllables.size(); ++i)
        syllableIndex.insert(syllables[i], i);

    // Opened only once the inputs are read and the count has passed, since opening empties the
    // file: a run that fails earlier leaves the former table as it was.
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "make-reading-table: cannot write %s\n", argv[3]);
        return 1;
    }
    QTextStream cpp(&out);
    cpp << "// Made by make-reading-table from Unicode's Unihan data; not to be edited.\n"
        << "#include \"library/matcher/ReadingTable.h\"\n\nnamespace ReadingTable {\n\n";
    cpp << "const char* const kSyllables[] = {\n";
    for (const QString& s : syllables)
        cpp << "    \"" << s << "\",\n";
    cpp << "};\nconst int kSyllableCount = " << syllables.size() << ";\n\n";
    cpp << "const quint16 kReadings[] = {\n";
    // Where each character's readings begin in kReadings: characters with 2, 1 and 3 readings
    // begin at 0, 2 and 3.
    QList<int> firsts;
    int next = 0;
    for (const QStringList& of : std::as_const(readings)) {
        firsts.append(next);
        cpp << "   ";
        for (const QString& s : of)
            cpp << ' ' << syllableIndex.value(s) << ',';
        cpp << '\n';
        next += int(of.size());
    }
    cpp << "};\n\nconst Entry kEntries[] = {\n";
    int k = 0;
    // Walks the map in the same order as the loop that filled `firsts`, so firsts[k] belongs to
    // the k-th key. The stream stays in hexadecimal until told otherwise, hence the switch back
    // before the offset and the count.
    for (auto it = readings.cbegin(); it != readings.cend(); ++it, ++k)
        cpp << "    {0x" << Qt::hex << quint32(it.key()) << Qt::dec << ", " << firsts[k] << ", "
            << it.value().size() << "},\n";
    cpp << "};\nconst int kEntryCount = " << readings.size() << ";\n\n";
    cpp << "const Variant kSimplified[] = {\n";
    for (auto it = simplified.cbegin(); it != simplified.cend(); ++it)
        cpp << "    {0x" << Qt::hex << quint32(it.key()) << ", 0x" << quint32(it.value()) << Qt::dec
            << "},\n";
    cpp << "};\nconst int kSimplifiedCount = " << simplified.size() << ";\n\n} // namespace ReadingTable\n";
    return cpp.status() == QTextStream::Ok && out.flush() ? 0 : 1;
}
