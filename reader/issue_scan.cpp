#include "reader/issue_scan.h"

#include "reader/limits.h"
#include "reader/runtime_error.h"

namespace reader {

namespace {

// Hands the magazine file a stream that is open already, so that a missing
// issue or one that is no file can be told apart before the file takes over.
class OpenedStream : public IssueSource {
  public:
    OpenedStream(std::unique_ptr<ByteStream> s, PlaceName place)
        : m_stream(std::move(s)), m_place(std::move(place)) {}
    bool exists(const std::string&) override { return true; }
    std::unique_ptr<ByteStream> open(const std::string&) override { return std::move(m_stream); }
    PlaceName place() const override { return m_place; }

  private:
    std::unique_ptr<ByteStream> m_stream;
    PlaceName m_place;
};

}  // namespace

IssueScan::Open IssueScan::open(IssueSource& source, const std::string& name,
                                const std::string& procedure) {
    m_file.close();
    m_line = m_text = {};
    m_number = m_entries = 0;
    m_indexed = m_cut = m_done = m_index_line = m_past_limit = false;
    m_article = Article{};
    std::unique_ptr<ByteStream> stream;
    try {
        stream = source.open(name);
    } catch (const SourceError& e) {
        if (e.not_a_file) return Open::NotAFile;
        if (e.code == pc_error::kFileNotFound) return Open::Missing;
        throw RuntimeError(e.code, procedure + "/open");
    }
    OpenedStream opened(std::move(stream), source.place());
    m_file.open(opened, name, procedure);
    return Open::Ready;
}

bool IssueScan::next() {
    if (m_done || !m_file.is_open()) return false;
    // The end test may read on, which ends the view of the line before: it
    // waits until that line is done with.
    if (m_number > 0 && m_file.eof()) {
        m_done = true;
    } else if (m_number == kMaxLines) {
        m_done = true;
        m_cut = true;
    }
    if (m_done) {
        m_past_limit = m_file.cut();
        m_line = m_text = {};
        return false;
    }
    ++m_number;
    m_line = m_file.next_line();
    m_text = m_line.substr(0, kHeldLineLen);
    if (m_number == 1) m_indexed = is_indexed(std::string(m_line.substr(0, 2)));
    m_index_line = false;
    if (m_indexed && is_index_line(m_line)) {
        if (m_entries == kMaxPicks) {
            m_cut = true;  // past the index's room it is plain text
        } else {
            m_index_line = true;
            m_article.number = ++m_entries;
            m_article.kind = m_line[0];
            m_article.title = index_title(std::string(m_line));
        }
    }
    return true;
}

}  // namespace reader
