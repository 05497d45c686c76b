// The .xls reader over libfreexl.
#include "files/workbook.h"

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>

namespace moonrig::files {

std::string NumberText(double v) {
    if (!std::isfinite(v)) return "";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "";
    std::string s(buf, p);
    if (s == "-0") s = "0";
    return s;
}

namespace {

// The library's reading, cell by cell. It runs in a child process (below).
std::optional<GridTable> ReadWithLibrary(const std::filesystem::path& file, const ImportProgress& progress,
                                         std::string& error) {
    const void* handle = nullptr;
    if (freexl_open(file.string().c_str(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        error = file.string() + " is not a workbook that can be read (.xls)";
        return std::nullopt;
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{handle};
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        error = file.string() + ": its first sheet cannot be read";
        return std::nullopt;
    }
    if (rows == 0 || cols == 0 || rows > 100000 || cols > 1000 ||
        static_cast<long long>(rows) * cols > kMaxGridCells) {
        error = file.string() + ": its first sheet is empty or too large";
        return std::nullopt;
    }
    GridTable g(cols, static_cast<int>(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                error = file.string() + ", row " + std::to_string(r) + ", column " + std::to_string(c) +
                        ": the cell cannot be read";
                return std::nullopt;
            }
            std::string text;
            switch (v.type) {
            case FREEXL_CELL_INT: text = std::to_string(v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = NumberText(v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value) text = v.value.text_value;
                break;
            default: break;
            }
            g.SetCell(c, static_cast<int>(r), std::move(text));
        }
        if (progress) progress(static_cast<int>(r) + 1, static_cast<int>(rows));
    }
    return g;
}

// ---- the child's messages to the reader: a kind byte, then its fields
//   'P' done, total          progress (32-bit numbers)
//   'G' columns, rows, then each cell row by row as a length and its bytes
//   'E' the length of the message and its bytes
constexpr std::uint32_t kMaxMessageBytes = 512u * 1024 * 1024;  // far beyond any sheet of 100000 x 1000 cells

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the child's messages from the front of `buffer`.
class MessageReader {
public:
    MessageReader(const std::string& buffer, std::size_t at) : b_(buffer), at_(at) {}
    std::size_t at() const { return at_; }
    bool Has(std::size_t n) const { return b_.size() - at_ >= n; }
    bool U32(std::uint32_t& v) {
        if (!Has(4)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b_[at_ + static_cast<std::size_t>(i)]);
        at_ += 4;
        return true;
    }
    bool Text(std::string& t) {
        std::uint32_t n = 0;
        if (!U32(n) || !Has(n)) return false;
        t.assign(b_, at_, n);
        at_ += n;
        return true;
    }
    char Kind() { return Has(1) ? b_[at_++] : '\0'; }

private:
    const std::string& b_;
    std::size_t at_;
};

// A fault in the library ends the child quietly: the default action of every
// fatal signal, and no death report of a sanitizer run taken for the program's own.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

void EndQuietlyOnFault() {
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP}) std::signal(sig, SIG_DFL);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

[[noreturn]] void RunChild(int fd, const std::filesystem::path& file) {
    EndQuietlyOnFault();
    // Whatever the library or a fault in it would print is not the program's to show.
    if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) ::dup2(null, STDERR_FILENO);
    std::string error;
    const auto g = ReadWithLibrary(
        file,
        [fd](int done, int total) {
            std::string m(1, 'P');
            PutU32(m, static_cast<std::uint32_t>(done));
            PutU32(m, static_cast<std::uint32_t>(total));
            WriteAll(fd, m);
        },
        error);
    std::string m;
    if (g) {
        m += 'G';
        PutU32(m, static_cast<std::uint32_t>(g->columns));
        PutU32(m, static_cast<std::uint32_t>(g->rows));
        for (const std::string& cell : g->cells) PutText(m, cell);
    } else {
        m += 'E';
        PutText(m, error);
    }
    ::_exit(WriteAll(fd, m) ? 0 : 1);
}

}  // namespace

// The library trusts the workbook's bytes and can read beyond its own buffers
// or loop for a very long time on a damaged file, so it reads in a child
// process that hands the cells over through a pipe. A child that fails, ends
// by a fault or takes longer than the deadline leaves the workbook refused,
// and the program untouched.
std::optional<GridTable> ImportXls(const std::filesystem::path& file, const ImportProgress& progress,
                                   std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "File not found: " + file.string();
        return std::nullopt;
    }
    const std::string unreadable = file.string() + " is not a workbook that can be read (.xls)";
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "Could not read " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        error = "Could not read " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        RunChild(fds[1], file);
    }
    ::close(fds[1]);

    // Progress messages are passed on as they come; the sheet or the error ends the stream.
    const auto deadline = std::chrono::steady_clock::now() + kXlsReadDeadline;
    std::string buffer;
    std::size_t used = 0;
    bool complete = false, timedOut = false, tooLarge = false;
    char chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            complete = true;
            break;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        if (buffer.size() > kMaxMessageBytes) {
            tooLarge = true;
            break;
        }
        // Progress messages are taken as soon as they are whole.
        while (used < buffer.size() && buffer[used] == 'P') {
            MessageReader m(buffer, used + 1);
            std::uint32_t done = 0, total = 0;
            if (!m.U32(done) || !m.U32(total)) break;
            used = m.at();
            if (progress) progress(static_cast<int>(done), static_cast<int>(total));
        }
    }
    ::close(fds[0]);
    if (!complete) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (timedOut) {
        error = unreadable + ": reading it took longer than " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kXlsReadDeadline).count()) + " s";
        return std::nullopt;
    }
    if (tooLarge || !complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = unreadable;
        return std::nullopt;
    }
    MessageReader m(buffer, used);
    const char kind = m.Kind();
    if (kind == 'E') {
        if (!m.Text(error) || error.empty()) error = unreadable;
        return std::nullopt;
    }
    std::uint32_t columns = 0, rows = 0;
    if (kind != 'G' || !m.U32(columns) || !m.U32(rows) || columns == 0 || rows == 0 || columns > 1000 ||
        rows > 100000 || static_cast<long long>(columns) * rows > kMaxGridCells) {
        error = unreadable;
        return std::nullopt;
    }
    GridTable g(static_cast<int>(columns), static_cast<int>(rows));
    for (std::string& cell : g.cells)
        if (!m.Text(cell)) {
            error = unreadable;
            return std::nullopt;
        }
    return g;
}

GridTable FitImportedSheet(const GridTable& sheet, int columns, int fixedColumns, int fixedRows) {
    GridTable g(std::max(columns, sheet.columns), sheet.rows, fixedColumns, std::min(fixedRows, sheet.rows));
    g.fixedColumns = std::min(fixedColumns, g.columns);
    for (int r = 0; r < sheet.rows; ++r)
        for (int c = 0; c < sheet.columns; ++c) g.SetCell(c, r, sheet.Cell(c, r));
    return g;
}

}  // namespace moonrig::files
