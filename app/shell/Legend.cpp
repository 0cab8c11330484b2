/*
 * Builds the icon legend once, in the constructor, by turning a fixed table into one label per
 * row; after that, toggling only hides or shows the finished window.
 */
#include "Legend.h"

#include "Resources.h"
#include "ui_Legend.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace {

struct LegendLine {
    const char* icon; // resource name below ":/KVO/"
    const char* text;
};

constexpr LegendLine LegendLines[] = {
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

constexpr int Width = 400;
constexpr int Height = 300;

} // namespace

Legend::Legend(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Legend>())
{
    // Comes before the first use of a ":/KVO/" path, in the window icon and the label style sheets
    // below.
    InitKvoResources();
    ui_->setupUi(this);
    setStyleSheet(QStringLiteral("background-color:white;"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/KVO/KVO-logo")));

    int row = 0;
    for (const LegendLine& line : LegendLines) {
        auto* label = new QLabel(this);
        label->setStyleSheet(QStringLiteral("image:url(:/KVO/") + QString::fromLatin1(line.icon) +
                             QStringLiteral(");image-position:left;"));
        // The label draws its icon at its own left edge, so the leading spaces keep the text clear
        // of it.
        label->setText(QStringLiteral("       ") + QString::fromLatin1(line.text));
        // Rows are 24 pixels apart: the eleventh (row 10) starts at 260 and ends at 280, inside
        // the height of 300. A longer table needs a larger Height.
        label->setGeometry(20, 20 + 24 * row, Width, 20);
        ++row;
    }

    // Without a primary screen this default puts the window's top left corner at (0, 0).
    QPoint centre(Width / 2, Height / 2);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        centre = screen->geometry().center();
    }
    setGeometry(centre.x() - Width / 2, centre.y() - Height / 2, Width, Height);
    setFixedSize(Width, Height);
}

// Defaulted here because unique_ptr needs the complete Ui::Legend to delete it, and the header
// only declares that type.
Legend::~Legend() = default;

void Legend::Toggle()
{
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}
