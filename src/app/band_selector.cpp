#include "band_selector.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>

#include "link/bands.h"
#include "link/engine.h"
#include "widgets.h"

namespace moonrig::app {

namespace {
// The rows whose label follows the sub-band choice, by click panel.
constexpr LinkPanel kRowLabel[4] = {LinkPanel::BandRow6, LinkPanel::BandRow7, LinkPanel::BandRow13,
                                    LinkPanel::BandRow14};
constexpr LinkPanel kSubBandPanel[4] = {LinkPanel::SubBand2304, LinkPanel::SubBand3456, LinkPanel::SubBand406,
                                        LinkPanel::SubBand2295};

// Return closes the entry; every other key release re-evaluates it.
class EntryKeys : public QObject {
public:
    EntryKeys(QObject* parent, std::function<void()> onRelease, std::function<void()> onReturn)
        : QObject(parent), onRelease_(std::move(onRelease)), onReturn_(std::move(onReturn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) onReturn_();
            else onRelease_();
        }
        return false;
    }

private:
    std::function<void()> onRelease_, onReturn_;
};
}  // namespace

BandSelector::BandSelector(Calculator& calc, PanelBindings& bindings, QWidget* parent)
    : ModelWidget("Operating Frequency", calc, bindings, parent) {
    auto* grid = TightGrid(this);
    group_ = new QButtonGroup(this);
    const auto& table = BandTable();
    // Three to a row: the table's order read across.
    for (int r = 0; r < kBandRows; ++r) {
        auto* radio = new QRadioButton(QString::fromUtf8(table[r].label.data(), table[r].label.size()));
        radio->setFocusPolicy(Qt::TabFocus);
        rows_[r] = radio;
        group_->addButton(radio, r);
        grid->addWidget(radio, r / 3, r % 3);
    }
    for (int i = 0; i < 4; ++i) bind_.bind(kRowLabel[i], rows_[kSubBandRow[i]]);
    connect(group_, &QButtonGroup::idClicked, this, [this](int r) { act([&](Calculator& c) { SelectBand(c, r); }); });

    auto* panels = new QHBoxLayout;
    panels->setSpacing(3);
    for (int i = 0; i < 4; ++i) {
        auto* p = new ValuePanel;
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setCursor(Qt::PointingHandCursor);
        subBand_[i] = p;
        panels->addWidget(p);
        bind_.bind(kSubBandPanel[i], p);
        connect(p, &ValuePanel::clicked, this, [this, i] { act([&](Calculator& c) { CycleSubBand(c, i); }); });
    }
    grid->addLayout(panels, 5, 0, 1, 3);

    userPanel_ = new ValuePanel;
    userPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    userPanel_->setCursor(Qt::PointingHandCursor);
    grid->addWidget(userPanel_, 6, 0, 1, 3);
    bind_.bind(LinkPanel::UserFrequency, userPanel_, Paint::Text, "Click to enter a User Frequency");
    connect(userPanel_, &ValuePanel::clicked, this, &BandSelector::openUserEntry);

    entry_ = new QWidget;
    auto* h = new QHBoxLayout(entry_);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(Caption("Enter Frequency in MHz"));
    userEdit_ = new NumericEdit;
    userEdit_->setMaximumWidth(80);
    h->addWidget(userEdit_);
    h->addWidget(Caption("Complete entry with a CR"));
    h->addStretch(1);
    // The entry opens over the user-frequency panel.
    entry_->setAutoFillBackground(true);
    grid->addWidget(entry_, 6, 0, 1, 3);
    entry_->hide();
    QSizePolicy policy = entry_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);   // opening the entry moves nothing
    entry_->setSizePolicy(policy);
    userEdit_->installEventFilter(new EntryKeys(
        this,
        [this] {
            const std::string text = userEdit_->text().toStdString();
            act([&](Calculator& c) { EnterUserFrequency(c, text); });
        },
        [this] {
            const std::string text = userEdit_->text().toStdString();
            act([&](Calculator& c) { EnterUserFrequency(c, text); });
            entry_->hide();
        }));
}

void BandSelector::openUserEntry() {
    userEdit_->clear();
    entry_->show();
    userEdit_->setFocus(Qt::OtherFocusReason);
    // No selector row is checked while a user frequency is in force.
    act([](Calculator& c) { BeginUserFrequency(c); });
}

void BandSelector::sync() {
    const int band = calc_.link.BandIndex;
    QAbstractButton* checked = group_->checkedButton();
    if (band >= 0 && band < kBandRows) {
        if (checked != rows_[band]) rows_[band]->setChecked(true);
    } else if (checked) {
        // An exclusive group cannot be emptied by unchecking one button.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

}  // namespace moonrig::app
