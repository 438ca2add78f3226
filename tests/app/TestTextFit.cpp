#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/InterfaceLanguage.h"
#include "app/WindowLayout.h"
#include "app/controls/GroupBox.h"
#include "app/platform/QtPlatformServices.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QtTest>

using namespace WindowLayout;

namespace {

// Texts the layout itself cuts, with why the cut does not show.
const QHash<QString, QString> kLayoutCuts{
    {QStringLiteral("标签13"),
     QStringLiteral("104 wide for 108 of text; its last character, 图, is cut at 104 but 标签15 "
                    "beneath it shows the same 图 at the same place")},
};

// Where the layout puts one control over another on purpose: the one over, the one under, and why.
struct Overlap {
    const char* over;
    const char* under;
    const char* why;
};
constexpr Overlap kDesignedOverlaps[] = {
    {"选择框1", "超级列表框1", "sits on the list's header, right of its titles"},
    {"标签6", "标签15", "the page count in its gap"},
    {"标签12", "标签15", "the picture count in its gap"},
    {"标签8", "标签7", "the page number in its gap"},
    {"按钮15", "分组框2", "the stepping row lies on the add area's top edge"},
    {"按钮16", "分组框2", "the stepping row lies on the add area's top edge"},
    {"按钮20", "分组框2", "the stepping row lies on the add area's top edge"},
    {"编辑框8", "分组框2", "the stepping row lies on the add area's top edge"},
    {"标签11", "分组框2", "the stepping row lies on the add area's top edge"},
    {"按钮17", "分组框2", "the stepping row lies on the add area's top edge"},
    {"组合框1", "分组框2", "the category box of the add area"},
    {"分组框3", "组合框2", "its caption's line begins on the category box's bottom edge, its letters below it"},
    {"分组框5", "分组框3", "its caption's line begins on the bottom edge of the group above, its letters below it"},
    {"编辑框6", "分组框5", "the download address, in the feedback group"},
    {"透明标签5", "透明标签1", "the category under the record number, its text lower down"},
    {"标签3", "标签2", "one pixel of their blank margins"},
};

const Overlap* designedOverlap(const QString& a, const QString& b) {
    for (const Overlap& overlap : kDesignedOverlaps)
        if ((a == QString::fromUtf8(overlap.over) && b == QString::fromUtf8(overlap.under)) ||
            (b == QString::fromUtf8(overlap.over) && a == QString::fromUtf8(overlap.under)))
            return &overlap;
    return nullptr;
}

// What a control draws on: a group box only its caption and its frame, the rest of its area stays
// clear for what lies beside it.
QRegion drawnArea(QWidget* widget) {
    if (auto* group = qobject_cast<GroupBox*>(widget))
        return QRegion(group->frameRect()).united(group->captionRect()).translated(group->pos());
    return widget->geometry();
}

// How much of a control's text does not fit, in pixels across and down; 0, 0 when it all fits.
QSize overflow(QWidget* widget, const QFontMetrics& metrics) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap()) {
            // What its container shows of it: one reaching out of its group box is cut there.
            const int shown = (label->geometry() & label->parentWidget()->rect()).height();
            return {0, std::max(0, label->heightForWidth(label->width()) - shown)};
        }
        return {std::max(0, metrics.horizontalAdvance(label->text()) - label->contentsRect().width()),
                std::max(0, metrics.height() - label->height())};
    }
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        return {std::max(0, metrics.horizontalAdvance(check->text()) - room.width()), 0};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return {std::max(0, metrics.horizontalAdvance(button->text()) - room.width()),
                std::max(0, metrics.height() - room.height())};
    }
    if (auto* group = qobject_cast<GroupBox*>(widget)) {
        const QRect caption = group->captionRect();
        // The caption is covered by any child that reaches into its line.
        const int across = std::max(0, caption.right() - group->rect().right());
        int down = 0;
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && child->geometry().intersects(caption))
                down = std::max(down, caption.bottom() + 1 - child->y());
        return {across, down};
    }
    return {0, 0};
}

} // namespace

// Every text of the layout fits its control, measured with the font the program really uses, and
// no control covers another; at every scale the desktop may set (the test runs at each).
class TestTextFit : public QObject {
    Q_OBJECT
    LibraryFixture fixture{{.records = 40}};
    std::unique_ptr<WindowHarness> harness; // one window for every row

  private slots:
    void initTestCase() { harness = std::make_unique<WindowHarness>(fixture.path(), true); }

    void programUsesTheLayoutsFont() {
        const QFontInfo font(harness->window->font());
        QCOMPARE(font.family(), QString::fromLatin1(InterfaceLanguage::kFontFamily));
        QCOMPARE(font.pixelSize(), 12);
        const QFontMetrics metrics(harness->window->font());
        QCOMPARE(metrics.horizontalAdvance(u' '), 6);
        QCOMPARE(metrics.horizontalAdvance(u'图'), 12);
    }

