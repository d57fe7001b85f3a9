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
    m_pos = m_len = 0;
    m_at_end = false;
    if (!m_buf) m_buf = std::make_unique<unsigned char[]>(kBlockSize);
    m_active = m_buf.get();
    try {
        m_stream = source.open(name);
    } catch (const SourceError& e) {
        fail(e.code, "open");
    }
}

bool MagazineFile::fill(const char* operation, bool skipping) {
    if (m_pos < m_len) return true;
    if (m_at_end || !m_stream) return false;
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
    std::size_t n = 0;
    try {
        n = m_stream->read(m_active, size);
    } catch (const SourceError& e) {
        fail(e.code, operation);
    }
    m_pos = 0;
    m_len = n;
    if (n == 0) m_at_end = true;
    return n > 0;
}

namespace {

// Where the line that starts at p ends within n bytes: the first CR or
// Ctrl-Z, or n. Two passes of the library's memchr beat one byte loop (and
// one hand-made sixteen-byte loop) by far.
std::size_t line_end(const unsigned char* p, std::size_t n) {
    const void* cr = std::memchr(p, kCr, n);
    std::size_t limit =
        cr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - p) : n;
    const void* z = std::memchr(p, kCtrlZ, limit);
    return z ? static_cast<std::size_t>(static_cast<const unsigned char*>(z) - p) : limit;
}

}  // namespace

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
    // Skip the rest of the line and its CR (and an LF right after it), but
    // never a Ctrl-Z: that stays to mark the end of the text.
    while (fill("read", true)) {
        std::size_t n = m_len - m_pos;
        std::size_t i = line_end(m_active + m_pos, n);
        m_pos += i;
        if (i == n) continue;
        if (m_active[m_pos] == kCtrlZ) return;
        ++m_pos;
        if (fill("read") && m_active[m_pos] == kLf) ++m_pos;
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
        if (i < n && (b[i] == kCtrlZ || i + 1 < avail)) {
            m_pos += i;
            if (b[i] == kCr) {
                ++m_pos;
                if (m_active[m_pos] == kLf) ++m_pos;
            }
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
    m_at_end = false;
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
