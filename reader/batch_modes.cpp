/*
 * Lists articles, prints an issue or searches the issues, all as plain text on standard output,
 * and gives back an exit status. run_batch_mode opens the place, sets up the output and hands both
 * to one of the three modes in a BatchContext. The modes draw lines from an IssueScan and put them
 * into BatchOutput, which gathers bytes and passes them to a sink in large pieces. Once the sink
 * fails the output stays closed, further text is dropped and the scanning loops stop. Messages
 * bypass that buffer and go straight to the error function.
 */
#include "reader/batch_modes.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "reader/archive_lib.h"
#include "reader/issue_scan.h"
#include "reader/limits.h"
#include "reader/matcher.h"
#include "reader/names.h"
#include "reader/runtime_error.h"
#include "ui/cp437.h"
#include "ui/strings.h"

namespace reader {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

// Each byte's glyph in UTF-8, looked up once: --find may print megabytes.
struct GlyphTable {
    // Four bytes for every glyph, so that put_glyphs can copy a fixed size; only the first len of
    // them count and the rest stay zero.
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<uint8_t, 256> len{};
    GlyphTable() {
        for (int b = 0; b < 256; ++b) {
            std::string g = ui::cp437_utf8(static_cast<uint8_t>(b));
            len[b] = static_cast<uint8_t>(g.size());
            for (std::size_t i = 0; i < g.size(); ++i) bytes[b][i] = g[i];
        }
    }
};

const GlyphTable& glyphs() {
    static const GlyphTable t;
    return t;
}

// The place is empty when the command line named none, and run_batch_mode then reads the current
// directory.
std::string in_place(const BatchContext& c) {
    return c.place.empty() ? "in the current folder" : "in " + quoted(c.place);
}

// What a stop while an issue was read means, in words.
std::string problem(int code) {
    switch (code) {
        case pc_error::kFileNotFound:
            return "it went away while it was read";
        case pc_error::kPathNotFound:
            return "path not found";
        case pc_error::kTooManyOpenFiles:
            return "too many open files";
        case pc_error::kAccessDenied:
            return "access denied";
        case pc_error::kHeapOverflow:
            return "not enough memory";
        default:
            return "read error";
    }
}

void cannot_read(BatchContext& c, int issue, const RuntimeError& e) {
    c.error("lirrowen: cannot read " + issue_file_name(issue) + " " + in_place(c) + ": " +
            problem(e.code) + " (runtime error " + RuntimeError::three_digits(e.code) + ")");
}

void cut_note(BatchContext& c, int issue, const IssueScan& scan) {
    // Callers come here only when cut() or past_limit() holds, so without past_limit() it was the
    // line or article count that ran out. The shift turns bytes into whole megabytes: 16777216
    // would give 16.
    std::string only = scan.past_limit() ? std::to_string(MagazineFile::kReadLimit >> 20) + " MB"
                                         : std::to_string(kMaxLines) + " lines and " +
                                               std::to_string(kMaxPicks) + " articles";
    c.error("lirrowen: note: Lirrowen #" + std::to_string(issue) +
            " is longer than this reader can hold: only its first " + only + " are read");
}

// Runs line on every line of every issue present, in order, and done after
// each issue's last line; missing issues and entries that are no files are
// passed over without a word. Returns false when an issue could not be read.
template <typename Line, typename Done>
bool each_issue(BatchContext& c, const char* procedure, Line&& line, Done&& done) {
    bool all_read = true;
    IssueScan scan;
    for (int n = 1; n <= kIssues && !c.out.closed(); ++n) {
        // The try block is inside the loop, so an unreadable issue costs only itself and the next
        // one is still read. Lines already handed out from it stay in the output.
        try {
            if (scan.open(c.source, issue_file_name(n), procedure) != IssueScan::Open::Ready)
                continue;
            while (scan.next() && !c.out.closed()) line(n, scan);
            // Closing can still report damage, so it comes before done: an issue that fails here
            // is not also listed as one without entries.
            scan.close();
            done(n, scan);
            if ((scan.cut() || scan.past_limit()) && !c.out.closed()) cut_note(c, n, scan);
        } catch (const RuntimeError& e) {
            // ArchiveLibMissing is not a RuntimeError and passes through to run_batch_mode, since
            // no other issue could be read either.
            cannot_read(c, n, e);
            all_read = false;
        }
    }
    return all_read;
}

void put_number(BatchOutput& out, unsigned v) {
    out.put(v);
}

}  // namespace

