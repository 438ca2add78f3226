/*
 * Checks reading and writing of sectioned key=value text, first on documents held in memory and
 * then on real files in a temporary folder. The in-memory cases parse a text, look up or change
 * values, and compare the result or the whole text written out again. The file cases name the path
 * in each call, so what one call wrote has to be found on disk by the next. The last case checks
 * the character encoding alone, without a file.
 */
#include "library/settings/Gb18030.h"
#include "library/settings/ProfileDocument.h"
#include "library/settings/ProfileFile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestProfile : public QObject {
    Q_OBJECT
  private:
    // Shared by the cases of a run and removed with the test object. none.ini must never be
    // created in it, because one case relies on that file being absent.
    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private slots:
    void sectionNamesKeepFileOrder() {
        const auto doc = ProfileDocument::fromText("[b]\r\nk=1\r\n[a]\r\nk=2\r\n[  c  ]\r\n");
        // Blanks inside the brackets stay part of the reported name, and a section without keys is
        // listed too.
        QCOMPARE(doc.sectionNames(), (QStringList{"b", "a", "  c  "}));
    }

    void lookupRules_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "       猫       "
                               << "项目文本"
                               << "猫";
        QTest::newRow("blanks ignored") << "猫"
                                        << "项目文本"
                                        << "猫";
        // CATS finds [Cats], and the blanks around the equals sign and the value are dropped, so
        // "項目 =  many " gives "many".
        QTest::newRow("ascii case folded") << "CATS"
                                           << "項目"
                                           << "many";
        QTest::newRow("key blanks ignored") << "cats"
                                            << " 項目 "
                                            << "many";
        QTest::newRow("missing key") << "狗"
                                     << "项目文本"
                                     << "fallback";
        QTest::newRow("missing section") << "鸟"
                                         << "项目文本"
                                         << "fallback";
    }
    void lookupRules() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The section 狗 exists but lacks the key asked for, while 鸟 does not exist, so the two
        // fallback rows fail at different steps of the lookup.
        const auto doc = ProfileDocument::fromText("[       猫       ]\r\n项目文本=       猫       "
                                                   "\r\n[Cats]\r\n項目 =  many \r\n[狗]\r\nother=1\r\n");
        QCOMPARE(doc.value(section, key, "fallback"), expected);
    }

    void writeReplacesInPlaceAndAppendsSections() {
        auto doc = ProfileDocument::fromText("; note\r\n[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n");
        // Finds [a] and k despite blanks and case. The line takes the key's new spelling, so k=1
        // becomes K=9, and the blank line after it stays.
        doc.setValue(" A ", "K", "9");
        doc.setValue("b", "other", "x");
        doc.setValue("c", "k", "3");
        QCOMPARE(doc.toText(),
                 QStringLiteral("; note\r\n[a]\r\nK=9\r\n\r\n[b]\r\nk=2\r\nother=x\r\n[c]\r\nk=3\r\n"));
    }

    void fileIsGb18030WithCrLf() {
        const QString path = file("配置.ini");
        QVERIFY(ProfileFile::writeValue(path, "       风景       ", "项目文本", "       风景       "));
        QVERIFY(ProfileFile::writeValue(path, "       人物       ", "项目文本", "       人物       "));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The raw bytes are compared because reading back through the same code would hide a wrong
        // encoding. 风 is B7 E7 and 景 is BE B0.
        QVERIFY(bytes.contains(QByteArray("[       \xB7\xE7\xBE\xB0       ]\r\n")));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains("\n\n"));
        QCOMPARE(ProfileFile::sectionNames(path), (QStringList{"       风景       ", "       人物       "}));
        // The padded section is found by its bare name, and the value written with blanks comes
        // back without them.
        QCOMPARE(ProfileFile::readValue(path, "人物", "项目文本", "none"), QStringLiteral("人物"));
    }

    void missingFileAndBlankNames() {
        QCOMPARE(ProfileFile::sectionNames(file("none.ini")), QStringList());
        QCOMPARE(ProfileFile::readValue(file("none.ini"), "a", "b", "dflt"), QStringLiteral("dflt"));
        // A section name of blanks alone gives an empty string, not the default that a missing
        // file gives above.
        QCOMPARE(ProfileFile::readValue(file("none.ini"), "  ", "b", "dflt"), QString());
    }

    void gb18030RoundTripsEveryCharacter() {
        // The emoji lies outside the basic plane: a surrogate pair in QString and four bytes in
        // GB18030.
        const QString text = QStringLiteral("汉字 ABC 😀 €");
        QCOMPARE(Gb18030::decode(Gb18030::encode(text)), text);
        // A round trip would pass with any reversible encoding; fixed bytes tie it to this one.
        QCOMPARE(Gb18030::encode(QStringLiteral("中")), QByteArray("\xD6\xD0"));
    }
};

QTEST_GUILESS_MAIN(TestProfile)
#include "TestProfile.moc"
