// A magazine issue: its bytes, block by block from an issue source, cut into lines (CR ends a line,
// an LF right after it is dropped, Ctrl-Z ends the text, 255 characters kept per line), the index
// marker on the first line, and the index lines that become article-menu entries. A file written
// with Unix line ends (no CR in its first block, an LF there) has its lines end at an LF as well.
// Every operating-system failure is a fatal stop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "reader/folder_source.h"
#include "reader/issue_source.h"

namespace reader {

class MagazineFile {
  public:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kSkipBlockSize = 1024 * 1024;
    static constexpr std::size_t kMaxLine = 255;
    // No issue the store can hold needs more of a file (10000 lines of 255
    // characters are 2.5 MB); what lies past this is not read, so a file of
    // any size, a sparse one or an archive's bomb, is read in bounded time.
    static constexpr std::size_t kReadLimit = 64u << 20;

    MagazineFile();
    ~MagazineFile();  // closes quietly, for a stop that unwinds past a load
    MagazineFile(const MagazineFile&) = delete;
    MagazineFile& operator=(const MagazineFile&) = delete;

    // Opens the issue of that name in source. Failures stop with place
    // "<procedure>/open"; later ones use "/read", "/eof" and "/close".
    void open(IssueSource& source, const std::string& name, const std::string& procedure);
    // The same in the current directory: the entry EXIST would find.
    void open(const std::string& name, const std::string& procedure) {
        open(current_directory(), name, procedure);
    }
    bool is_open() const { return m_stream != nullptr; }

    // The next line: at most 255 characters, the rest of the line skipped.
    void read_line(std::string& line);
    // The next line's first characters, at most 255, and nothing further.
    void read_head(std::string& line);
    // The next line as read_line reads it, without a copy where it can: the
    // view holds until the next read, eof() included.
    std::string_view next_line();
    // True when no byte is left or the next one is a Ctrl-Z.
    bool eof();
    // The file goes on past kReadLimit: its end was never read.
    bool cut() const { return m_cut; }
    // Its lines end at an LF too.
    bool unix_lines() const { return m_unix; }
    void close();

  private:
    // Makes sure a byte is buffered; false at the end of the file. While
    // skipping the rest of a line, blocks are read large.
    bool fill(const char* operation, bool skipping = false);
    // The first block, read whole, tells how the file ends its lines.
    void fill_first(const char* operation);
    std::size_t take(unsigned char* buf, std::size_t n, const char* operation);
    // Where the line that starts at p ends within n bytes.
    std::size_t line_end(const unsigned char* p, std::size_t n) const;
    [[noreturn]] void fail(int code, const char* operation) const;

    std::unique_ptr<ByteStream> m_stream;
    std::string m_place;
    std::unique_ptr<unsigned char[]> m_buf;
    std::unique_ptr<unsigned char[]> m_big;  // for skipping, made when first needed
    unsigned char* m_active = nullptr;       // the block being read
    std::string m_scratch;                   // a line that next_line could not show in place
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    std::size_t m_taken = 0;  // bytes read from the stream
    bool m_at_end = false;    // the last read returned nothing
    bool m_first = true;      // the first block is still to be read
    bool m_unix = false;
    bool m_cut = false;
};

// The first line carries the index marker "<>" in columns 1 and 2.
bool is_indexed(const std::string& first_line);
// An index line starts with '~' (article) or '^' (review).
bool is_index_line(std::string_view line);
// The title of an index line: the rest of it, trimmed of codes 0 to 32.
std::string index_title(const std::string& line);
// Blank, title, blank, cut to the 58 characters of a menu entry.
std::string menu_entry(const std::string& line);

// The first-line test: opens name, reads line 1 and closes it again.
// Failures stop with places "MAIN/open", "MAIN/read" and "MAIN/close".
std::string read_first_line(IssueSource& source, const std::string& name);
inline std::string read_first_line(const std::string& name) {
    return read_first_line(current_directory(), name);
}

}  // namespace reader
