// The search and the category views over 999 records whose descriptions hold 10 to 60 Chinese
// characters, against a plain in-memory substring scan of the same texts and against the substring
// search the window had before the matcher (the same records, listing and repaint); then 999
// descriptions of 10,000 characters, and what the reading table adds to the resident memory.
#include "BenchLibrary.h"
#include "WindowHarness.h"

#include "library/matcher/ReadingTable.h"
#include "library/matcher/TextMatcher.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

// The resident memory of this process, in kB.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The window's search before the matcher: the typed text as it stands, ASCII letters in any case.
bool substringRule(QStringView description, QStringView text) {
    const auto fold = [](QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; };
    for (qsizetype start = 0; start + text.size() <= description.size(); ++start) {
        qsizetype i = 0;
        while (i < text.size() && fold(description[start + i]) == fold(text[i]))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

// Creates a library of 999 records with `descriptions` and an empty picture file each.
bool makeLibrary(BenchLibrary& library, const QStringList& descriptions) {
    const bool made = library.create([&](int n) {
        return BenchLibrary::Record{QString::number(n) + ".jpg", QString::number(n % 5 + 1),
                                    descriptions[n - 1], n % 9 == 0};
    });
    for (int n = 1; made && n <= 999; ++n)
        QFile(library.dataPath() + QString::number(n) + ".jpg").open(QIODevice::WriteOnly);
    return made;
}

// Each keystroke as typed, a character at a time, with the list's repaint: `search` runs it.
double typing(const QStringList& texts, int rounds, const std::function<void(const QString&)>& search) {
    QList<QString> keystrokes;
    for (const QString& text : texts)
        for (qsizetype length = 1; length <= text.size(); ++length)
            keystrokes.append(text.left(length));
    int typed = 0;
    return meanMicroseconds(int(keystrokes.size()) * rounds,
                            [&] { search(keystrokes[typed++ % keystrokes.size()]); });
}

} // namespace

// What the reading table adds to the resident memory once every part of it was read: every
// character it knows prepared (its readings and simplified form looked up) and the initials of all
// of them taken, less the prepared text's own memory.
void printTableMemory() {
    const long before = residentKb();
    QString everyCharacter;
    for (int e = 0; e < ReadingTable::kEntryCount; ++e) {
        const char32_t c = ReadingTable::kEntries[e].codePoint;
        everyCharacter += QString::fromUcs4(&c, 1);
    }
    const TextMatcher::Prepared prepared(everyCharacter);
    // One letter: every place is looked at once, no walk goes further.
    const bool found = TextMatcher::matches(prepared, {QStringLiteral("v")});
    const long texts =
        long(everyCharacter.capacity() + prepared.folded.capacity() + prepared.readings.capacity()) * 2 /
        1024;
    std::printf("%-58s %7ld kB (%s)\n",
                "resident memory the reading table adds, all of it read (target 1024)",
                residentKb() - before - texts, found ? "found" : "not found");
}

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    printTableMemory();
    std::printf("preparing a library of 999 records...\n");
    QStringList descriptions;
    for (int n = 1; n <= 999; ++n)
        descriptions.append(chineseText(n, 10 + n % 51));
    BenchLibrary library;
    if (!makeLibrary(library, descriptions))
        return 1;
    WindowHarness harness(library.path(), true);
    MainWindowControls& ui = harness.ui();
    for (int k = 1; k <= 5; ++k)
        ui.categoryViewBox->insertValueItem(k, QStringLiteral("类别%1").arg(k), k);

    const QStringList texts{QStringLiteral("猫"), QStringLiteral("日落"), QStringLiteral("湖海城"),
                            QStringLiteral("无此")};
    int found = 0;
    const double floor = meanMicroseconds(200,
                                          [&] {
                                              for (const QString& text : texts)
                                                  for (const QString& d : descriptions)
                                                      found += d.contains(text) ? 1 : 0;
                                          }) /
                         texts.size();
    printFigure("plain substring scan of 999 texts (floor)", floor, 0);

    // Typed as a user types, a character at a time, each keystroke with the list's repaint: the
    // listing is final at once.
    ui.searchBox->setFocus();
    QList<QString> keystrokes;
    for (int warm = 0; warm < 2; ++warm)
        for (const QString& text : texts)
            for (qsizetype length = 1; length <= text.size(); ++length)
                keystrokes.append(text.left(length));
    int typed = 0;
    const double keystroke = meanMicroseconds(int(keystrokes.size()) * 20, [&] {
        ui.searchBox->writeText(keystrokes[typed++ % keystrokes.size()]);
        ui.recordList->viewport()->repaint();
    });
    printFigure("one keystroke: Filter of 999 rows, the count, the repaint (target 4000 us)", keystroke,
                floor);

    // A keystroke whose hits are the last records: they are listed first at once, with nothing
    // left for the clean-up timer.
    const QString lastDescription = descriptions.last();
    const double lastHits = meanMicroseconds(200, [&] {
        ui.searchBox->writeText(lastDescription);
        ui.recordList->viewport()->repaint();
    });
    printFigure("a keystroke whose hit is record 999, to its final listing (target 4000 us)", lastHits,
                floor);

    // The matcher against the substring search it replaced, keystroke for keystroke, each to its
    // painted listing; Chinese and pinyin typed.
    const auto window = [&](const QString& text) {
        ui.searchBox->writeText(text);
        ui.recordList->viewport()->repaint();
    };
    const auto substring = [&](const QString& text) {
        QList<int> hits;
        for (int n = 1; n <= 999; ++n)
            if (substringRule(harness.library.pictures.description(n), text))
                hits.append(n);
        harness.library.browsing.showHits(hits);
        ui.recordList->viewport()->repaint();
    };
    const QStringList chinese{QStringLiteral("猫狗"), QStringLiteral("日落"), QStringLiteral("湖海城"),
                              QStringLiteral("无此")};
    const double before = typing(chinese, 20, substring);
    printFigure("a Chinese keystroke, the substring search before the matcher", before, 0);
    printFigure("the same keystrokes through the matcher (target 1.5 x)", typing(chinese, 20, window),
                before);
    const QStringList pinyin{QStringLiteral("maogou"), QStringLiteral("rl"), QStringLiteral("hhc"),
                             QStringLiteral("xiaoh")};
    printFigure("pinyin keystrokes through the matcher", typing(pinyin, 20, window), before);

    std::printf("%-58s %10d\n", "blank rows left for the clean-up after it",
                ui.recordList->rowCount() - ui.hitCountLabel->text().toInt());
    ui.searchBox->clearFocus();

    const double category = meanMicroseconds(20, [&] {
        ui.categoryViewBox->setCurrentItem(2);
        emit ui.categoryViewBox->itemChosen(2);
    });
    printFigure("ListCategory over 999 records (target 10000 us)", category, floor);
    const double favourites = meanMicroseconds(20, [&] {
        ui.categoryViewBox->setCurrentItem(0);
        emit ui.categoryViewBox->itemChosen(0);
    });
    printFigure("ListFavourites over 999 records (target 10000 us)", favourites, floor);
    harness.window.reset();

    // Descriptions of 10,000 characters: a keystroke within 30 ms.
    std::printf("preparing 999 descriptions of 10000 characters...\n");
    QStringList longDescriptions;
    for (int n = 1; n <= 999; ++n)
        longDescriptions.append(chineseText(n, 10000));
    BenchLibrary longLibrary;
    if (!makeLibrary(longLibrary, longDescriptions))
        return 1;
    WindowHarness longHarness(longLibrary.path(), true);
    MainWindowControls& longUi = longHarness.ui();
    longUi.searchBox->setFocus();
    const auto longWindow = [&](const QString& text) {
        longUi.searchBox->writeText(text);
        longUi.recordList->viewport()->repaint();
    };
    printFigure("a Chinese keystroke over 10000-character descriptions (target 30000 us)",
                typing({QStringLiteral("猫狗马"), QStringLiteral("无此")}, 2, longWindow), 0);
    printFigure("a pinyin keystroke over 10000-character descriptions (target 30000 us)",
                typing({QStringLiteral("maogouma"), QStringLiteral("xq")}, 2, longWindow), 0);
    return found > 0 ? 0 : 1;
}
