/*
 * Checks small text and number rules: text to integer and back, the file name given to a record,
 * and the page and row on which a record stands. Most of the values come from tables, one row for
 * each edge case. The page and row checks belong together: a page holds thirty records, records
 * count from 1 and rows from 0.
 */
#include "library/text/TextRules.h"

#include <QtTest>

using namespace TextRules;

class TestTextRules : public QObject {
    Q_OBJECT
  private slots:
    void textToInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no digits") << "abc" << 0;
        // Reading stops at the first character that is not a digit and keeps what came before, so
        // text without a leading number gives 0.
        QTest::newRow("trailing text") << "3abc" << 3;
        QTest::newRow("leading blanks") << "  \t17" << 17;
        QTest::newRow("negative") << "-8" << -8;
        QTest::newRow("plus") << "+9" << 9;
        QTest::newRow("sign alone") << "-" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２３") << 123;
        // The ideographic blank is skipped like an ordinary one, and the full-width minus and
        // digits count as their ASCII forms.
        QTest::newRow("full-width sign and blank") << QString::fromUtf8("\u3000－４５") << -45;
        QTest::newRow("blank inside stops") << "1 2" << 1;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // Values out of range stop at the nearest limit of int and do not wrap round.
        QTest::newRow("saturates up") << "99999999999999999999" << 2147483647;
        // Written as a subtraction because 2147483648 by itself does not fit an int.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("saturates down") << "-99999999999" << int(-2147483647 - 1);
    }
    void textToInteger() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // The qualifier is needed: inside the class the bare name would find this slot, which
        // takes no arguments, before the function under test.
        QCOMPARE(TextRules::textToInteger(text), value);
    }

    void integerToText() { QCOMPARE(TextRules::integerToText(-12), QStringLiteral("-12")); }

    void newFileName_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("jpg") << 12 << "/home/u/pics/a.jpg"
                             << "12.jpg";
        QTest::newRow("case kept") << 12 << "/home/u/IMG_1.JPG"
                                   << "12.JPG";
        QTest::newRow("no extension") << 7 << "/home/u/picture"
                                      << "7";
        // Only a dot after the last separator counts; the one in v1.2 belongs to a folder.
        QTest::newRow("dot in folder only") << 3 << "/home/u/v1.2/picture"
                                            << "3";
        QTest::newRow("last dot") << 4 << "/x/a.tar.gz"
                                  << "4.gz";
        // A name that is nothing but an extension still passes it on, here as 5.png.
        QTest::newRow("hidden file") << 5 << "/x/.png"
                                     << "5.png";
        QTest::newRow("trailing dot") << 6 << "/x/a."
                                      << "6.";
        // A blank after the dot means the rest is not taken as an extension, so the name is the
        // record number alone.
        QTest::newRow("blank after dot") << 8 << "/x/a.b c"
                                         << "8";
        QTest::newRow("backslash path") << 9 << "D:\\jpgs\\notes.txt"
                                        << "9.txt";
    }
    void newFileName() {
        QFETCH(int, record);
        QFETCH(QString, source);
        QFETCH(QString, name);
        QCOMPARE(TextRules::newFileName(record, source), name);
    }

    void pages_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("thirty") << 30 << 1;
        QTest::newRow("thirty-one") << 31 << 2;
        QTest::newRow("sixty") << 60 << 2;
        QTest::newRow("sixty-five") << 65 << 3;
        // 33 full pages hold 990 records, and the remaining 9 need page 34.
        QTest::newRow("999") << 999 << 34;
    }
    void pages() {
        QFETCH(int, count);
        QFETCH(int, pages);
        QCOMPARE(pageCount(count), pages);
        // The last record stands on the last page, so one column serves both functions, and with
        // no records both give 0.
        QCOMPARE(pageOfRecord(count), pages);
    }

    void rowOfRecord() {
        QCOMPARE(TextRules::rowOfRecord(1), 0);
        QCOMPARE(TextRules::rowOfRecord(30), 29);
        QCOMPARE(TextRules::rowOfRecord(31), 0);
        // Two full pages take 60 records, so record 65 is the fifth on page three, row 4.
        QCOMPARE(TextRules::rowOfRecord(65), 4);
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "TestTextRules.moc"
