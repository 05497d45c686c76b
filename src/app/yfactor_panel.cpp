#include "yfactor_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {

namespace {
constexpr const char* kQuietItems[] = {"Aquarius or Leo", "TSky (variable)"};
constexpr const char* kHotItems[] = {"Sagittarius A", "Cassiopeia A", "Cygnus A  ", "Centaurus A",
                                     "Taurus A      ", "Virgo A",      "Termination"};

// A caption and its radio items in rows of three (column pairs of the grid),
// from grid row `row` on; an inline caption takes the first pair of the first row.
int AddRadios(QGridLayout* grid, int row, const QString& caption, bool inlineCaption, QButtonGroup* group,
              QRadioButton** items, const char* const* texts, int count) {
    grid->addWidget(Caption(caption), row, 0, 1, inlineCaption ? 2 : 6);
    const int first = inlineCaption ? 1 : 3;   // slot of the first item, three slots a row
    if (!inlineCaption) ++row;
    for (int i = 0; i < count; ++i) {
        items[i] = new QRadioButton(texts[i]);
        items[i]->setFocusPolicy(Qt::TabFocus);
        group->addButton(items[i], i);
        const int slot = inlineCaption ? first + i : i;
        grid->addWidget(items[i], row + slot / 3, (slot % 3) * 2, 1, 2);
    }
    const int lastSlot = (inlineCaption ? first : 0) + count - 1;
    return row + lastSlot / 3 + 1;
}

void Check(QButtonGroup* group, int id) {
    if (auto* b = group->button(id); b && !b->isChecked()) b->setChecked(true);
}
}  // namespace

YFactorPanel::YFactorPanel(Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget("Home Station ... Y Factor Calc", calc, bindings, parent) {
    auto* grid = TightGrid(this);
    quietGroup_ = new QButtonGroup(this);
    hotGroup_ = new QButtonGroup(this);
    // The quiet sources on a row of their own, each in half of it.
    grid->addWidget(Caption(" Quiet Source  (Cold)"), 0, 0, 1, 6);
    for (int i = 0; i < 2; ++i) {
        quiet_[i] = new QRadioButton(kQuietItems[i]);
        quiet_[i]->setFocusPolicy(Qt::TabFocus);
        quietGroup_->addButton(quiet_[i], i);
        grid->addWidget(quiet_[i], 1, i * 3, 1, 3);
    }
    int row = 2;
    row = AddRadios(grid, row, "Noise Source (Hot)", true, hotGroup_, hot_.data(), kHotItems, 7);
    connect(quietGroup_, &QButtonGroup::idClicked, this,
            [this](int i) { act([&](Calculator& c) { SelectQuietSource(c, i); }); });
    connect(hotGroup_, &QButtonGroup::idClicked, this,
            [this](int i) { act([&](Calculator& c) { SelectNoiseSource(c, i); }); });

    RowGrid rows(grid);
    bind_.bind(LinkPanel::NoiseSourceName, rows.value(row, 0, "Source"), Paint::Text, "Noise Source (Hot)");
    bind_.bind(LinkPanel::SourceFlux, rows.value(row, 1, "Flux"), Paint::Text, "Flux of the hot source at the frequency");
    bind_.bind(LinkPanel::PointSourceY, rows.value(row, 2, "Y"), Paint::Text, "Point source Y factor of the Home Station");
    bind_.bind(LinkPanel::YPanelTSky, rows.value(row + 1, 0, "TSky"), Paint::Text, "Quiet sky temperature");
    bind_.bind(LinkPanel::YPanelTSys, rows.value(row + 1, 1, "TSys"), Paint::Text, "Home Station system temperature");
    auto* apertureCaption = Caption({});
    grid->addWidget(apertureCaption, row + 2, 0, 1, 5, Qt::AlignTop | Qt::AlignLeft);
    bind_.bind(LinkPanel::ApertureCaption, apertureCaption);
    auto* aperture = new ValuePanel;
    grid->addWidget(aperture, row + 2, 5, Qt::AlignTop);
    bind_.bind(LinkPanel::ApertureY, aperture, Paint::Text, "Brask Aperture Y Factor");
    // The note and the aperture figures never show together: they share a place.
    auto* note = WrapCaption({}, 2);
    grid->addWidget(note, row + 2, 0, 1, 6);
    bind_.bind(LinkPanel::MethodNote, note);
}

void YFactorPanel::sync() {
    Check(quietGroup_, calc_.link.QuietSource);
    Check(hotGroup_, calc_.link.NoiseSource);
}

}  // namespace moonrig::app
