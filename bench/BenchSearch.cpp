// The search and the category views over 999 records whose descriptions hold 10 to 60 Chinese
// characters, against a plain in-memory substring scan of the same texts.
#include "BenchLibrary.h"
#include "WindowHarness.h"

#include <QApplication>

#include <cstdio>

namespace {

QString chineseText(int seed, int length) {
    static const QString pool =
        QStringLiteral("山水花鸟云月风雨湖海城市街道老人孩子猫狗马鱼秋冬春夏日落雪村庄公园夜景");
    QString text;
    quint32 state = quint32(seed) * 2654435761u;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        text += pool[int(state >> 8) % pool.size()];
    }
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 records...\n");
    QStringList descriptions;
    for (int n = 1; n <= 999; ++n)
        descriptions.append(chineseText(n, 10 + n % 51));
    BenchLibrary library;
    const bool made = library.create([&](int n) {
        return BenchLibrary::Record{QString::number(n) + ".jpg", QString::number(n % 5 + 1),
                                    descriptions[n - 1], n % 9 == 0};
    });
    if (!made)
        return 1;
    for (int n = 1; n <= 999; ++n)
        QFile(library.dataPath() + QString::number(n) + ".jpg").open(QIODevice::WriteOnly);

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
    return found > 0 ? 0 : 1;
}
