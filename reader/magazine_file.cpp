#include "reader/magazine_file.h"

#include <algorithm>
#include <cstring>

#include "reader/limits.h"
#include "reader/runtime_error.h"
#include "ui/strings.h"

namespace reader {

namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kCtrlZ = 26;

}  // namespace

MagazineFile::MagazineFile() = default;

MagazineFile::~MagazineFile() = default;

void MagazineFile::fail(int code, const char* operation) const {
    throw RuntimeError(code, m_place + "/" + operation);
}

void MagazineFile::open(IssueSource& source, const std::string& name,
                        const std::string& procedure) {
    m_stream.reset();
    m_place = procedure;
    m_pos = m_len = m_taken = 0;
    m_at_end = m_unix = m_cut = false;
    m_first = true;
    if (!m_buf) m_buf = std::make_unique<unsigned char[]>(kBlockSize);
    m_active = m_buf.get();
    try {
        m_stream = source.open(name);
    } catch (const SourceError& e) {
        fail(e.code, "open");
    }
}

std::size_t MagazineFile::take(unsigned char* buf, std::size_t n, const char* operation) {
    try {
        if (m_taken >= kReadLimit) {
            // Past the limit one byte more tells whether the file goes on.
            unsigned char more;
            if (!m_cut && m_stream->read(&more, 1) > 0) m_cut = true;
            return 0;
        }
        std::size_t got = m_stream->read(buf, std::min(n, kReadLimit - m_taken));
        m_taken += got;
        return got;
    } catch (const SourceError& e) {
        fail(e.code, operation);
    }
}

void MagazineFile::fill_first(const char* operation) {
    m_first = false;
    m_active = m_buf.get();
    m_pos = m_len = 0;
    // Sources may hand a block out in pieces: the test needs all of it.
    while (m_len < kBlockSize) {
        std::size_t n = take(m_buf.get() + m_len, kBlockSize - m_len, operation);
        if (n == 0) {
            m_at_end = true;
            break;
        }
        m_len += n;
    }
    // Unix line ends: no CR before the block's first Ctrl-Z, and an LF.
    const unsigned char* b = m_buf.get();
    const void* z = std::memchr(b, kCtrlZ, m_len);
    std::size_t text =
        z ? static_cast<std::size_t>(static_cast<const unsigned char*>(z) - b) : m_len;
    m_unix = !std::memchr(b, kCr, text) && std::memchr(b, kLf, text);
}

bool MagazineFile::fill(const char* operation, bool skipping) {
    if (m_pos < m_len) return true;
    if (!m_stream) return false;
    if (m_first) {
        fill_first(operation);
        return m_len > 0;
    }
    if (m_at_end) return false;
    // The rest of a long line goes by in large blocks: reading a file in
    // small ones costs far more than scanning it (a sparse gigabyte takes
    // seconds at 64 KiB a read, a tenth of one at a megabyte).
    std::size_t size = kBlockSize;
    m_active = m_buf.get();
    if (skipping) {
        if (!m_big) m_big.reset(new unsigned char[kSkipBlockSize]);  // left unset: it is read into
        m_active = m_big.get();
        size = kSkipBlockSize;
    }
    std::size_t n = take(m_active, size, operation);
    m_pos = 0;
    m_len = n;
    if (n == 0) m_at_end = true;
    return n > 0;
}

// The first CR or Ctrl-Z (or LF in a Unix file), or n. Passes of the
// library's memchr, each over what the one before left, beat one byte loop
// (and one hand-made sixteen-byte loop) by far.
std::size_t MagazineFile::line_end(const unsigned char* p, std::size_t n) const {
    auto upto = [p](unsigned char c, std::size_t limit) {
        const void* at = std::memchr(p, c, limit);
        return at ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - p) : limit;
    };
    std::size_t end = upto(kCr, n);
    if (m_unix) end = upto(kLf, end);
    return upto(kCtrlZ, end);
}

void MagazineFile::read_head(std::string& line) {
    line.clear();
    // Take characters up to a CR or Ctrl-Z, the end of the file, or 255.
    while (line.size() < kMaxLine && fill("read")) {
        const unsigned char* b = m_active + m_pos;
        std::size_t n = std::min(m_len - m_pos, kMaxLine - line.size());
        std::size_t i = line_end(b, n);
        line.append(reinterpret_cast<const char*>(b), i);
        m_pos += i;
        if (i < n) break;
    }
}

void MagazineFile::read_line(std::string& line) {
    read_head(line);
    // Skip the rest of the line and its CR (and an LF right after it), or
    // its LF in a Unix file, but never a Ctrl-Z: that stays to mark the end
    // of the text.
    while (fill("read", true)) {
        std::size_t n = m_len - m_pos;
        std::size_t i = line_end(m_active + m_pos, n);
        m_pos += i;
        if (i == n) continue;
        const unsigned char end = m_active[m_pos];
        if (end == kCtrlZ) return;
        ++m_pos;
        if (end == kCr && fill("read") && m_active[m_pos] == kLf) ++m_pos;
        return;
    }
}

std::string_view MagazineFile::next_line() {
    if (fill("read")) {
        const unsigned char* b = m_active + m_pos;
        std::size_t avail = m_len - m_pos;
        std::size_t n = std::min(avail, kMaxLine);
        std::size_t i = line_end(b, n);
        // The usual line: it ends within the block, and its end can be passed
        // without reading on (a CR as the block's last byte needs the next
        // block to see whether an LF follows).
        if (i < n && (b[i] != kCr || i + 1 < avail)) {
            m_pos += i;
            if (b[i] != kCtrlZ) ++m_pos;
            if (b[i] == kCr && m_active[m_pos] == kLf) ++m_pos;
            return {reinterpret_cast<const char*>(b), i};
        }
    }
    read_line(m_scratch);
    return m_scratch;
}

bool MagazineFile::eof() {
    if (!fill("eof")) return true;
    return m_active[m_pos] == kCtrlZ;
}

void MagazineFile::close() {
    if (!m_stream) return;
    std::unique_ptr<ByteStream> stream = std::move(m_stream);
    m_big.reset();  // only a long line needed it
    m_pos = m_len = 0;
    try {
        stream->close();
    } catch (const SourceError& e) {
        fail(e.code, "close");
    }
}

bool is_indexed(const std::string& first_line) {
    return first_line.size() >= 2 && first_line[0] == '<' && first_line[1] == '>';
}

bool is_index_line(std::string_view line) {
    return !line.empty() && (line[0] == '~' || line[0] == '^');
}

std::string index_title(const std::string& line) {
    return line.empty() ? std::string() : ui::TRIM(line.substr(1));
}

std::string menu_entry(const std::string& line) {
    std::string entry(1, ' ');
    entry += index_title(line);
    entry += ' ';
    return ui::cut(entry, kTitleLen);
}

std::string read_first_line(IssueSource& source, const std::string& name) {
    MagazineFile file;
    file.open(source, name, "MAIN");
    // Only the line's first characters count: a huge first line is never
    // read to its end here, the loader skips it once.
    std::string line;
    file.read_head(line);
    file.close();
    return line;
}

}  // namespace reader
