#include "app/InterfaceLanguage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace InterfaceLanguage {

bool useInterfaceFont() {
    const QString family = QString::fromLatin1(kFontFamily);
    if (QFontDatabase::hasFamily(family)) {
        QFont font(family);
        font.setPixelSize(kFontPixelSize);
        // The font carries hand-drawn 12-pixel glyphs, which Qt takes only when it does not smooth
        // them: crisp text as the window's Song style is meant to look, and no outline has to be
        // hinted and rasterised before the window can first be painted. On a scaled screen the
        // text is larger than those glyphs and drawn from outlines, which want smoothing.
        if (qApp->devicePixelRatio() == 1.0)
            font.setStyleStrategy(QFont::NoAntialias);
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
