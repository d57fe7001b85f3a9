// An issue of any size that is made up as it is read, for loads that must
// end whatever the file holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "reader/issue_source.h"

namespace testing_support {

// size bytes of fill, then the tail; handed_out counts what was read.
class MadeUpIssue : public reader::IssueSource {
  public:
    MadeUpIssue(uint64_t size, char fill, std::string tail = "")
        : m_size(size), m_fill(fill), m_tail(std::move(tail)) {}
    bool exists(const std::string&) override { return true; }
    std::unique_ptr<reader::ByteStream> open(const std::string&) override {
        return std::make_unique<Stream>(*this);
    }
    reader::PlaceName place() const override { return {}; }
    uint64_t handed_out = 0;

  private:
    struct Stream : reader::ByteStream {
        explicit Stream(MadeUpIssue& s) : issue(s) {}
        std::size_t read(unsigned char* buf, std::size_t n) override {
            const uint64_t total = issue.m_size + issue.m_tail.size();
            n = static_cast<std::size_t>(std::min<uint64_t>(n, total - at));
            for (std::size_t i = 0; i < n; ++i, ++at)
                buf[i] = at < issue.m_size ? issue.m_fill : issue.m_tail[at - issue.m_size];
            issue.handed_out += n;
            return n;
        }
        void close() override {}
        MadeUpIssue& issue;
        uint64_t at = 0;
    };
    uint64_t m_size;
    char m_fill;
    std::string m_tail;
};

}  // namespace testing_support