// Returns where the next n bytes go; the caller writes at most n and then adds them to m_len. With
// 65000 bytes held in a buffer of 65536, asking for 1000 flushes first and returns the start. A
// larger buffer replaces the old one without copying, which loses nothing because flush has just
// set m_len to 0. The pointer holds only until the next call.
char* BatchOutput::room(std::size_t n) {
    if (m_len + n > m_size) {
        flush();
        if (n > m_size) {
            m_size = std::max(n, kFlushAt);
            m_buf.reset(new char[m_size]);  // no need to clear what is written before it is read
        }
    }
    return m_buf.get() + m_len;
}

void BatchOutput::put(std::string_view s) {
    if (m_closed) return;
    std::memcpy(room(s.size()), s.data(), s.size());
    m_len += s.size();
}

void BatchOutput::put(unsigned number) {
    if (m_closed) return;
    // The largest 32-bit number, 4294967295, has ten digits, and to_chars adds no terminating
    // zero.
    char* p = room(10);
    m_len += static_cast<std::size_t>(std::to_chars(p, p + 10, number).ptr - p);
}

void BatchOutput::put_glyphs(std::string_view cp437) {
    if (m_closed) return;
    const GlyphTable& t = glyphs();
    // Every glyph takes at most three bytes; each is copied as four, so one more is spare.
    char* const start = room(cp437.size() * 3 + 1);
    char* p = start;
    for (char ch : cp437) {
        const uint8_t b = static_cast<uint8_t>(ch);
        // The copy is always four bytes but p moves on by the glyph's length, so the next glyph
        // overwrites the spare ones. For two characters room is 7: the second starts at 3 at the
        // latest and its copy ends at 7.
        std::memcpy(p, t.bytes[b].data(), 4);
        p += t.len[b];
    }
    m_len += static_cast<std::size_t>(p - start);
}

// The length is cleared even when the sink fails, so room can still return a valid place. False
// means that the output is closed, now or from an earlier failure.
bool BatchOutput::flush() {
    if (!m_closed && m_len > 0 && !m_sink(std::string_view(m_buf.get(), m_len))) m_closed = true;
    m_len = 0;
    return !m_closed;
}

int list_articles(BatchContext& c) {
    auto entry = [&](int n, unsigned number, std::string_view kind, std::string_view title) {
        put_number(c.out, static_cast<unsigned>(n));
        c.out.put("\t");
        put_number(c.out, number);
        c.out.put("\t");
        c.out.put(kind);
        c.out.put("\t");
        c.out.put_glyphs(title);
        c.out.put("\n");
    };
    bool all_read = each_issue(
        c, "LIST",
        [&](int n, const IssueScan& s) {
            if (s.index_line())
                entry(n, s.article().number, {&s.article().kind, 1}, s.article().title);
        },
        // An issue without entries is listed once, as a whole.
        [&](int n, const IssueScan& s) {
            // Issue 7 without entries gives the fields 7, 0 and -, then an empty title.
            if (s.entries() == 0) entry(n, 0, "-", "");
        });
    c.out.flush();
    return all_read ? 0 : 2;
}

