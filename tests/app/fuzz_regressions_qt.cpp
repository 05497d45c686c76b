// The inputs fuzzing found harmful for the readers that live with the windows
// (the settings file, .xlsx workbooks), kept in tests/data/fuzz-regressions/<reader>/,
// fed once more to the same reader calls the fuzz targets make; and the shipped
// examples, which must be accepted by the same calls.
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/source_dir.h"
#include "qt_readers.h"

namespace fs = std::filesystem;
using namespace moonrig;

namespace {

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

class FuzzRegressionsQt : public QObject {
    Q_OBJECT

private slots:
    void keptInputsAreReadOrRefusedCleanly() {
        const fs::path kept = SourceDirectory() / "tests" / "data" / "fuzz-regressions";
        for (const fuzz::Reader& reader : fuzz::QtReaders()) {
            const fs::path folder = kept / reader.name;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                const fuzz::Outcome o = reader.read(Bytes(entry.path()));
                QVERIFY2(o.fault.empty(), (entry.path().string() + ": " + o.fault).c_str());
            }
        }
    }

    void shippedExamplesAreAccepted() {
        const fs::path src = SourceDirectory();
        const std::pair<const char*, fs::path> cases[] = {
            {"settings", src / "fuzz" / "seeds" / "settings" / "EcholabS.ini"},
            {"xlsx_workbook", src / "tests" / "data" / "Quarto 432.xlsx"},
            {"xlsx_workbook", src / "tests" / "data" / "FeedTypes.xlsx"},
        };
        for (const auto& [name, file] : cases) {
            for (const fuzz::Reader& reader : fuzz::QtReaders()) {
                if (std::string_view(reader.name) != name) continue;
                const fuzz::Outcome o = reader.read(Bytes(file));
                QVERIFY2(o.accepted && o.fault.empty(), (file.string() + ": " + o.fault).c_str());
            }
        }
    }
};

QTEST_GUILESS_MAIN(FuzzRegressionsQt)
#include "fuzz_regressions_qt.moc"
