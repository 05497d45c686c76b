// Makes the sky map's data from the 408 MHz all-sky survey grid:
//   data/sky/tsky400_1deg.f32  the brightness temperature at 400 MHz, same layout
//   data/sky/skymap400.png     the 800 x 600, 24-bit picture of the sky map window
//
// usage: tool_make_sky_map SURVEY_GRID OUTPUT_FOLDER
//   SURVEY_GRID: tsky408_j2000_1deg.f32 of the survey folder (180 x 360
//   little-endian float32 kelvin at 408 MHz, equatorial J2000, 1-degree cells,
//   row 0 at Dec +89.5, column 0 at RA 0.5; Haslam et al. 1981, 1982).
//
// Scaling to 400 MHz: Galactic synchrotron falls with frequency as a power
// law of spectral index beta = 2.6; the 2.7 K of the cosmic background does
// not scale, so it is taken off before and put back after:
//   T400 = (T408 - 2.7 K) * (408 / 400)^2.6 + 2.7 K     (a factor of 1.053)
//
// Picture: every pixel inside the frame is coloured by the level of the
// bilinear 400 MHz temperature at the sky position under it (the window's own
// pixel-to-sky mapping), then the grid (every 2 h and 30 degrees), the frame,
// the plus signs of the marked sources with their labels, the title, the
// hour and declination labels, the axis titles and a key of the levels below
// the map. Text is drawn without smoothing, so the picture holds no colour
// but the levels', black, the grid's, the frame's and the label white.
// Rerunning it gives the same bytes.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>

#include "astro/sky_map.h"

using namespace moonrig::astro;

