/*
 * Settles what the given place is and fills in either a source or an error line. A folder must be
 * listable and searchable, and a regular file must pass archive_problem. Each failure returns at
 * once with the source still empty, which is how main recognises it.
 */
#include "reader/place.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "reader/archive_source.h"
#include "reader/folder_source.h"
#include "reader/names.h"

namespace reader {

Place open_place(const std::string& place) {
    Place p;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    if (::stat(place.c_str(), &st) != 0) {
        p.error = error_line("cannot read " + quoted(place) + ": " + std::strerror(errno));
        return p;
    }
    if (S_ISDIR(st.st_mode)) {
        // Reading needs the entries listed and the files reached.
        DIR* d = ::opendir(place.c_str());
        // The error is saved before closedir, which may change errno.
        int err = d ? (::access(place.c_str(), X_OK) == 0 ? 0 : errno) : errno;
        if (d) ::closedir(d);
        if (err != 0) {
            p.error =
                error_line("cannot read the folder " + quoted(place) + ": " + std::strerror(err));
            return p;
        }
        p.source = folder_source(place);
        return p;
    }
    // Devices, pipes and sockets stop here, before anything tries to read them as an archive.
    if (!S_ISREG(st.st_mode)) {
        p.error = error_line(quoted(place) + " is neither a folder nor an archive");
        return p;
    }
    try {
        if (auto problem = archive_problem(place)) {
            // libarchive's words may quote a member's name.
            p.error =
                error_line(quoted(place) + " is neither a folder nor an archive it can read (" +
                           escaped(*problem) + ")");
            return p;
        }
    } catch (const ArchiveLibMissing& e) {
        p.error = e.what();
        return p;
    }
    p.source = archive_source(place);
    return p;
}

}  // namespace reader