    void everyTextFitsItsControl_data() {
        QTest::addColumn<QString>("name");
        for (const Container& container : containers())
            for (const Control& c : container.controls)
                if (*c.text && c.kind != Kind::EditBox && c.kind != Kind::Timer && c.kind != Kind::ComboBox)
                    QTest::newRow(c.name) << QString::fromUtf8(c.name);
    }
    void everyTextFitsItsControl() {
        QFETCH(QString, name);
        auto* widget = harness->window->findChild<QWidget*>(name);
        QVERIFY(widget);
        // The labels that show numbers are measured with their starting text.
        const QSize lost = overflow(widget, widget->fontMetrics());
        if (kLayoutCuts.contains(name)) {
            QVERIFY2(lost != QSize(0, 0), "a listed cut that no longer happens: take it off the list");
            return;
        }
        QVERIFY2(lost == QSize(0, 0), qPrintable(QStringLiteral("%1 px across and %2 px down do not fit")
                                                     .arg(lost.width())
                                                     .arg(lost.height())));
    }

    // At every size and scale no control is drawn over another, but where the layout puts it
    // there; the one put over another is drawn above it, and its text clears the list's scroll bar.
    void nothingCoversAnother_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest") << kClientSize;
        QTest::newRow("1280 x 900") << QSize(1280, 900);
        QTest::newRow("tall and narrow") << QSize(655, 1000);
    }
    void nothingCoversAnother() {
        QFETCH(QSize, size);
        QWidget* window = harness->window.get();
        window->resize(size);
        QCOMPARE(window->size(), size);
        QStringList unplanned;
        for (const Container& container : containers()) {
            QList<QWidget*> shown;
            for (const Control& c : container.controls)
                if (auto* widget = window->findChild<QWidget*>(QString::fromUtf8(c.name)); widget && !widget->isHidden())
                    shown.append(widget);
            for (qsizetype i = 0; i < shown.size(); ++i) {
                // A wrapped text may reach beyond its group box, which cuts it where the text ends.
                QVERIFY2(shown[i]->parentWidget()->rect().contains(shown[i]->geometry()) ||
                             qobject_cast<QLabel*>(shown[i]),
                         qPrintable(shown[i]->objectName() + " reaches out of its container"));
                for (qsizetype j = i + 1; j < shown.size(); ++j) {
                    if (!drawnArea(shown[i]).intersects(drawnArea(shown[j])))
                        continue;
                    const Overlap* overlap = designedOverlap(shown[i]->objectName(), shown[j]->objectName());
                    if (!overlap) {
                        unplanned.append(shown[i]->objectName() + QStringLiteral(" and ") + shown[j]->objectName());
                        continue;
                    }
                    auto* over = window->findChild<QWidget*>(QString::fromUtf8(overlap->over));
                    auto* under = window->findChild<QWidget*>(QString::fromUtf8(overlap->under));
                    const QObjectList stacking = over->parentWidget()->children();
                    QVERIFY2(stacking.indexOf(over) > stacking.indexOf(under),
                             qPrintable(over->objectName() + " is drawn under " + under->objectName()));
                }
            }
        }
        QVERIFY2(unplanned.isEmpty(), qPrintable(unplanned.join(u", ")));
        // The check box's text, on the list's header, stays clear of its scroll bar.
        QCheckBox* check = harness->ui().editInPlaceCheckBox;
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect room = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        const QRect text(check->mapTo(window, room.topLeft()),
                         QSize(check->fontMetrics().horizontalAdvance(check->text()), room.height()));
        QScrollBar* bar = harness->ui().recordList->verticalScrollBar();
        const QRect barArea(bar->mapTo(window, QPoint(0, 0)), bar->size());
        QVERIFY2(!bar->isVisible() || !text.intersects(barArea),
                 qPrintable(QStringLiteral("%1 at (%2, %3) to (%4, %5), the scroll bar from (%6, %7)")
                                .arg(check->text())
                                .arg(text.left()).arg(text.top()).arg(text.right()).arg(text.bottom())
                                .arg(barArea.left()).arg(barArea.top())));
        window->resize(kClientSize);
    }

    void columnTitlesFitTheirColumns() {
        ListView* list = harness->ui().recordList;
        QHeaderView* header = list->horizontalHeader();
        const QFontMetrics metrics(header->font());
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < 2; ++column) {
            const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(metrics.horizontalAdvance(title) + 2 * margin <= header->sectionSize(column),
                     qPrintable(title));
        }
        // "描述" ends before the check box that lies over the list's top right corner.
        const int titleEnd =
            list->x() + list->frameWidth() + header->sectionPosition(1) + margin +
            metrics.horizontalAdvance(list->model()->headerData(1, Qt::Horizontal).toString());
        QVERIFY2(titleEnd <= harness->ui().editInPlaceCheckBox->x(), qPrintable(QString::number(titleEnd)));
    }

    // The window manager cuts a box's title short where the box is narrower than the title beside
    // the title bar's icon and buttons: a short text must not make the box that narrow.
    void messageBoxesAreWideEnoughForTheirTitle() {
        const QString title = QStringLiteral("主人：恭喜你");
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(shown); box && box->isVisible()) {
                    QFont bold = box->font();
                    bold.setBold(true);
                    titleWidth = QFontMetrics(bold).horizontalAdvance(title);
                    width = box->width();
                    box->accept();
                }
        });
        QtMessageBox().show(QStringLiteral("好了"), MessageBoxService::Style::Ok, title);
        QVERIFY(titleWidth > 0);
        // Room for an icon and three buttons, and the margins between them.
        QVERIFY2(width >= titleWidth + 6 * QFontMetrics(QApplication::font()).height(),
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(TestTextFit)
#include "TestTextFit.moc"
