// The settings file: defaults with no file, the ten keys written with flags
// as 1 and 0, hand edits honoured, unknown keys kept.
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include "settings.h"

using moonrig::SettingsValues;
using moonrig::app::Settings;

namespace {

QString ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll());
}

void WriteAll(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    f.write(text.toUtf8());
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void noFileGivesTheDefaultsAndTheFlagsInMemory() {
        QTemporaryDir dir;
        const Settings settings(Settings::pathIn(dir.path()));
        SettingsValues current;
        current.placement.Left = 300;
        current.reservedFlags[3] = true;
        const SettingsValues v = settings.load(current);
        QCOMPARE(v.placement.Left, 10);
        QCOMPARE(v.placement.Top, 10);
        QCOMPARE(v.placement.Width, 500);
        QCOMPARE(v.placement.Height, 500);
        for (std::size_t i = 0; i < v.reservedFlags.size(); ++i) QCOMPARE(v.reservedFlags[i], i == 3);
        QVERIFY(!QFile::exists(settings.filePath()));
    }

    void saveWritesTheTenKeysWithFlagsAsIntegers() {
        QTemporaryDir dir;
        const Settings settings(Settings::pathIn(dir.path()));
        QCOMPARE(settings.filePath(), dir.filePath("EcholabS.ini"));
        SettingsValues v;
        v.placement = {12, 34, 1100, 800};
        v.reservedFlags[0] = true;
        v.reservedFlags[5] = true;
        QCOMPARE(settings.save(v), QString());
        const QString text = ReadAll(settings.filePath());
        QVERIFY2(text.contains("[placement]"), qPrintable(text));
        for (const char* line : {"Left=12", "Top=34", "Width=1100", "Height=800", "warning245=1", "warning410=0",
                                 "warning610=0", "warning1415=0", "warning4995=0", "warning8800=1"})
            QVERIFY2(text.contains(QLatin1String(line) + QLatin1Char('\n')), qPrintable(QString("%1 in\n%2").arg(line, text)));
        QCOMPARE(text.count(QLatin1Char('=')), 10);

        // Saving again with the same values (close, then destroy) changes nothing.
        QCOMPARE(settings.save(v), QString());
        QCOMPARE(ReadAll(settings.filePath()), text);
    }

    void handEditsAreHonouredAndFlagsSurviveRuns() {
        QTemporaryDir dir;
        const Settings settings(Settings::pathIn(dir.path()));
        WriteAll(settings.filePath(),
                 "[placement]\nLeft=0\nTop=7\nWidth=2000\nHeight=abc\nwarning410=1\nwarning1415=true\n");
        SettingsValues v = settings.load();
        QCOMPARE(v.placement.Left, 0);
        QCOMPARE(v.placement.Width, 2000);
        QCOMPARE(v.placement.Height, 500);  // unreadable: the default
        for (int run = 0; run < 3; ++run) {
            v = settings.load(v);
            QVERIFY(v.reservedFlags[1]);
            QVERIFY(v.reservedFlags[3]);
            QVERIFY(!v.reservedFlags[0]);
            QCOMPARE(settings.save(v), QString());
        }
        QVERIFY(ReadAll(settings.filePath()).contains("warning1415=1\n"));
        const auto active = moonrig::PlacementOnActivation(settings.load().placement);
        QCOMPARE(active.Left, 10);
        QCOMPARE(active.Top, 7);
        QCOMPARE(active.Width, 2000);
        QCOMPARE(active.Height, 758);
    }

    void unknownKeysSurviveASave() {
        QTemporaryDir dir;
        const Settings settings(Settings::pathIn(dir.path()));
        WriteAll(settings.filePath(), "[other]\ncolour=blue\n\n[placement]\nLeft=5\nExtra=42\n");
        SettingsValues v = settings.load();
        v.placement.Left = 6;
        QCOMPARE(settings.save(v), QString());
        const QString text = ReadAll(settings.filePath());
        QVERIFY2(text.contains("[other]\ncolour=blue\n"), qPrintable(text));
        QVERIFY2(text.contains("Extra=42\n"), qPrintable(text));
        QVERIFY2(text.contains("Left=6\n"), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
