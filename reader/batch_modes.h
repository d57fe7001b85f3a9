// The modes that print instead of showing, for pipes and scripts: every
// article of every issue (--list), one issue or article (--print) and every
// line that holds a text (--find). They read the issues as the reader holds
// them, write UTF-8 with LF line ends, the glyphs as the viewer shows them,
// and never touch the terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reader/command_line.h"
#include "reader/issue_source.h"

namespace reader {

// Standard output, gathered into large writes. The sink says false when
// the reader of the output has gone (a closed pipe): nothing more is
// written, and the mode ends quietly.
class BatchOutput {
  public:
    using Sink = std::function<bool(std::string_view)>;
    explicit BatchOutput(Sink sink) : m_sink(std::move(sink)) {}
    ~BatchOutput() { flush(); }

    void put(std::string_view s);
    void put(unsigned number);
    // CP437 text as UTF-8 glyphs.
    void put_glyphs(std::string_view cp437);
    bool flush();
    bool closed() const { return m_closed; }

  private:
    // Room for n more bytes, flushing first when there is not.
    char* room(std::size_t n);

    Sink m_sink;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_len = 0, m_size = 0;
    bool m_closed = false;
};

struct BatchContext {
    IssueSource& source;
    std::string place;  // how the messages name where the issues are
    BatchOutput& out;
    std::function<void(const std::string&)> error;  // one line for standard error, no newline
};

// Exit statuses: 0 done (--find: something found), 1 nothing found, 2 an error.
int list_articles(BatchContext& c);
// Issue n whole, or its article (0: the lines before the first entry).
int print_issue(BatchContext& c, int issue, std::optional<int> article);
// text is CP437 and not empty.
int find_lines(BatchContext& c, std::string_view text);

// main()'s way into the mode cl asks for (List, Print or Find): opens the
// place, writes to standard output and errors to standard error, and
// returns the exit status. A closed pipe ends the output quietly.
int run_batch_mode(const CommandLine& cl);

}  // namespace reader
