/*
 * Draws captions into pictures, reads them back with the thread's text reader and compares the
 * result with the words drawn. Pictures without text go through the same test with an empty
 * expected text. The joining of words into a description is tested apart from the reader, on
 * hand-written words with their confidences, so its results are compared exactly. Tests that read
 * share the reader behind reader().
 */
#include "CaptionedPictures.h"
#include "PictureEncoding.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"
#include "library/reading/RecognisedText.h"

#include <QtTest>

using namespace CaptionedPictures;

// The text in pictures read into descriptions: captions in the fonts and looks people meet, read
// near enough to be found by their words; nothing where there is no text.
class TestPictureText : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this first and skips the other tests if it fails, so a reader that cannot start
    // is reported once, with its own error, and not as a row of bad readings.
    void initTestCase() { QVERIFY2(reader().isReady(), qPrintable(reader().error())); }

    // Qt Test calls this before captionsAreRead and runs that once for each row. Column names and
    // types must match the QFETCH lines there.
    void captionsAreRead_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("text");
        const QSize hd(1920, 1080);
        auto add = [](const char* name, const QImage& picture, const QString& text) {
            QTest::newRow(name) << picture << text;
        };
        const QString chinese = QStringLiteral("今天天气真好，我们去公园散步吧");
        add("sans, dark on light", captioned({chinese, kSans, 36, false, Look::DarkOnLight}, hd, 1), chinese);
        add("serif, bold, dark on light", captioned({QStringLiteral("这个表情包送给你"), kSerif, 48, true, Look::DarkOnLight}, hd, 2),
            QStringLiteral("这个表情包送给你"));
        add("small characters", captioned({QStringLiteral("小字也能读出来吗"), kSans, 24, false, Look::DarkOnLight}, hd, 3),
            QStringLiteral("小字也能读出来吗"));
        add("white, outlined, on a photo", captioned({QStringLiteral("我太难了"), kSans, 60, true, Look::WhiteOutlinedOnPhoto}, hd, 4),
            QStringLiteral("我太难了"));
        add("English, outlined", captioned({QStringLiteral("When you finally fix the bug"), kSans, 48, true, Look::WhiteOutlinedOnPhoto}, hd, 5),
            QStringLiteral("When you finally fix the bug"));
        add("dark on a gradient",
            captioned({QStringLiteral("我们明天见"), kSans, 40, false, Look::DarkOnGradient}, hd, 8),
            QStringLiteral("我们明天见"));
        add("English, bold, dark on a gradient",
            captioned({QStringLiteral("Coffee first"), kSerif, 48, true, Look::DarkOnGradient}, hd, 2),
            QStringLiteral("Coffee first"));
        // The expected text has no spaces where Chinese meets Latin, though the drawn one has: the
        // reader joins words by the rule tested in recognisedTextIsJoined.
        add("mixed, on two lines",
            captioned({QStringLiteral("周末愉快 Have a nice weekend 下周见"), kSans, 40, false, Look::DarkOnLight}, QSize(640, 480), 6),
            QStringLiteral("周末愉快Have a nice weekend下周见"));
        add("traditional", captioned({QStringLiteral("我們明天見"), kSans, 44, false, Look::DarkOnLight}, hd, 7), QStringLiteral("我們明天見"));
        add("one short line", captioned({QStringLiteral("今天天气真好"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 11),
            QStringLiteral("今天天气真好"));
        // Read in traditional characters this would be 這個表情包送給你, with only 5 of 8 characters
        // matching, too few to pass.
        add("simplified, not taken for traditional",
            captioned({QStringLiteral("这个表情包送给你"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 5),
            QStringLiteral("这个表情包送给你"));
        add("tiny picture", captioned({QStringLiteral("晚安"), kSans, 20, false, Look::DarkOnLight}, QSize(160, 90), 8), QStringLiteral("晚安"));
        // A phone keeps its picture as the sensor saw it, turned a quarter, and says so in Exif.
        const QImage upright = captioned({QStringLiteral("手机拍的照片"), kSans, 40, true, Look::DarkOnLight}, QSize(1080, 1440), 9);
        // The 1080 x 1440 picture is stored as 1440 x 1080, a quarter turn anticlockwise. Exif
        // orientation 6 asks for a quarter turn clockwise, so the caption is upright again only if
        // the decoder follows it.
        const QImage asStored = upright.transformed(QTransform().rotate(-90));
        add("phone photo, turned by Exif", PictureDecoder::decode(jpegWithOrientation(qtEncoded(asStored, "JPG", 92), 6)).image,
            QStringLiteral("手机拍的照片"));
        for (int seed = 0; seed < 3; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("photo without text %1").arg(seed))) << photo(hd, 100 + seed) << QString();
    }
    void captionsAreRead() {
        QFETCH(QImage, picture);
        QFETCH(QString, text);
        // A picture that failed to decode stops here, and is not mistaken for a poor reading.
        QVERIFY(!picture.isNull());
        const QString read = reader().read(picture);
        // A caption may be misread a little, but a picture without text gets no leeway: one stray
        // character fails the row.
        if (text.isEmpty())
            QCOMPARE(read, QString());
        else
            QVERIFY2(characterAccuracy(text, read) >= 0.9, qPrintable(QStringLiteral("read: ") + read));
    }

    // Lines are one description; only Latin words keep spaces between them; unsure words, and
    // readings unsure on the whole, are left out; a long text is cut at a word.
    void recognisedTextIsJoined_data() {
        QTest::addColumn<QList<RecognisedText::Line>>("lines");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("description");
        using W = RecognisedText::Word;
        // "a" and "nice" get a space though a line ends between them; "愉快" and "Have", or "day"
        // and "！", get none.
        QTest::newRow("Chinese and Latin") << QList<RecognisedText::Line>{{W{"周末", 95}, W{"愉快", 93}, W{"Have", 92}, W{"a", 91}},
                                                                          {W{"nice", 90}, W{"day", 96}, W{"！", 90}}}
                                           << 100 << QStringLiteral("周末愉快Have a nice day！");
        QTest::newRow("unsure word left out")
            << QList<RecognisedText::Line>{{W{"晚安", 95}, W{"丨", 40}, W{"朋友", 92}}} << 100 << QStringLiteral("晚安朋友");
        // Both words are surer than the 40 dropped above, yet averaging 73 they give no
        // description at all.
        QTest::newRow("unsure on the whole")
            << QList<RecognisedText::Line>{{W{"木木", 72}, W{"川", 74}}} << 100 << QString();
        // Sureness does not help here: a lone character at 96 still gives an empty description.
        QTest::newRow("one character") << QList<RecognisedText::Line>{{W{"口", 96}}} << 100 << QString();
        // All three words need 13 characters with their spaces. A plain cut at 10 would leave "one
        // two th", so the third word goes whole and 7 characters remain.
        QTest::newRow("cut at a word") << QList<RecognisedText::Line>{{W{"one", 95}, W{"two", 95}, W{"three", 95}}} << 10
                                       << QStringLiteral("one two");
    }
    void recognisedTextIsJoined() {
        QFETCH(QList<RecognisedText::Line>, lines);
        QFETCH(int, limit);
        QFETCH(QString, description);
        QCOMPARE(RecognisedText::descriptionOf(lines, limit), description);
    }

    // The picture does hold a caption, so the empty result comes from the callback, which asks to
    // stop from its first call.
    void readingStopsWhenAsked() {
        const QImage picture = captioned({QStringLiteral("停下来"), kSans, 40, false, Look::DarkOnLight}, QSize(1920, 1080), 10);
        QCOMPARE(reader().read(picture, [] { return true; }), QString());
    }

  private:
    static PictureTextReader& reader() { return PictureTextReader::ofThisThread(); }
};

// As the class is declared in a .cpp file, its moc output has to be included below, or the members
// Q_OBJECT declares would have no definition.
QTEST_MAIN(TestPictureText)
#include "TestPictureText.moc"
