#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/InterfaceLanguage.h"
#include "app/WindowLayout.h"
#include "app/controls/GroupBox.h"

#include <QHeaderView>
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

// How much of a control's text does not fit, in pixels across and down; 0, 0 when it all fits.
QSize overflow(QWidget* widget, const QFontMetrics& metrics) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap())
            return {0, std::max(0, label->heightForWidth(label->width()) - label->height())};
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

// Every text of the layout fits its control, measured with the font the program really uses.
class TestTextFit : public QObject {
    Q_OBJECT
    LibraryFixture fixture;
    std::unique_ptr<WindowHarness> harness; // one window for every row

  private slots:
    void initTestCase() { harness = std::make_unique<WindowHarness>(fixture.path()); }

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
};

QTEST_MAIN(TestTextFit)
#include "TestTextFit.moc"
