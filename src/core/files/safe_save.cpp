#include "files/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace moonrig::files {
namespace {

std::string Describe(const std::filesystem::path& target, const char* what, int err) {
    return "Could not save \"" + target.string() + "\": " + what + " (" + std::strerror(err) + "). The file was not changed.";
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder's entry for the rename must reach the disk too.
void FlushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string ReplaceFileContents(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes,
                                const SaveHooks& hooks) {
    std::error_code ec;
    // Saving through a symbolic link replaces the file it points to, not the link.
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        auto resolved = std::filesystem::canonical(requested, ec);
        if (!ec) target = resolved;
    }
    if (std::filesystem::is_directory(target, ec))
        return "Could not save \"" + requested.string() + "\": it is a folder. Nothing was written.";

    const std::filesystem::path folder = target.parent_path();
    // Hidden, unique per process and attempt, and in the same folder so the
    // rename never crosses file systems.
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                              std::to_string(attempt) + ".tmp");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Describe(requested, "cannot create a temporary file beside it", errno);

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Describe(requested, "writing failed", err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        return Describe(requested, "writing failed", err);
    }
    if (hooks.beforeRename && !hooks.beforeRename(temporary))
        return "Could not save \"" + requested.string() + "\": interrupted before the new contents replaced it. The file was not changed.";
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        return Describe(requested, "cannot replace it", err);
    }
    FlushFolder(folder);
    return {};
}

}  // namespace moonrig::files
