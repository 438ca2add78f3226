/*
 * Checks a search matcher with a table of descriptions, queries and expected answers, then with a
 * very long text. Matching takes two inputs made beforehand: a prepared description and the
 * query's list of words. A query is found when each of its words is found, as folded text, as
 * pinyin or as a mixture of both, and the rows are grouped by the rule they test.
 */
#include "library/matcher/TextMatcher.h"

#include <QtTest>

// The one matcher every search uses: a description against what a user typed.
class TestTextMatcher : public QObject {
    Q_OBJECT
  private slots:
    void matches_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // Takes plain UTF-8 strings so that a row stays on one line; the name shows up in the
        // output when a row fails.
        const auto row = [](const char* name, const char* description, const char* query, bool found) {
            QTest::newRow(name) << QString::fromUtf8(description) << QString::fromUtf8(query) << found;
        };
        // The text as it stands.
        row("chinese", "湖边的日落", "日落", true);
        row("ascii case folds", "Sunset at the LAKE", "lake", true);
        row("at the end", "abc", "bc", true);
        row("query longer than the description", "ab", "abc", false);
        row("another character", "床", "乙", false);
        row("digits and punctuation", "2024年春节！", "2024年", true);
        // Several words, in any order; every one must be there.
        row("words in another order", "开心的猫", "猫 开心", true);
        row("one word missing", "开心的猫", "猫 难过", false);
        row("an ideographic blank parts words", "开心的猫", "猫\u3000开心", true);
        // An empty query has no words, so nothing is left that could fail to match.
        row("an empty query", "任何描述", "", true);
        // Folding: case, width, simplified and traditional.
        row("upper case query", "happy day", "HAPPY", true);
        row("full width description", "ｈａｐｐｙ", "happy", true);
        row("full width query", "happy", "ＨＡＰＰＹ", true);
        row("full width digits", "１２３", "123", true);
        row("traditional description", "恭喜發財", "发财", true);
        row("traditional query", "恭喜发财", "發財", true);
        // Pinyin: whole syllables, initials, mixtures, the last syllable being typed.
        row("syllables", "笑话大全", "xiaohua", true);
        row("initials", "笑话大全", "xh", true);
        row("syllable then initial", "笑话大全", "xiaoh", true);
        // x stands for 笑 and hua for 话: each character may be given by its initial or its full
        // syllable, in either order.
        row("initial then syllable", "笑话大全", "xhua", true);
        row("chinese then syllable", "笑话大全", "笑hua", true);
        // xiao covers 笑, and hu is accepted as the start of hua because it ends the word.
        row("last syllable begun", "笑话大全", "xiaohu", true);
        row("initials out of order", "笑话大全", "hx", false);
        row("a polyphonic character read one way", "重庆火锅", "zhongqing", true);
        row("read the other way", "重庆火锅", "chongqing", true);
        // zhi shi may be shortened to zh and sh, or in the next row to z and s.
        row("zh as an initial", "知识", "zhsh", true);
        row("z as the initial of zh", "知识", "zs", true);
        row("apostrophe between syllables", "晚安", "wan'an", true);
        // Without the mark the matcher has to find the border between wan and an by itself.
        row("without the apostrophe", "晚安", "wanan", true);
        row("initials within a word", "今天很开心", "kx", true);
        // One query word must match neighbouring characters, so the blank between kai and xin
        // breaks the run.
        row("no initials across a blank", "开 心", "kx", false);
        row("no run with a character between", "猫和狗", "maogou", false);
        // Split by a blank, mao and gou are looked for separately, so 和 between them no longer
        // matters as it does in the row above.
        row("two words of pinyin", "猫和狗", "mao gou", true);
        row("ü typed as v", "绿色的门", "lvse", true);
        row("pinyin into punctuation", "春节！", "cj！", true);
        row("a lone z", "早上好", "z", true);
        // None of da, jia and hao begins with z, whereas 早 (zao) in the row above does.
        row("a lone z without one", "大家好", "z", false);
        row("pinyin of a traditional description", "恭喜發財", "facai", true);
        // Outside the basic plane.
        row("emoji around", "😀开心😀", "kaixin", true);
        row("emoji itself", "今天😀", "😀", true);
        row("han beyond the basic plane", "a𠀀b", "𠀀b", true);
        row("latin against emoji", "😀", "a", false);
    }
    void matches() {
        QFETCH(QString, description);
        QFETCH(QString, query);
        QFETCH(bool, found);
        QCOMPARE(TextMatcher::matches(TextMatcher::Prepared(description), TextMatcher::queryWords(query)),
                 found);
    }

    // A long description is matched without walking any place twice.
    void longDescriptions() {
        QString description;
        // Makes 10000 copies of 重, each readable as zhong or chong, so there are very many places
        // to start and ways to read on.
        for (int k = 0; k < 2000; ++k)
            description += QStringLiteral("重重重重重");
        const TextMatcher::Prepared prepared(description + QStringLiteral("笑话"));
        // Matches only at the very end: the last three 重 read zhong, chong, zhong, followed by 笑话.
        // The word is passed as a ready list, without queryWords.
        QVERIFY(TextMatcher::matches(prepared, {QStringLiteral("zhongchongzhongxiaohua")}));
        // The extra a has no character left after 话, so the answer is false only once no starting
        // place is left to try.
        QVERIFY(!TextMatcher::matches(prepared, {QStringLiteral("zhongchongzhongxiaohuaa")}));
    }
};

QTEST_GUILESS_MAIN(TestTextMatcher)
#include "TestTextMatcher.moc"
