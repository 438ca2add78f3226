#include "app/InterfaceLanguage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

#include <cstdio>

namespace InterfaceLanguage {

namespace {

// Glyphs that are not smoothed are drawn in the pen's colour whatever its alpha: a placeholder's
// half-transparent text would be as black as the text typed. It is given as the grey it stands
// for, over the background it is drawn on.
void makePlaceholderTextOpaque() {
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = palette.color(group, QPalette::PlaceholderText);
        const QColor base = palette.color(group, QPalette::Base);
        const qreal cover = text.alphaF();
        const auto mixed = [cover](qreal over, qreal under) { return over * cover + under * (1 - cover); };
        palette.setColor(group, QPalette::PlaceholderText,
                         QColor::fromRgbF(float(mixed(text.redF(), base.redF())),
                                          float(mixed(text.greenF(), base.greenF())),
                                          float(mixed(text.blueF(), base.blueF()))));
    }
    QApplication::setPalette(palette);
}

} // namespace

bool useInterfaceFont() {
    const QString family = QString::fromLatin1(kFontFamily);
    if (QFontDatabase::hasFamily(family)) {
        QFont font(family);
        font.setPixelSize(kFontPixelSize);
        // The font carries hand-drawn 12-pixel glyphs, which Qt takes only when it does not smooth
        // them: crisp text as the window's Song style is meant to look, and no outline has to be
        // hinted and rasterised before the window can first be painted. On a scaled screen the
        // text is larger than those glyphs and drawn from outlines, which want smoothing.
        if (qApp->devicePixelRatio() == 1.0) {
            font.setStyleStrategy(QFont::NoAntialias);
            makePlaceholderTextOpaque();
        }
        QApplication::setFont(font);
        return true;
    }
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        std::fprintf(stderr,
                     "picture-manager: no Chinese font is installed, so the window's texts show as empty "
                     "boxes; install the Debian package %s\n",
                     kFontPackage);
    return false;
}

void useChineseQtTexts() {
    // Owned by the application, which outlives every dialog.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace InterfaceLanguage
