// The legend window: its eleven lines, the fixed size and the toggling.
#include "Legend.h"

#include <QtTest>
#include <QtWidgets>

// Each test builds its own Legend on the stack, so no state passes from one test to the next, and
// closing the window must not delete it.
class LegendTest : public QObject {
    Q_OBJECT

private slots:
    void fixedSizeCentredOnTheScreen();
    void elevenLinesWithTheirIcons();
    void toggling();
};

void LegendTest::fixedSizeCentredOnTheScreen()
{
    Legend legend;
    QCOMPARE(legend.objectName(), QStringLiteral("Legend"));
    QCOMPARE(legend.windowTitle(), QStringLiteral("Legend"));
    QCOMPARE(legend.styleSheet(), QStringLiteral("background-color:white;"));
    QVERIFY(!(legend.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(!legend.windowIcon().isNull());
    QCOMPARE(legend.size(), QSize(400, 300));
    QCOMPARE(legend.minimumSize(), QSize(400, 300));
    QCOMPARE(legend.maximumSize(), QSize(400, 300));
    // QRect::center() rounds down: a 1920x1080 screen at the origin has its centre at (959, 539),
    // so the window's top left must be (759, 389).
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    QCOMPARE(legend.geometry().topLeft(), QPoint(centre.x() - 200, centre.y() - 150));
}

void LegendTest::elevenLinesWithTheirIcons()
{
    Legend legend;
    // The children come back in the order they were added to the window, so the index of a label
    // is also its row in the table below.
    const QList<QLabel*> labels = legend.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"ecu", "Electronic Control Unit"},
        {"fc", "Functional Class"},
        {"uds", "Service"},
        {"msg", "Message (Request / Positive Resp. / Negative Resp)"},
        {"param", "Parameter"},
        {"key", "Multiplexed message key"},
        {"cond", "Multiplexed message parameter"},
        {"vtab-val", "Value Table value"},
        {"xml-item", "XML item"},
        {"xml-ref", "XML referenced item (double-click to resolve)"},
        {"xml-tag", "XML value item"},
    };
    QCOMPARE(labels.size(), int(lines.size()));
    for (int row = 0; row < labels.size(); ++row) {
        const QLabel* label = labels[row];
        const auto& [icon, text] = lines[static_cast<size_t>(row)];
        // Seven leading spaces keep the text clear of the icon, which the style sheet paints at
        // the left edge of the same label.
        QCOMPARE(label->text(), QStringLiteral("       ") + QString::fromLatin1(text));
        QCOMPARE(label->styleSheet(),
            QStringLiteral("image:url(:/KVO/") + QString::fromLatin1(icon) + QStringLiteral(");image-position:left;"));
        QCOMPARE(label->geometry(), QRect(20, 20 + 24 * row, 400, 20));
        // A style sheet naming a missing image raises no error, so the resource is loaded here to
        // prove that it exists.
        QVERIFY2(!QPixmap(QStringLiteral(":/KVO/") + QString::fromLatin1(icon)).isNull(), icon);
    }
    QCOMPARE(labels.first()->y(), 20);
    QCOMPARE(labels.last()->y(), 260);
}

void LegendTest::toggling()
{
    Legend legend;
    QVERIFY(!legend.isVisible());
    legend.Toggle();
    QVERIFY(legend.isVisible());
    QVERIFY(!legend.isModal());
    const QPoint place = legend.pos();
    legend.Toggle();
    QVERIFY(!legend.isVisible());

    // Closing the window by other means must count as hiding it. Toggle therefore has to go by the
    // real visibility: if it merely alternated, the next call would hide an already hidden window.
    legend.Toggle();
    QVERIFY(legend.close());
    QVERIFY(!legend.isVisible());
    legend.Toggle();
    QVERIFY(legend.isVisible());
    QCOMPARE(legend.pos(), place);
    QCOMPARE(legend.size(), QSize(400, 300));
}

QTEST_MAIN(LegendTest)
#include "LegendTest.moc"
