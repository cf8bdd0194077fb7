/*
 * Two ways to read a whole file into a string: a stream that tells only success or failure, and
 * system calls that also give the reason.
 */
#include "engine/base/text_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace wr {

bool readTextFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file sets the fail bit on s, not on in, so it still counts as read.
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

bool readTextFile(const std::filesystem::path& path, std::string& out, std::string& problem) {
    // The system's calls, not a stream: a stream forgets why it failed.
    const auto fail = [&problem](int errnum) {
        problem = std::error_code(errnum, std::generic_category()).message();
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    // A failed open leaves the caller's text as it was; a failed read leaves the part already
    // read.
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int errnum = errno;
            ::close(fd);
            return fail(errnum);
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

}  // namespace wr
