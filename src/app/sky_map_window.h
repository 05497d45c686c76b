#pragma once
// The background sky temperature map: the 400 MHz picture with the chosen
// source's marker, the Moon and Sun, the sidereal-time line, and the side
// panels of position, time, sky temperature and Moon figures. The core's
// SkyMapView works out every text and position; this window copies them
// onto widgets and draws the markers over the picture.
#include <QImage>
#include <QWidget>
#include <memory>

#include "astro/clock.h"
#include "astro/sky_map_view.h"
#include "link/calculator.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace moonrig::app {

class ValuePanel;
class SpinButton;

// The picture and what is drawn over it.
class SkyPictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit SkyPictureWidget(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setFrame(const astro::SkyMapFrame* frame) { frame_ = frame; }
    QSize sizeHint() const override { return {astro::kSkyMapWidth, astro::kSkyMapHeight}; }
signals:
    void mouseAt(QPoint p);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    const astro::SkyMapFrame* frame_ = nullptr;
};

class SkyMapWindow : public QWidget {
    Q_OBJECT
public:
    // `calc` must outlive the window; the picture and the temperature grid
    // come from `dataDir` (the shipped data folder).
    SkyMapWindow(Calculator& calc, const QString& dataDir, QWidget* parent = nullptr);
    ~SkyMapWindow() override;

    // Tests give a fixed clock (not owned; null for the system's).
    void setClock(const astro::Clock* clock) { clock_ = clock ? clock : &systemClock_; }

    // For the tests: the model, the controls and one timer tick.
    const astro::SkyMapView& view() const { return view_; }
    SkyPictureWidget* pictureWidget() const { return picture_; }
    QButtonGroup* sources() const { return sources_; }
    QPushButton* timeButton(const QString& caption) const;
    QLabel* panel(const QString& name) const;
    // The entry of the "User RA/Dec" position (hours, degrees).
    QLineEdit* userBox(bool declination) const;
    void tick();
    int ticksWithWork() const { return ticksWithWork_; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void selectSource(int item);
    void refresh(bool force);
    void present(const astro::SkyMapFrame& f);
    astro::SkyMapStation station() const;

    Calculator& calc_;
    astro::SystemClock systemClock_;
    const astro::Clock* clock_ = &systemClock_;
    astro::SkyTemperatureGrid grid_;
    astro::SkyMapView view_;
    astro::SkyMapFrame shown_;
    SkyPictureWidget* picture_ = nullptr;
    QButtonGroup* sources_ = nullptr;
    QTimer* timer_ = nullptr;
    QWidget* moonGroup_ = nullptr;
    QWidget* parkGroup_ = nullptr;
    QWidget* userGroup_ = nullptr;
    ValuePanel* diagnostic_ = nullptr;
    QLabel* raCaption_ = nullptr;
    QPushButton* current_ = nullptr;
    int ticksWithWork_ = 0;
};

}  // namespace moonrig::app
