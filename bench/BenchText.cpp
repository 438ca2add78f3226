// Reading the text in pictures: how much of it is read right, how often a picture without text
// gets a description, and how long a 1080p picture takes on every core (decode and reading, as a
// bulk add does them) against the bare decode of the same files.
#include "CaptionedPictures.h"
#include "library/files/FileOps.h"
#include "library/looking/PictureLooking.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/PictureTextReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdio>

using namespace CaptionedPictures;

namespace {

const QStringList kChinese{
    "今天天气真好", "我太难了", "这个表情包送给你", "晚安朋友们", "周末愉快", "谢谢你的帮助", "小心地滑",
    "生日快乐", "我们明天见", "别说话，吻我", "开心就好", "加油，你是最棒的", "我想静静", "吃饭了吗",
    "收到，马上处理", "你说得对", "这是什么操作", "笑死我了", "一起去看电影吧", "新年快乐，万事如意",
    "我不想上班", "好的没问题", "辛苦了", "早上好", "请多关照"};
const QStringList kEnglish{"When you finally fix the bug", "Good morning", "Thank you so much", "See you tomorrow",
                           "This is fine", "Happy birthday", "Nice work", "Coffee first"};

struct Sample {
    QImage picture;
    QString text;
};

// Remainders of one counter choose language, look, font and size, so the mix is the same on every
// run. Captions 0 and 25 share their Chinese text but differ in look, as 0 % 3 is 0 and 25 % 3 is
// 1.
QList<Sample> captionedSamples() {
    QList<Sample> samples;
    const QList<int> sizes{24, 32, 40, 48, 60};
    for (int i = 0; i < 50; ++i) {
        const bool english = i % 5 == 4;
        const QString text = english ? kEnglish[i % kEnglish.size()] : kChinese[i % kChinese.size()];
        const Look look =
            std::array{Look::DarkOnLight, Look::WhiteOutlinedOnPhoto, Look::DarkOnGradient}[i % 3];
        const QString family = i % 7 >= 4 ? kSerif : kSans;
        // Language and size both follow i % 5, so an English caption always starts from 60.
        // Outlined text gets 12 more: i = 1 gives 32 + 12 = 44, i = 4 gives 60 + 12 = 72.
        const int size = sizes[i % sizes.size()] + (look == Look::WhiteOutlinedOnPhoto ? 12 : 0);
        samples.append({captioned({text, family, size, i % 4 >= 2, look}, QSize(1920, 1080), i), text});
    }
    return samples;
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PictureTextReader& reader = PictureTextReader::ofThisThread();
    if (!reader.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(reader.error()));
        return 1;
    }
    const QList<Sample> samples = captionedSamples();
    reader.read(samples.first().picture); // the engine warmed up

    qsizetype characters = 0;
    double right = 0;
    int wrongWhole = 0;
    for (const Sample& sample : samples) {
        const QString read = reader.read(sample.picture);
        const double accuracy = characterAccuracy(sample.text, read);
        // Spaces don't count towards the weight, so "Nice work" weighs 8. The copy is there
        // because remove() changes the string in place.
        const qsizetype size = QString(sample.text).remove(u' ').size();
        characters += size;
        // Weighted by length, so a long caption counts for more: 4 characters at 0.5 and 8 at 1.0
        // make 10 of 12, or 83.3%, not the plain mean of 75%.
        right += accuracy * double(size);
        if (accuracy < 0.9) {
            ++wrongWhole;
            std::printf("  read %-24s as %s\n", qPrintable(sample.text), qPrintable(read));
        }
    }
    int filled = 0;
    QTemporaryDir folder;
    QStringList files;
    for (int i = 0; i < 50; ++i) {
        // Numbers 1000 to 1049 stay apart from the 0 to 49 given to the captions.
        const QImage picture = photo(QSize(1920, 1080), 1000 + i);
        const QString read = reader.read(picture);
        // These pictures carry no caption, so whatever text comes back counts as a false
        // description.
        if (!read.isEmpty()) {
            ++filled;
            std::printf("  photo %d described as %s\n", i, qPrintable(read));
        }
        // The files serve only the timing below; accuracy is measured on the pictures in memory.
        // The folder is deleted with its object, so it has to outlive every timed run.
        files.append(folder.filePath(QStringLiteral("photo%1.jpg").arg(i)));
        picture.save(files.last(), "JPG", 90);
    }
    for (int i = 0; i < samples.size(); ++i) {
        files.append(folder.filePath(QStringLiteral("caption%1.jpg").arg(i)));
        samples[i].picture.save(files.last(), "JPG", 90);
    }
    std::printf("captions read right: %.1f%% of %lld characters (target at least 90%%); %d of %lld captions under 90%%\n",
                100 * right / double(characters), qlonglong(characters), wrongWhole, qlonglong(samples.size()));
    std::printf("pictures without text described: %d of 50 (target at most 1)\n", filled);

    // A bulk add's looking at the 100 files, against decoding them alone, on every core.
    auto timed = [&files](const QList<bool>& readText) {
        // Started before the work is created, so that setting it up is timed too. Progress is
        // polled every 20 ms, which limits how finely both results resolve.
        QElapsedTimer clock;
        clock.start();
        PictureLooking looking(files, readText);
        qint64 lastRead = 0, longestGap = 0;
        qsizetype read = 0;
        while (!looking.isDone()) {
            QThread::msleep(20);
            if (looking.textsRead() != read) {
                read = looking.textsRead();
                // The first gap runs from the start. Rises seen at 300 ms and 1100 ms give gaps of
                // 300 and 800, so 800 is kept; several texts finished within one poll count as one
                // rise.
                longestGap = std::max(longestGap, clock.elapsed() - lastRead);
                lastRead = clock.elapsed();
            }
        }
        return std::pair{clock.elapsed(), longestGap};
    };
    timed(QList<bool>(files.size(), false)); // files in the page cache
    const auto [bare, unused] = timed(QList<bool>(files.size(), false));
    const auto [withText, longestGap] = timed(QList<bool>(files.size(), true));
    // Seconds a picture are elapsed time shared over all files, not work per core: 100 files in
    // 50000 ms give 0.50 s. The bare time is raised to at least 1 ms to keep the ratio from
    // dividing by zero.
    std::printf("%lld 1080p pictures on %d cores: decoded %lld ms, decoded and read %lld ms: %.2f s a picture "
                "(target at most 1 s), %.1fx the bare decode; longest wait for the next picture read %lld ms\n",
                qlonglong(files.size()), QThread::idealThreadCount(), bare, withText,
                double(withText) / 1000.0 / double(files.size()), double(withText) / double(std::max<qint64>(1, bare)),
                longestGap);
    // Missed targets show only in the printed figures; they don't change the exit code.
    return 0;
}