namespace {
constexpr double kSpectralIndex = 2.6;
constexpr double kBackgroundK = 2.7;
constexpr double kSurveyMHz = 408;
constexpr QRgb kLabel = 0xFFFFFF;

QColor Colour(BgrColour bgr) { return QColor::fromRgb(RgbOf(bgr)); }

void Plus(QImage& img, Pixel c) {
    for (int d = -2; d <= 2; ++d) {
        img.setPixel(c.x + d, c.y, Colour(kBlack).rgb());
        img.setPixel(c.x, c.y + d, Colour(kBlack).rgb());
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SURVEY_GRID(408 MHz .f32) OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    SkyTemperatureGrid survey;
    std::string error;
    if (!survey.Load(argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<float> t400(survey.Values().size());
    const double factor = std::pow(kSurveyMHz / SkyTemperatureGrid::kFrequencyMHz, kSpectralIndex);
    for (std::size_t i = 0; i < t400.size(); ++i)
        t400[i] = static_cast<float>((survey.Values()[i] - kBackgroundK) * factor + kBackgroundK);
    SkyTemperatureGrid grid;
    grid.Assign(t400);

    const QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath("sky");
    {
        QFile f(out.filePath(kSkyGridFile));
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        QByteArray bytes;
        for (float v : t400) {
            const auto u = std::bit_cast<std::uint32_t>(v);
            for (int b = 0; b < 4; ++b) bytes.append(static_cast<char>((u >> (8 * b)) & 0xFF));
        }
        f.write(bytes);
    }

    QImage img(kSkyMapWidth, kSkyMapHeight, QImage::Format_RGB888);
    img.fill(Qt::black);
    for (int y = kMapTop + 1; y < kMapBottom; ++y)
        for (int x = kMapLeft + 1; x < kMapRight; ++x) {
            const SkyPosition s = PixelToSky(x, y);
            img.setPixel(x, y, Colour(LevelForTemperature(grid.Bilinear(s.raDeg, s.decDeg)).colour).rgb());
        }
    const QRgb gridRgb = Colour(kGridColour).rgb();
    for (int x : kGridX)
        for (int y = kMapTop + 1; y < kMapBottom; ++y) img.setPixel(x, y, gridRgb);
    for (int y : kGridY)
        for (int x = kMapLeft + 1; x < kMapRight; ++x) img.setPixel(x, y, gridRgb);
    const QRgb frameRgb = Colour(kFrameColour).rgb();
    for (int y = kMapTop; y <= kMapBottom; ++y) img.setPixel(kMapLeft, y, frameRgb), img.setPixel(kMapRight, y, frameRgb);
    for (int x = kMapLeft; x <= kMapRight; ++x) img.setPixel(x, kMapTop, frameRgb), img.setPixel(x, kMapBottom, frameRgb);

    QPainter p(&img);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(QColor::fromRgb(kLabel));
    const auto text = [&](int x, int y, const QString& s) { p.drawText(x, y, s); };
    const auto centred = [&](int x, int y, const QString& s) {
        text(x - p.fontMetrics().horizontalAdvance(s) / 2, y, s);
    };
    // Labels of the marked sources, beside their marks (the window draws no name for these).
    struct Label {
        HotSpot spot;
        const char* text;
        int dx, dy;
    };
    const Label labels[] = {{HotSpot::CassiopeiaA, "Cas A", 5, -3},   {HotSpot::CygnusA, "Cyg A", 5, -3},
                            {HotSpot::TaurusA, "Tau A", 5, -3},       {HotSpot::CentaurusA, "Cen A", -32, -3},
                            {HotSpot::SagittariusA, "Sgr A", 5, 11}};
    for (const Label& l : labels)
        for (const HotSpotBox& b : HotSpots())
            if (b.id == l.spot) text(b.mark.x + l.dx, b.mark.y + l.dy, l.text);
    p.fillRect(kMapLeft + 2, kMapTop + 2, 104, 13, Qt::black);
    text(kMapLeft + 4, kMapTop + 12, "400 MHz SKY in K");
    // Hours below the map: 12 h at both edges, 0 h in the middle, increasing to the left.
    for (int h = 0; h < 12; h += 2) {
        centred(SkyToPixel(h * 15.0, 0).x, kBlackFromY + 12, QString::number(h) + "h");
        if (h > 0) centred(SkyToPixel(360 - h * 15.0, 0).x, kBlackFromY + 12, QString::number(24 - h) + "h");
    }
    text(kMapLeft - 2, kBlackFromY + 12, "12h");
    centred(kMapRight, kBlackFromY + 12, "12h");
    for (int i = 0; i < 5; ++i) {
        const QString s = QString::number(60 - 30 * i);
        const int y = kGridY[i] + 4;
        text(1, y, (60 - 30 * i) > 0 ? "+" + s : s);
        text(kMapRight + 3, y, (60 - 30 * i) > 0 ? "+" + s : s);
    }
    text(1, kMapTop + 10, "+90");
    text(1, kMapBottom - 1, "-90");
    text(kMapRight + 3, kMapTop + 10, "+90");
    text(kMapRight + 3, kMapBottom - 1, "-90");
    centred(kMeridianX, kBlackFromY + 27, "RIGHT ASCENSION");
    text(kMapLeft, kBlackFromY + 27, "< DECLINATION");
    text(kMapRight - p.fontMetrics().horizontalAdvance("DECLINATION >"), kBlackFromY + 27, "DECLINATION >");
    // Key of the levels.
    int x = kMapLeft;
    const int keyY = kBlackFromY + 42;
    text(x, keyY + 10, "K:");
    x += 16;
    for (const SkyLevel& l : SkyLevels()) {
        p.fillRect(x, keyY, 12, 12, Colour(l.colour));
        text(x + 14, keyY + 10, l.text);
        x += 16 + p.fontMetrics().horizontalAdvance(l.text) + 6;
    }
    p.end();
    // The marks go in last, over the labels' area, in black.
    for (const HotSpotBox& b : HotSpots()) Plus(img, b.mark);

    if (!img.save(out.filePath(kSkyPictureFile), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(kSkyPictureFile)));
        return 1;
    }
    std::printf("wrote %s and %s\n", qPrintable(out.filePath(kSkyGridFile)), qPrintable(out.filePath(kSkyPictureFile)));
    return 0;
}
