// One issue read line by line as the loaders hold it, without the line
// store: at most 10000 lines of at most 253 characters, and the index
// entries up to the 250th. For each line it knows the article the line
// belongs to, so a search over every issue can say where a hit stands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reader/issue_source.h"
#include "reader/magazine_file.h"

namespace reader {

// The file name of issue n, as IssueScan::open takes it.
inline std::string issue_file_name(int n) {
    return "LRW-" + std::to_string(n) + ".TXT";
}

// Characters of a line the store keeps, behind its two blanks.
constexpr std::size_t kHeldLineLen = 253;

// An entry of the article index, or none (number 0) before the first one
// and in an issue without an index.
struct Article {
    uint16_t number = 0;
    char kind = 0;      // '~' or '^'
    std::string title;  // trimmed, whole (the menu shows the first 57 characters)
};

class IssueScan {
  public:
    enum class Open { Ready, Missing, NotAFile };

    // Opens the issue: Missing when there is none of that name, NotAFile
    // when the entry holds no text. Other failures stop with RuntimeError
    // (places procedure + "/open", "/read", "/close"), as a load does.
    Open open(IssueSource& source, const std::string& name, const std::string& procedure);

    // The next line; false after the last line the store would hold. What
    // the accessors below show holds until the next call.
    bool next();
    uint16_t number() const { return m_number; }
    // The line as the viewer holds it: no blanks in front, 253 characters at most.
    std::string_view text() const { return m_text; }
    // The full line as read (255 characters at most), for an index line's title.
    std::string_view line() const { return m_line; }
    bool index_line() const { return m_index_line; }
    const Article& article() const { return m_article; }

    bool indexed() const { return m_indexed; }
    // Lines or index entries past the limits were left out (known for the
    // lines once next() has said false).
    bool cut() const { return m_cut; }
    // The file ran on past what is read of any file (known once next() has
    // said false).
    bool past_limit() const { return m_past_limit; }
    uint16_t entries() const { return m_entries; }

    void close() { m_file.close(); }

  private:
    MagazineFile m_file;
    std::string_view m_line, m_text;
    uint16_t m_number = 0, m_entries = 0;
    bool m_indexed = false, m_cut = false, m_done = false, m_index_line = false;
    bool m_past_limit = false;
    Article m_article;
};

}  // namespace reader
