#include "home_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "home/locator.h"
#include "widgets.h"

namespace moonrig::app {

namespace {

constexpr int kNameChars = 15;       // call sign and location
constexpr long double kUtcLimitH = 23.5L;

const char* kNoteLines[] = {
    "Note .. There are 3 ways you can enter your Latitude and Longitude by,",
    "1. Typing in your Lat and Long in decimal degrees (the most accurate),",
    "2. Entering your Degrees, Minutes and Seconds, or",
    "3. Typing in your grid square which will automatically calculate the values.",
};

QString Fixed(long double v, int decimals) { return QString::number(static_cast<double>(v), 'f', decimals); }

QPushButton* WindowButton(const QString& text, const QString& hint = {}) {
    auto* b = new QPushButton(text);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QLabel* Heading(const QString& text) {
    auto* l = Caption(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

HomeDataWindow::HomeDataWindow(Calculator& calc, const std::filesystem::path& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), calc_(calc), folder_(folder) {
    setObjectName("homeDataWindow");
    setWindowTitle("Home Data Set Up");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(6);
    for (const char* line : kNoteLines) v->addWidget(Caption(line));
    v->addSpacing(4);

    auto* positions = new QHBoxLayout;
    positions->setSpacing(24);
    positions->addWidget(buildPosition(true));
    positions->addWidget(buildPosition(false));
    positions->addStretch(1);
    v->addLayout(positions);

    // Who and where: call sign, location, UTC offset, height and the locator.
    auto* station = new QGridLayout;
    station->setHorizontalSpacing(8);
    station->setVerticalSpacing(2);
    auto addBox = [&](Box b, const QString& heading, int col, QLineEdit* edit, int width) {
        station->addWidget(Heading(heading), 0, col);
        edit->setFixedWidth(width);
        station->addWidget(edit, 1, col);
        boxes_[b] = edit;
    };
    auto* callSign = new QLineEdit;
    callSign->setMaxLength(kNameChars);
    addBox(CallSign, "Call Sign", 0, callSign, 110);
    auto* location = new QLineEdit;
    location->setMaxLength(kNameChars);
    addBox(Location, "Location", 1, location, 130);
    addBox(Utc, "UTC", 2, new NumericEdit(nullptr, true), 50);
    addBox(Height, "Height ASL ( m)", 3, new NumericEdit(nullptr, true), 90);
    auto* locator = new QLineEdit("AA12aa");
    locator->setMaxLength(6);   // only the first six characters ever count
    addBox(Locator, "Grid Square", 4, locator, 70);
    station->setColumnStretch(5, 1);
    v->addLayout(station);

    connect(callSign, &QLineEdit::textEdited, this,
            [this](const QString& t) { calc_.home.HomeCallSign = t.left(kNameChars).toStdString(); });
    connect(location, &QLineEdit::textEdited, this,
            [this](const QString& t) { calc_.home.HomeLocationName = t.left(kNameChars).toStdString(); });
    connect(boxes_[Utc], &QLineEdit::textEdited, this, [this](const QString& t) {
        double hours = 0;
        if (!ParseSignedNumber(t, hours)) return;
        if (std::fabs(hours) > kUtcLimitH) {
            // No zone is that far from UTC: the offset starts again from 0.
            calc_.home.HomeUtcOffset = 0;
            boxes_[Utc]->setText(Fixed(0, 1));
            return;
        }
        calc_.home.HomeUtcOffset = hours;
    });
    connect(boxes_[Height], &QLineEdit::textEdited, this, [this](const QString& t) {
        double metres = 0;
        if (ParseSignedNumber(t, metres)) calc_.home.HomeHeight = metres;
    });
    connect(locator, &QLineEdit::textEdited, this, &HomeDataWindow::locatorTyped);
    // A box left with a text that did not parse shows the value in force again.
    for (Box b : {Utc, Height})
        connect(boxes_[b], &QLineEdit::editingFinished, this, [this] { refresh(); });

    auto* buttons = new QHBoxLayout;
    get_ = WindowButton("Get Home Data", "Recall your previously saved Home data");
    save_ = WindowButton("Save Home Data", "Save this data as your Home data");
    close_ = WindowButton("&Close [Esc]");
    buttons->addWidget(get_);
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    v->addLayout(buttons);
    connect(get_, &QPushButton::clicked, this, &HomeDataWindow::readFile);
    connect(save_, &QPushButton::clicked, this, &HomeDataWindow::saveFile);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    save_->installEventFilter(this);

    refresh();
    setFixedSize(sizeHint());
}

QWidget* HomeDataWindow::buildPosition(bool latitude) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(Heading(latitude ? "Latitude" : "Longitude"), 0, 0, 1, 7);

    auto* decimal = new NumericEdit(nullptr, true);
    decimal->setFixedWidth(110);
    decimal->setToolTip(latitude ? "Latitude in decimal degrees, north positive (-90 .. 90)"
                                 : "Longitude in decimal degrees, east positive (-180 .. 180)");
    grid->addWidget(decimal, 1, 0, 1, 7);
    boxes_[latitude ? LatDecimal : LonDecimal] = decimal;
    connect(decimal, &QLineEdit::textEdited, this, [this, latitude] { decimalTyped(latitude); });
    connect(decimal, &QLineEdit::editingFinished, this, [this] { refresh(); });

    auto* hemi = WindowButton(latitude ? "N" : "E");
    hemi->setFixedWidth(28);
    hemi->setToolTip(latitude ? "Click to change between North and South" : "Click to change between East and West");
    grid->addWidget(hemi, 2, 0);
    (latitude ? latHemi_ : lonHemi_) = hemi;
    connect(hemi, &QPushButton::clicked, this, [this, latitude] {
        HomeData& h = calc_.home;
        if (latitude) {
            h.HomeLat = -h.HomeLat;   // 0 stays 0, and "N"
        } else {
            const bool east = lonHemi_->text() == "E";
            h.HomeLon = east ? -h.HomeLon : std::fabs(h.HomeLon);
        }
        refresh();
    });

    const Box parts[3] = {latitude ? LatDeg : LonDeg, latitude ? LatMin : LonMin, latitude ? LatSec : LonSec};
    const char* marks[3] = {"°", "'", "\""};
    for (int i = 0; i < 3; ++i) {
        // Whole numbers without sign: digits only.
        auto* edit = new QLineEdit;
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setMaxLength(3);
        edit->setFixedWidth(36);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(edit, 2, 1 + 2 * i);
        grid->addWidget(Caption(marks[i]), 2, 2 + 2 * i);
        boxes_[parts[i]] = edit;
        connect(edit, &QLineEdit::textEdited, this, [this, latitude, edit] { dmsTyped(latitude, edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { refresh(); });
    }
    grid->setColumnStretch(7, 1);
    return box;
}

void HomeDataWindow::setBox(QLineEdit* box, const QString& text, QLineEdit* keep) {
    if (box == keep || box->text() == text) return;   // no cursor jump in an unchanged box
    box->setText(text);
}

void HomeDataWindow::refresh(QLineEdit* keep) {
    HomeData& h = calc_.home;
    latHemi_->setText(QString(QChar(LatHemisphere(h.HomeLat))));
    lonHemi_->setText(QString(QChar(LonHemisphere(h.HomeLon))));
    setBox(boxes_[LatDecimal], Fixed(h.HomeLat, 6), keep);
    setBox(boxes_[LonDecimal], Fixed(h.HomeLon, 6), keep);
    const Dms lat = SplitDegrees(h.HomeLat), lon = SplitDegrees(h.HomeLon);
    setBox(boxes_[LatDeg], QString::number(lat.Degrees), keep);
    setBox(boxes_[LatMin], QString::number(lat.Minutes), keep);
    setBox(boxes_[LatSec], QString::number(lat.Seconds), keep);
    setBox(boxes_[LonDeg], QString::number(lon.Degrees), keep);
    setBox(boxes_[LonMin], QString::number(lon.Minutes), keep);
    setBox(boxes_[LonSec], QString::number(lon.Seconds), keep);
    setBox(boxes_[CallSign], QString::fromStdString(h.HomeCallSign), keep);
    setBox(boxes_[Location], QString::fromStdString(h.HomeLocationName), keep);
    setBox(boxes_[Utc], Fixed(h.HomeUtcOffset, 1), keep);
    setBox(boxes_[Height], Fixed(h.HomeHeight, 0), keep);
    h.HomeLocator = PositionToLocator(h.HomeLat, h.HomeLon);
    setBox(boxes_[Locator], QString::fromStdString(h.HomeLocator), keep);
}

void HomeDataWindow::decimalTyped(bool latitude) {
    QLineEdit* box = boxes_[latitude ? LatDecimal : LonDecimal];
    double degrees = 0;
    if (!ParseSignedNumber(box->text(), degrees)) return;
    const double limit = latitude ? 90 : 180;
    if (std::fabs(degrees) > limit) return;   // not a position: the value stays
    (latitude ? calc_.home.HomeLat : calc_.home.HomeLon) = degrees;
    refresh(box);
}

void HomeDataWindow::dmsTyped(bool latitude, QLineEdit* typed) {
    bool ok = false;
    typed->text().toInt(&ok);
    if (!ok) return;   // an emptied box changes nothing until a number is typed
    QLineEdit* parts[3] = {boxes_[latitude ? LatDeg : LonDeg], boxes_[latitude ? LatMin : LonMin],
                           boxes_[latitude ? LatSec : LonSec]};
    const Dms asTyped{parts[0]->text().toInt(), parts[1]->text().toInt(), parts[2]->text().toInt()};
    const Dms kept = ClampTypedDms(asTyped, latitude);
    const int values[3] = {kept.Degrees, kept.Minutes, kept.Seconds};
    for (int i = 0; i < 3; ++i)
        if (parts[i] == typed && parts[i]->text().toInt() != values[i]) parts[i]->setText(QString::number(values[i]));
    const bool negative = (latitude ? latHemi_ : lonHemi_)->text() == (latitude ? "S" : "W");
    // 90° 59' is not a latitude, nor 180° 59' a longitude: the pole and the date line are the limits.
    const long double limit = latitude ? 90 : 180;
    const long double degrees = std::clamp(JoinDegrees(kept, negative), -limit, limit);
    (latitude ? calc_.home.HomeLat : calc_.home.HomeLon) = degrees;
    refresh(typed);
}

void HomeDataWindow::locatorTyped() {
    QLineEdit* box = boxes_[Locator];
    const std::optional<LocatorPosition> p = LocatorToPosition(box->text().toStdString());
    if (!p) {
        // Not six characters of a locator (yet): the position stays, the typing stays.
        refresh(box);
        return;
    }
    calc_.home.HomeLat = p->Lat;
    calc_.home.HomeLon = p->Lon;
    refresh(box);
    calc_.home.HomeLocator = p->Locator;
    const int cursor = box->cursorPosition();
    box->setText(QString::fromStdString(p->Locator));
    box->setCursorPosition(cursor);
}

void HomeDataWindow::report(const files::FileStatus& status) {
    if (status.ok()) return;
    calc_.warn(status.outcome == files::FileOutcome::NotFound ? files::kHomeFileNotFound : status.message);
}

void HomeDataWindow::readFile() {
    report(files::ReadHomeData(file_, folder_, calc_.home));
    refresh();
}

void HomeDataWindow::saveFile() {
    const files::FileStatus status = files::WriteHomeData(file_, folder_, calc_.home);
    if (!status.ok()) {
        calc_.warn(status.message);
        return;
    }
    Prompt p;
    p.type = PromptType::Information;
    p.buttons = PromptButtons::Ok;
    p.text = files::kHomeFileUpdated;
    calc_.ask(p);
}

void HomeDataWindow::opened() {
    moveBack_ = true;
    readFile();
    boxes_[LatDeg]->setFocus(Qt::OtherFocusReason);
    boxes_[LatDeg]->selectAll();
}

bool HomeDataWindow::eventFilter(QObject* watched, QEvent* e) {
    // Moving on from "Save Home Data" (by the mouse or the keyboard) finishes
    // with the window; the main window stays where it is. A message box or
    // another application taking the focus, or the program moving it, is not
    // moving on.
    if (watched == save_ && e->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
            why == Qt::ShortcutFocusReason) {
            moveBack_ = false;
            close();
        }
    }
    return QWidget::eventFilter(watched, e);
}

void HomeDataWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HomeDataWindow::closeEvent(QCloseEvent* e) {
    calc_.home.ConfirmedLat = calc_.home.HomeLat;
    calc_.home.ConfirmedLon = calc_.home.HomeLon;
    e->accept();
}

void HomeDataWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (e->spontaneous()) return;
    const bool moveBack = moveBack_;
    moveBack_ = true;
    emit closed(moveBack);
}

}  // namespace moonrig::app
