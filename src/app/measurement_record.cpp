#include "measurement_record.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include "link/fields.h"

namespace moonrig::app {

namespace {
QString Number(Real v, int decimals, int width = 0) {
    return QStringLiteral("%1").arg(static_cast<double>(v), width, 'f', decimals);
}

struct EntrySpec {
    const char* caption;
    int decimals, width;
};
constexpr EntrySpec kEntries[7] = {
    {"Measured Echo from Moon", 1, 0}, {"Measured Ground Noise", 1, 0}, {"Measured Sun Noise", 1, 0},
    {"Measured Moon Noise", 2, 0},     {"", 0, 2},                      {"", 0, 2},
    {"", 0, 4},
};
}  // namespace

QString CutNotes(const QString& text, int max) {
    if (text.size() <= max) return text;
    int n = max;
    if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
    return text.left(n);
}

MeasurementRecordPanel::MeasurementRecordPanel(Calculator& calc, QWidget* parent)
    : FloatingPanel(parent), calc_(calc) {
    setObjectName("measurementRecord");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addWidget(Caption("Measured"), 0, 1);
    grid->addWidget(Caption("Calculated"), 0, 2);
    for (int i = 0; i < 7; ++i) {
        entries_[i] = new NumericEdit;
        const int n = i;
        connect(entries_[i], &QLineEdit::textEdited, this, [this, n](const QString& text) {
            double v;
            if (ParseNumber(text, v)) field(n) = v;   // a text that does not parse changes nothing
        });
    }
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(Caption(kEntries[i].caption), i + 1, 0);
        entries_[i]->setMaximumWidth(70);
        grid->addWidget(entries_[i], i + 1, 1);
        calculated_[i] = Caption({});
        grid->addWidget(calculated_[i], i + 1, 2);
    }

    auto* date = new QHBoxLayout;
    date->setSpacing(3);
    for (int i = 4; i < 7; ++i) {
        entries_[i]->setMaximumWidth(i == 6 ? 46 : 28);
        entries_[i]->setToolTip(" dd    mm    yyyy");
        date->addWidget(entries_[i]);
    }
    auto* today = MakeButton("Get Current Date");
    connect(today, &QPushButton::clicked, this, [this] {
        const QDate d = QDate::currentDate();
        calc_.record.Day = d.day();
        calc_.record.Month = d.month();
        calc_.record.Year = d.year();
        for (int i = 4; i < 7; ++i) entries_[i]->setText(Number(field(i), 0, kEntries[i].width));
    });
    date->addWidget(today);
    date->addStretch(1);
    grid->addWidget(Caption("Date"), 5, 0);
    grid->addLayout(date, 5, 1, 1, 2);

    flux_ = new NumericEdit;
    flux_->setMaximumWidth(70);
    flux_->setToolTip("10.7 cm Solar Flux");
    connect(flux_, &QLineEdit::textEdited, this, [this](const QString& text) {
        double v;
        if (!ParseNumber(text, v)) return;
        SetFieldByControl(calc_, FieldAddress{FieldAddress::Scope::Link, "SolarFlux"}, text.toStdString());
        emit changed();
    });
    grid->addWidget(Caption("sfu"), 6, 0);
    grid->addWidget(flux_, 6, 1);

    grid->addWidget(Caption("Additional Information"), 7, 0, 1, 3);
    notes_ = new QPlainTextEdit;
    notes_->setFixedSize(360, 90);
    grid->addWidget(notes_, 8, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    auto* save = MakeButton("Save Data", "Save a Station Data File");
    exit_ = MakeButton("Exit");
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(exit_);
    grid->addLayout(buttons, 9, 0, 1, 3);
    connect(save, &QPushButton::clicked, this, &MeasurementRecordPanel::saveWanted);
    connect(exit_, &QPushButton::clicked, this, &MeasurementRecordPanel::close);
    connect(this, &FloatingPanel::backgroundClicked, this, &MeasurementRecordPanel::close);
}

Real& MeasurementRecordPanel::field(int i) {
    MeasurementRecord& r = calc_.record;
    Real* fields[7] = {&r.MeasuredEcho, &r.MeasuredGroundNoise, &r.MeasuredSunNoise, &r.MeasuredMoonNoise,
                       &r.Day,          &r.Month,               &r.Year};
    return *fields[i];
}

void MeasurementRecordPanel::fillCalculated() {
    const auto texts = MeasurementCalculatedTexts(calc_);
    for (int i = 0; i < 4; ++i) calculated_[i]->setText(QString::fromStdString(texts[i]));
}

void MeasurementRecordPanel::open() {
    fillCalculated();
    for (int i = 0; i < 7; ++i) entries_[i]->setText(Number(field(i), kEntries[i].decimals, kEntries[i].width));
    flux_->setText(Number(calc_.link.SolarFlux, 0));
    notes_->setPlainText(QString::fromStdString(calc_.record.Notes));
    showInFront();
}

void MeasurementRecordPanel::close() {
    hide();
    calc_.record.Notes = CutNotes(notes_->toPlainText()).toStdString();
}

void MeasurementRecordPanel::toggle() {
    if (isVisible()) close();
    else open();
}

}  // namespace moonrig::app
