#pragma once
// The measurement record ("Note Pad"): the home station's measured echo,
// ground, Sun and Moon noise beside the calculated figures, the date, the
// solar flux and free notes. The values are the calculator's record, kept in
// the station data file.
#include <string>

#include "widgets.h"
#include "link/calculator.h"

class QPlainTextEdit;
class QPushButton;

namespace moonrig::app {

// The notes field of the station file holds this many characters.
constexpr int kNotesMax = 255;
// The first `max` characters of a text, never splitting a surrogate pair.
QString CutNotes(const QString& text, int max = kNotesMax);

class MeasurementRecordPanel : public FloatingPanel {
    Q_OBJECT
public:
    MeasurementRecordPanel(Calculator& calc, QWidget* parent);

    void open();    // fills both columns and shows the record in front
    void close();   // hides it and keeps the notes, cut to their maximum
    void toggle();

    NumericEdit* echoEntry() const { return entries_[0]; }
    NumericEdit* entry(int i) const { return entries_[i]; }   // echo, ground, Sun, Moon, day, month, year
    NumericEdit* fluxEntry() const { return flux_; }
    QPlainTextEdit* notes() const { return notes_; }
    QLabel* calculated(int i) const { return calculated_[i]; }
    QPushButton* exitButton() const { return exit_; }

signals:
    void changed();                         // the solar flux was changed
    void saveWanted();                      // "Save Data"

private:
    Real& field(int i);
    void fillCalculated();

    Calculator& calc_;
    NumericEdit* entries_[7] = {};
    QLabel* calculated_[4] = {};
    NumericEdit* flux_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* exit_ = nullptr;
};

}  // namespace moonrig::app