int print_issue(BatchContext& c, int issue, std::optional<int> article) {
    const std::string name = issue_file_name(issue);
    IssueScan scan;
    try {
        switch (scan.open(c.source, name, "PRINT")) {
            case IssueScan::Open::Missing:
                c.error("lirrowen: there is no " + name + " " + in_place(c));
                return 2;
            case IssueScan::Open::NotAFile:
                c.error("lirrowen: " + name + " " + in_place(c) + " is not a file");
                return 2;
            case IssueScan::Open::Ready:
                break;
        }
        while (scan.next() && !c.out.closed()) {
            // The scan runs on to the end of the issue even after the wanted article, because the
            // check below needs the full count of entries.
            if (article && scan.article().number != *article) continue;
            c.out.put_glyphs(scan.text());
            c.out.put("\n");
        }
        scan.close();
    } catch (const RuntimeError& e) {
        // Lines put out before the failure may still be in the buffer; the last flush in
        // run_batch_mode writes them, after this message.
        cannot_read(c, issue, e);
        return 2;
    }
    c.out.flush();
    // The flush above settles whether the output is closed. If it is, the scan may have stopped
    // early, so its counts say nothing about the issue and no note is given.
    if (c.out.closed()) return 0;
    if (scan.cut() || scan.past_limit()) cut_note(c, issue, scan);
    // Nothing was printed for an article the index does not have.
    if (article && *article > scan.entries()) {
        std::string lirrowen = "lirrowen: Lirrowen #" + std::to_string(issue);
        if (!scan.indexed())
            c.error(lirrowen + " has no index, so no article " + std::to_string(*article));
        else if (scan.entries() == 0)
            c.error(lirrowen + " has no index entries, so no article " + std::to_string(*article));
        else
            c.error(lirrowen + " has no article " + std::to_string(*article) +
                    " (its articles are 1 to " + std::to_string(scan.entries()) + ")");
        return 2;
    }
    return 0;
}

int find_lines(BatchContext& c, std::string_view text) {
    const Matcher m(text);
    bool found = false;
    bool all_read = each_issue(
        c, "FIND",
        [&](int n, const IssueScan& s) {
            if (!m.matches(s.text())) return;
            found = true;
            c.out.put("LRW-");
            put_number(c.out, static_cast<unsigned>(n));
            c.out.put(".TXT:");
            put_number(c.out, s.number());
            c.out.put(":");
            put_number(c.out, s.article().number);
            c.out.put(":");
            c.out.put_glyphs(s.article().title);
            c.out.put(":");
            c.out.put_glyphs(s.text());
            c.out.put("\n");
        },
        [](int, const IssueScan&) {});
    c.out.flush();
    // A match gives 0 even if some issue could not be read. Without one, 1 says that the text is
    // in none of the issues, and 2 that an unread issue might have held it.
    if (found) return 0;
    return all_read ? 1 : 2;
}

int run_batch_mode(const CommandLine& cl) {
    auto error = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    Place place;
    if (cl.place) {
        place = open_place(*cl.place);
        if (!place.source) {
            error(place.error);
            return kUsageExit;
        }
    }
    // A reader that goes away is a write that fails, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    int write_error = 0;
    BatchOutput out([&write_error](std::string_view s) {
        while (!s.empty()) {
            ssize_t n = ::write(STDOUT_FILENO, s.data(), s.size());
            if (n < 0 && errno == EINTR) continue;
            // A write that takes nothing counts as a failure too, or the loop might never end.
            // EPIPE leaves write_error at 0, so a reader that left early brings no message and
            // does not change the status.
            if (n <= 0) {
                if (errno != EPIPE) write_error = n < 0 ? errno : EIO;
                return false;
            }
            // A pipe may take only part: of 65536 bytes with 4096 written, 61440 go round again.
            s.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    });
    BatchContext c{place.source ? *place.source : current_directory(), cl.place.value_or(""), out,
                   error};
    int status = 2;
    try {
        switch (cl.action) {
            case CommandLine::Action::List:
                status = list_articles(c);
                break;
            case CommandLine::Action::Print:
                status = print_issue(c, cl.issue, cl.article);
                break;
            // Every action other than List and Print is run as a search.
            default:
                status = find_lines(c, cl.text);
                break;
        }
    } catch (const ArchiveLibMissing& e) {
        // An archive known by its directory, whose library cannot be loaded.
        out.flush();
        error(e.what());
        return kUsageExit;
    }
    // A mode that returned early has not flushed. This must come before the test of write_error,
    // which the sink sets only when it is called.
    out.flush();
    // Lost output outranks the mode's own result: a search that found its text still ends with 2.
    if (write_error != 0) {
        error(std::string("lirrowen: cannot write the output: ") + std::strerror(write_error));
        return 2;
    }
    return status;
}

}  // namespace reader
